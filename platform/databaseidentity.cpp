// The open file and its side files known by identity, and what is done when another
// program takes them away or puts others in their place.
//
// The connection holds its files open: the database, its journal (-wal) and its shared
// index (-shm). Another program may meanwhile remove or replace what is at their names.
// Before each commit the file at the database's name must be the one the connection has
// open (else writing stops and what the open file holds is kept beside it); after each
// commit the journal at its name must be the one the connection writes (else the journal
// is written into the file and the file opened again). Files are compared by device and
// inode, asked of SQLite's own descriptors (platform/sqlitelocks.h) and of the names
// through stat: nothing of them is opened.
#include "platform/databaseinternal.h"
#include "platform/journalmarker.h"
#include "platform/sqlitelocks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <cerrno>
#include <sys/stat.h>

namespace {
QByteArray gNamedPath;           // the open file's path, encoded once for stat()
// What was at the path when the connection opened, for when SQLite's own file cannot
// be asked (unknown when nothing could be had).
SqliteLocks::FileIdentity gOpenedFile;
// Set once the file at the path is no longer the open one: writing has stopped.
bool gWritesStopped = false;
bool gFileGone = false;          // nothing at all is at the path (moved away, deleted)
QString gKeptCopy;               // the copy of the open file kept beside it; empty until made
QStringList gJournalSetAside;    // the open file's -wal and -shm as they were moved aside
Database::NoticeTeller gTeller;

using namespace Database::internal;

// The file that SQLite holds open as the connection's main database, asked of its
// own descriptor (platform/sqlitelocks.h): nothing is opened.
SqliteLocks::FileIdentity openFileIdentity()
{
    sqlite3_file* file = nullptr;
    sqlite3* h = handle();
    if (!h || sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK)
        return {};
    return SqliteLocks::identityOf(file);
}

// Copies what the connection holds (the file with the committed pages of its journal)
// into a new file, through SQLite's backup; false, with nothing left, on failure.
bool copyOpenFileTo(const QString& target)
{
    sqlite3* source = handle();
    if (!source)
        return false;
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
        const int finished = backup ? sqlite3_backup_finish(backup) : SQLITE_OK;
        rc = rc == SQLITE_DONE ? finished : (rc == SQLITE_OK ? SQLITE_ERROR : rc);
    }
    if (sqlite3_close(copy) != SQLITE_OK && rc == SQLITE_OK)
        rc = SQLITE_IOERR;
    if (rc != SQLITE_OK) {
        qWarning("the copy of the replaced database could not be made: %s", sqlite3_errstr(rc));
        for (const char* suffix : {"", "-journal"})
            QFile::remove(target + QLatin1String(suffix));
        return false;
    }
    return true;
}

// Whether the process holds file open (SQLite's own descriptors, say), asked of its
// descriptors' identities: nothing of the file is opened.
bool heldByThisProcess(const QString& file)
{
    struct stat named{};
    if (::stat(QFile::encodeName(file).constData(), &named) != 0)
        return false;
    const QStringList descriptors = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& d : descriptors) {
        bool number = false;
        const int fd = d.toInt(&number);
        struct stat held{};
        if (number && ::fstat(fd, &held) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return true;
    }
    return false;
}

// The journal (-wal) and shared index (-shm) at the path, when they are still the
// open file's, go aside: another program opening the new file would otherwise lay
// the old file's pages over it. Those of another file are left alone.
void setAsideOwnJournal()
{
    const QString file = QFile::decodeName(gNamedPath);
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (heldByThisProcess(file + suffix))
            gJournalSetAside << JournalMarker::moveAside(file, {suffix});
}

// The journal at the file's name is the one the connection writes: the same device
// and inode as the descriptor SQLite holds (asked of the descriptor, and of the name
// through stat, so that nothing of the files is opened). A file of that name made
// since by another program (a viewer's new journal) is not it.
bool journalStillInPlace()
{
    const QByteArray name = QFile::encodeName(Database::path() + QStringLiteral("-wal"));
    struct stat onDisk;
    if (::stat(name.constData(), &onDisk) != 0)
        return false;
    sqlite3_file* journal = nullptr;
    sqlite3* h = handle();
    if (!h || sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK)
        return true;
    const SqliteLocks::FileIdentity written = SqliteLocks::identityOf(journal);
    if (!written.known)
        return true;   // no journal open to compare with: the name is all there is
    return written.device == onDisk.st_dev && written.inode == onDisk.st_ino;
}
}

namespace Database {

void setNoticeTeller(NoticeTeller teller) { gTeller = std::move(teller); }

QString keptCopyPath() { return gKeptCopy; }

QString writesStoppedText()
{
    if (!gWritesStopped)
        return QString();
    return internal::writesStoppedText(QFile::decodeName(gNamedPath), gFileGone, gKeptCopy, gJournalSetAside);
}

namespace internal {

void rememberOpenFile(const QString& namedPath)
{
    gNamedPath = QFile::encodeName(namedPath);
    gOpenedFile = openFileIdentity();
    struct stat st{};
    if (!gOpenedFile.known && ::stat(gNamedPath.constData(), &st) == 0 && S_ISREG(st.st_mode))
        gOpenedFile = {true, st.st_dev, st.st_ino};
}

void forgetOpenFile() { gOpenedFile = {}; }

PathHolds pathHolds()
{
    SqliteLocks::FileIdentity opened = openFileIdentity();
    if (!opened.known)
        opened = gOpenedFile;
    if (!opened.known)
        return PathHolds::OpenFile;
    struct stat st{};
    if (::stat(gNamedPath.constData(), &st) != 0)
        // A folder that no longer lets the program look in it says nothing of the file.
        return errno == ENOENT || errno == ENOTDIR ? PathHolds::Nothing : PathHolds::OpenFile;
    return st.st_dev == opened.device && st.st_ino == opened.inode ? PathHolds::OpenFile : PathHolds::OtherFile;
}

bool writesStopped() { return gWritesStopped; }

void resetWritesStopped()
{
    gWritesStopped = false;
    gFileGone = false;
    gKeptCopy.clear();
    gJournalSetAside.clear();
}

void keepCopyOfOpenFile()
{
    if (!gKeptCopy.isEmpty())
        return;
    const QString base = QFile::decodeName(gNamedPath) + QStringLiteral(".remplacé-")
                       + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-journal")); ++n)
        target = base + QStringLiteral("-%1").arg(n);
    if (copyOpenFileTo(target))
        gKeptCopy = target;
}

void stopWriting(bool gone)
{
    gWritesStopped = true;
    gFileGone = gone;
    qWarning("database file %s %s under the program: writing stopped", gNamedPath.constData(),
             gone ? "removed" : "replaced");
    if (sqlite3* h = handle()) {
        sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(h, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
        JournalMarker::disown(h);
    }
    keepCopyOfOpenFile();
    setAsideOwnJournal();
}

DbError writesStoppedError()
{
    return DbError(QStringLiteral("writes stopped: the database file was replaced under the program"), 0);
}

// A journal removed (or replaced) by another program still takes the connection's writes
// (the connection holds it open), but nothing on disk would bring them back after a
// crash: they are written into the file through the connection, and the file is opened
// again with a journal of its own.
void checkJournalAfterCommit()
{
    const QString file = Database::path();
    if (file.isEmpty() || !isOpen() || journalStillInPlace())
        return;
    JournalRecovery how = JournalRecovery::Mended;
    try {
        // busy is 0 when every frame of the journal reached the file.
        SqlRows r = exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const bool written = r.next() && r.value(0).toInt() == 0;
        if (!written)
            throw DbError(QStringLiteral("checkpoint busy"), SQLITE_BUSY);
    } catch (const DbError& e) {
        qWarning("journal removed, checkpoint failed: %s", e.what());
        if (gTeller)
            gTeller(journalRemovedText(file, JournalRecovery::NotWritten));
        return;
    }
    try {
        closeConnection();
        openConnection(file);
        prepareConnection();
        JournalMarker::start(handle(), file);   // the new journal's marker
    } catch (const DbError& e) {
        qWarning("journal removed, reopen failed: %s", e.what());
        how = JournalRecovery::WrittenNotReopened;
    }
    if (gTeller)
        gTeller(journalRemovedText(file, how));
}

}
}
