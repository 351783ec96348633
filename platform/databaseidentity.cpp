// The open file and its side files known by identity, and what is done when another
// program takes them away or puts others in their place.
//
// The connection holds its files open: the database, its journal (-wal) and its shared
// index (-shm). Another program may meanwhile remove or replace what is at their names.
// Before each commit the file at the database's name must be the one the connection has
// open (else writing stops and what the open file holds is kept beside it); after each
// commit the journal and the shared index at their names must be the ones the connection
// uses (else the journal is written into the file and the file opened again). Files are
// compared by device and inode, asked of SQLite's own descriptors (platform/sqlitelocks.h)
// and of SQLite's own names for them through stat: nothing of them is opened, but another
// program's shared index that has to be built again.
#include "platform/databaseinternal.h"
#include "platform/journalmarker.h"
#include "platform/sqlitelocks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray gNamedPath;           // the open file's path, encoded once for stat()
// What was at the path when the connection opened, for when SQLite's own file cannot
// be asked (unknown when nothing could be had).
SqliteLocks::FileIdentity gOpenedFile;
SqliteLocks::FileIdentity gJournal;   // the journal the connection writes, once it has one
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
    const QString file = Database::path();
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (heldByThisProcess(file + suffix))
            gJournalSetAside << JournalMarker::moveAside(file, {suffix});
}

// SQLite's own name for one of the open file's side files: the journal (-wal) or the
// shared index (-shm), built from the name SQLite gives the file.
QByteArray sideFileName(const char* suffix)
{
    sqlite3* h = handle();
    const char* file = h ? sqlite3_db_filename(h, "main") : nullptr;
    if (!file || !*file)
        return QFile::encodeName(Database::path()) + suffix;
    if (qstrcmp(suffix, "-wal") == 0)
        return QByteArray(sqlite3_filename_wal(file));
    return QByteArray(file) + suffix;
}

enum class SideFile { InPlace, Gone, Other };

// The journal at its name is the one the connection writes: the same device and inode
// as the descriptor SQLite holds (asked of the descriptor, and of the name through stat,
// so that nothing of the files is opened). A file of that name made since by another
// program (a viewer's new journal) is not it.
SideFile journalAtItsName()
{
    struct stat onDisk;
    if (::stat(sideFileName("-wal").constData(), &onDisk) != 0)
        return SideFile::Gone;
    // The connection keeps the journal it opened until it closes: asked once it is open.
    if (!gJournal.known) {
        sqlite3_file* journal = nullptr;
        sqlite3* h = handle();
        if (!h || sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK)
            return SideFile::InPlace;
        gJournal = SqliteLocks::identityOf(journal);
        if (!gJournal.known)
            return SideFile::InPlace;   // no journal open to compare with: the name is all there is
    }
    return gJournal.device == onDisk.st_dev && gJournal.inode == onDisk.st_ino ? SideFile::InPlace : SideFile::Other;
}

// The shared index at its name is the one SQLite has mapped: one of the files SQLite holds
// a descriptor of (the locks layer keeps their identities). Another program that found no
// index there (a cleaner removed it) made its own, which indexes the journal as it stood
// then and not the commits made since through the connection's.
SideFile sharedIndexAtItsName()
{
    struct stat onDisk;
    if (::stat(sideFileName("-shm").constData(), &onDisk) != 0)
        return errno == ENOENT ? SideFile::Gone : SideFile::InPlace;
    // Without description locks the layer keeps no identities: the name is all there is.
    if (!SqliteLocks::descriptionLocks())
        return SideFile::InPlace;
    return SqliteLocks::holdsFile(onDisk.st_dev, onDisk.st_ino) ? SideFile::InPlace : SideFile::Other;
}

// Another program's shared index at the name: its header is cleared, under the index's
// writer lock, so that the next connection to read it (that program's, or the one this
// program opens next) builds the index again from the journal, which holds every commit.
// Only the header is written: the file stays as long as it is, for whoever has it mapped.
void rebuildForeignSharedIndex()
{
    const QByteArray name = sideFileName("-shm");
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st{};
    const int kHeaders = 96;   // the index header, twice
    if (::fstat(fd, &st) == 0 && st.st_size >= kHeaders) {
        struct flock writer = {};
        writer.l_type = F_WRLCK;
        writer.l_whence = SEEK_SET;
        writer.l_start = 120;   // the writer's lock byte of the index
        writer.l_len = 1;
        const int op = SqliteLocks::descriptionLocks() ? F_OFD_SETLK : F_SETLK;
        for (int tries = 0; tries < 250 && ::fcntl(fd, op, &writer) != 0; ++tries)
            ::usleep(20000);   // a writer of that program's: up to the connection's busy time
        const char zeros[kHeaders] = {};
        if (::pwrite(fd, zeros, kHeaders, 0) != kHeaders)
            qWarning("the shared index %s could not be cleared", name.constData());
    }
    ::close(fd);   // lets the lock go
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

void forgetOpenFile()
{
    gOpenedFile = {};
    gJournal = {};
}

QString namedPath() { return QFile::decodeName(gNamedPath); }

PathHolds pathHolds()
{
    // SQLite keeps the descriptor it opened the file with until the connection closes:
    // what it held then, it holds now.
    const SqliteLocks::FileIdentity opened = gOpenedFile;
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
    const QString base = Database::path() + QStringLiteral(".remplacé-")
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

// A journal or shared index removed (or replaced) by another program: the connection
// still writes into its own, but nothing on disk would bring those writes back after a
// crash, and another program's index hides them. Everything is written into the file
// through the connection, and the file is opened again with a journal and an index of its
// own. The recovery's own commits (the marker's) do not run the check again; a recovery
// that leaves the files still not in place says so once and does not try again at once.
void checkJournalAfterCommit()
{
    static bool recovering = false;
    static bool toldNotMended = false;
    const QString file = Database::path();
    if (recovering || file.isEmpty() || !isOpen())
        return;
    const SideFile journal = journalAtItsName();
    const SideFile index = sharedIndexAtItsName();
    if (journal == SideFile::InPlace && index == SideFile::InPlace)
        return;
    struct Guard {
        Guard() { recovering = true; }
        ~Guard() { recovering = false; }
    } guard;
    const SideFileLoss lost = journal != SideFile::InPlace ? SideFileLoss::Journal : SideFileLoss::SharedIndex;
    if (index == SideFile::Other)
        rebuildForeignSharedIndex();
    try {
        // A journal of the connection's own still at its name may be another program's too:
        // it is written into the file but kept whole, so that any index built from it is right.
        SqlRows r = exec(journal == SideFile::InPlace ? QStringLiteral("PRAGMA wal_checkpoint(FULL)")
                                                      : QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // busy 0, and every frame of the journal copied into the file.
        const bool written = r.next() && r.value(0).toInt() == 0 && r.value(1).toInt() == r.value(2).toInt();
        if (!written)
            throw DbError(QStringLiteral("checkpoint busy"), SQLITE_BUSY);
    } catch (const DbError& e) {
        qWarning("side file removed, checkpoint failed: %s", e.what());
        if (gTeller)
            gTeller(journalRemovedText(file, lost, JournalRecovery::NotWritten));
        return;
    }
    JournalRecovery how = JournalRecovery::Mended;
    try {
        const QString named = namedPath();
        // A journal shared with another program's index is not emptied at close: an index
        // built from it meanwhile would name frames it no longer has.
        closeConnection(journal != SideFile::InPlace);
        openConnection(file, named);
        prepareConnection();
        JournalMarker::start(handle(), file);   // the new journal's marker
        if (journalAtItsName() != SideFile::InPlace || sharedIndexAtItsName() != SideFile::InPlace)
            how = JournalRecovery::NotMended;
    } catch (const DbError& e) {
        qWarning("side file removed, reopen failed: %s", e.what());
        how = JournalRecovery::WrittenNotReopened;
    }
    if (how == JournalRecovery::NotMended) {
        if (toldNotMended)
            return;
        toldNotMended = true;
    }
    if (gTeller)
        gTeller(journalRemovedText(file, lost, how));
}

}
}
