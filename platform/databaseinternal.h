#pragma once
// What the files of the database layer share among themselves: the connection's set-up
// (database.cpp), the checks at open (databaseopen.cpp), the open file and its side
// files known by identity with their recoveries (databaseidentity.cpp), the record of a
// shared-memory fault (sharedmemoryfault.cpp) and the operator's texts
// (databasetexts.cpp). The rest of the program includes platform/database.h only.
#include "platform/database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;
class QSqlError;

namespace Database::internal {

// The SQLite handle behind a Qt connection; null when it has none.
sqlite3* handleOf(QSqlDatabase& db);
// The program's connection's handle.
sqlite3* handle();
// Registers the collation FOLD on a connection.
bool registerFolding(QSqlDatabase& db);
// SQLite's primary result code of a failure reported by Qt; 0 when unknown.
int sqliteCode(const QSqlError& e);

// The connection (database.cpp).
// Opens the connection on a file (its links already followed) and sets it up; throws
// DbError. namedPath is the name the operator knows the file by (a link, say): the
// replaced-file check follows it.
void openConnection(const QString& file, const QString& namedPath);
// Sets up an open connection for the program's work.
void prepareConnection();
// Closes the connection; at a clean close the log is written into the file and emptied
// first (unless checkpointFirst is false; SQLite's own close may still do it).
void closeConnection(bool checkpointFirst = true);

// The open file, known by identity (databaseidentity.cpp).
// Remembers which file the connection has just opened, and under which name the
// operator knows it (a link is followed: what it points to now is what it names).
void rememberOpenFile(const QString& namedPath);
void forgetOpenFile();
QString namedPath();
enum class PathHolds { OpenFile, OtherFile, Nothing };
// What the name the operator knows the file by holds now.
PathHolds pathHolds();
// Writing stops: the file at the path is no longer the open one (gone: nothing is there).
void stopWriting(bool gone);
bool writesStopped();
// Writing goes on again with the next open.
void resetWritesStopped();
DbError writesStoppedError();
// Keeps the copy of the open file beside it, when none is kept yet.
void keepCopyOfOpenFile();
// Once a commit has reached the journal: the journal at its name is still the open one's.
void checkJournalAfterCommit();

// The record of a shared-memory fault (sharedmemoryfault.cpp).
void watchSharedMemoryFaults(const QString& file);
// The text that a fault during the last run left beside the file, taken away.
QString takeFaultRecord(const QString& file);

// The operator's texts (databasetexts.cpp).
// A refused file, naming it; never SQLite's text.
QString refusalText(OpenResult r, const QString& path, qint64 otherProcess, const QStringList& journals);
QString foreignJournalSetAsideText(const QString& path, const QStringList& moved);
QString orphanJournalsSetAsideText(const QString& folder, const QStringList& moved);
QString writesStoppedText(const QString& file, bool gone, const QString& keptCopy, const QStringList& setAside);
// Which side file another program removed or replaced, and how far the recovery went.
enum class SideFileLoss { Journal, SharedIndex };
enum class JournalRecovery { Mended, NotMended, WrittenNotReopened, NotWritten };
QString journalRemovedText(const QString& file, SideFileLoss lost, JournalRecovery how);
QString sharedMemoryFaultText(const QString& file);

}
