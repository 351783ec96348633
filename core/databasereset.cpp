#include "core/databasereset.h"
#include "core/codes.h"
#include "platform/database.h"

#include <QCoreApplication>

ResetOutcome ResetDatabaseContents(const std::function<void()>& afterDeletes)
{
    ResetOutcome out;
    if (Transaction::active()) {
        // Joining a running operation would leave its fate to it, and the
        // compaction could not run inside it.
        out.result = ResetOutcome::Result::NothingDeleted;
        out.error = QCoreApplication::translate("Reset", "une autre opération est en cours");
        return out;
    }
    try {
        Transaction t;
        exec("DELETE FROM scores");
        exec("DELETE FROM evolution");
        exec("DELETE FROM concours");
        exec("DELETE FROM equipes WHERE concours <> ?", {PreregisteredPlayers});
        exec("DELETE FROM tnequipes");
        exec("DELETE FROM tirages_zub");
        t.commit();
    } catch (const DbError& e) {
        out.result = ResetOutcome::Result::NothingDeleted;
        out.error = DatabaseErrorText(e);
        return out;
    }

    if (afterDeletes)
        afterDeletes();

    // Compacts in place: the connection is never closed, and a failure leaves
    // the database as the deletion left it. The counter of competition numbers
    // (sqlite_sequence) survives, so no number is given out twice.
    try {
        exec("VACUUM");
    } catch (const DbError& e) {
        out.result = ResetOutcome::Result::NotCompacted;
        out.error = DatabaseErrorText(e);
        return out;
    }
    // Brings the compacted pages back into the file now, so that it shrinks at
    // once; a busy reader only delays that, the compaction itself is done.
    try {
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const DbError&) {
    }
    return out;
}
