#pragma once
// Emptying the database of every competition, then compacting the file.
#include <QString>
#include <functional>

struct ResetOutcome {
    enum class Result {
        Done,           // every competition row deleted and the file compacted
        NothingDeleted, // the deletion failed and was rolled back: nothing changed
        NotCompacted,   // the rows are deleted, but the compaction failed
    };
    Result result = Result::Done;
    QString error;      // the database's reason, when a step failed
};

// Deletes, in one transaction, every row of scores, evolution, concours,
// tnequipes and tirages_zub and the team rows of equipes (the pre-registered
// players, concours = 0, stay, as do the clubs and the reference tables). Once
// the deletion is committed, afterDeletes runs (the caller closes the windows
// that worked on the deleted competitions there, so that none of their queries
// is still active), then the file is compacted in place on the open connection.
// The connection stays open whatever happens.
ResetOutcome ResetDatabaseContents(const std::function<void()>& afterDeletes = {});
