// The checks at open: the lock beside the file, an existing file read before it is
// used (its tables and columns, SQLite's quick check, a write test that writes nothing),
// a new file built under another name and put in place whole, journal files that belong
// to another file set aside, and the refusals.
#include "platform/databaseinternal.h"
#include "platform/databaselock.h"
#include "platform/journalmarker.h"
#include "platform/sqlitelocks.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <sqlite3.h>
#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using namespace Database;
using namespace Database::internal;

// What the check of an existing file found, before anything is written to it.
enum class FileVerdict { Ours, NotOurs, Damaged, Unreadable };

// Reads an existing file through a read-only connection: the SQLite header,
// every table and column the program needs, and SQLite's own quick check of
// every page. Reading a file in WAL mode creates its side files; a refused file
// gets back the folder it had.
FileVerdict checkExistingFile(const QString& path, const QList<Database::TableColumns>& tables)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return FileVerdict::Unreadable;
        if (f.read(16) != QByteArray("SQLite format 3", 16))
            return FileVerdict::NotOurs;
    }
    const QStringList sideFiles = {path + "-wal", path + "-shm"};
    QStringList newSideFiles;
    for (const QString& f : sideFiles)
        if (!QFileInfo::exists(f))
            newSideFiles << f;
    FileVerdict verdict = FileVerdict::Damaged;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", "varlune-probe");
        probe.setDatabaseName(path);
        probe.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!probe.open()) {
            verdict = FileVerdict::Unreadable;
        } else {
            registerFolding(probe);
            QSqlQuery q(probe);
            QSet<QString> found;
            bool readable = q.exec("SELECT name FROM sqlite_master WHERE type = 'table'");
            while (readable && q.next())
                found.insert(q.value(0).toString().toLower());
            readable = readable && !q.lastError().isValid();
            // A folder that refuses the side files (an immutable one) stops the
            // read before any page is read: the file is not writable, not damaged.
            const int why = readable ? 0 : sqliteCode(q.lastError());
            int present = 0;
            for (const auto& t : tables)
                present += found.contains(t.table.toLower()) ? 1 : 0;
            if (!readable)
                verdict = why == SQLITE_CANTOPEN || why == SQLITE_READONLY || why == SQLITE_PERM
                              ? FileVerdict::Unreadable : FileVerdict::Damaged;
            else if (present == 0)
                verdict = FileVerdict::NotOurs;
            else if (present < tables.size())
                verdict = FileVerdict::Damaged;
            else {
                bool columnsOk = true;
                for (const auto& t : tables) {
                    QSet<QString> columns;
                    QSqlQuery c(probe);
                    c.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
                    c.addBindValue(t.table);
                    if (!c.exec()) {
                        columnsOk = false;
                        break;
                    }
                    while (c.next())
                        columns.insert(c.value(0).toString().toLower());
                    for (const QString& col : t.columns)
                        columnsOk = columnsOk && columns.contains(col.toLower());
                }
                QSqlQuery check(probe);
                const bool pagesOk = columnsOk && check.exec("PRAGMA quick_check") && check.next()
                                  && check.value(0).toString() == QLatin1String("ok");
                verdict = pagesOk ? FileVerdict::Ours : FileVerdict::Damaged;
            }
            q.finish();
            probe.close();
        }
    }
    QSqlDatabase::removeDatabase("varlune-probe");
    if (verdict != FileVerdict::Ours)
        for (const QString& f : newSideFiles)
            if (QFileInfo(f).isFile() && (f.endsWith("-shm") || QFileInfo(f).size() == 0))
                QFile::remove(f);
    return verdict;
}

// The file a path reaches: its links followed (the file's own, a dangling one included,
// and its folders'), "." and ".." resolved. SQLite opens that file and builds the names of
// its journal and shared index beside it; the program's own side files go there too.
QString fileReachedBy(const QString& path)
{
    QByteArray target = QFile::encodeName(path);
    // As many links as the system follows before it gives up (ELOOP).
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(target.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.constData(), link, sizeof link);
        if (n <= 0 || n >= ssize_t(sizeof link))
            break;
        const QByteArray to(link, n);
        const qsizetype slash = target.lastIndexOf('/');
        target = to.startsWith('/') || slash < 0 ? to : target.left(slash + 1) + to;
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    char real[PATH_MAX];
    if (!::realpath(folder.constData(), real))
        return QFile::decodeName(target);   // a folder that is not there: the open refuses it
    const QByteArray base(real);
    return QFile::decodeName(base + (base.endsWith('/') ? "" : "/") + target.mid(slash + 1));
}

// The lock beside the open database: one program at a time writes a folder's file.
std::unique_ptr<DatabaseLock> gLock;
QString gNotice;

// Proves that the open file takes writes: SQLite opens a file it may not write
// read-only without a word, and BEGIN IMMEDIATE alone succeeds on it. The test
// writes inside a transaction that is rolled back, so nothing reaches the file.
void checkWritable()
{
    sqlite3* h = handle();
    if (h && sqlite3_db_readonly(h, "main") == 1)
        throw DbError(QStringLiteral("read-only"), SQLITE_READONLY);
    exec("BEGIN IMMEDIATE");
    try {
        exec("CREATE TABLE varlune_write_check (x INTEGER)");
        exec("ROLLBACK");
    } catch (const DbError&) {
        try { exec("ROLLBACK"); } catch (const DbError&) {}
        throw;
    }
}

void removeDatabaseFiles(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

// Journal files left by an earlier database of that name belong to it, not to a
// new one: they are moved aside as *.orphan. Returns the names they now have.
QStringList moveOrphanJournals(const QString& path)
{
    return JournalMarker::moveAside(path, {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")});
}

bool diskFull(const QString& folder)
{
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < 1024 * 1024;
}

// The refusal that a failure of SQLite stands for.
OpenResult resultOf(const DbError& e)
{
    switch (e.code()) {
    case SQLITE_FULL: return OpenResult::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return OpenResult::NotWritable;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CONSTRAINT: return OpenResult::Damaged;   // rows that break a unique index built at open
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return OpenResult::InUse;
    default: return OpenResult::CannotOpen;
    }
}
}

namespace Database {

QString openNotice() { return gNotice; }

OpenResult open(const QString& namedPath, QString* error, const Schema& schema)
{
    // The file and every file beside it (the lock, the journal, the marker) are those of
    // the file the name reaches: a link is followed once, here, as SQLite follows it.
    const QString path = fileReachedBy(namedPath);
    // Before any connection: SQLite's locks are then held so that no other part of
    // the process can drop them (platform/sqlitelocks.h).
    SqliteLocks::install();
    close();
    gNotice.clear();
    resetWritesStopped();
    QStringList sideFilesBefore;
    auto refuse = [&](OpenResult r, qint64 otherProcess = 0) {
        if (error) {
            *error = refusalText(r, path, otherProcess, sideFilesBefore);
            if (!gNotice.isEmpty())
                *error += QStringLiteral("\n\n") + gNotice;
        }
        closeConnection();
        // The side files this attempt made go again: a refused file keeps its folder.
        if (gLock)
            for (const char* suffix : {"-wal", "-shm"}) {
                const QString f = path + QLatin1String(suffix);
                if (!sideFilesBefore.contains(f) && QFileInfo(f).isFile()
                    && (f.endsWith("-shm") || QFileInfo(f).size() == 0))
                    QFile::remove(f);
            }
        gLock.reset();
        return r;
    };

    // The lock comes before anything else touches the folder; it stays for the
    // whole run. A lock file that no process holds (left by a killed program, or cut
    // short by a power cut) is taken over, whatever it names.
    const QString folder = QFileInfo(path).absolutePath();
    {
        auto lock = std::make_unique<DatabaseLock>(path + QStringLiteral(".lock"));
        const TakeLockOutcome taken = lock->take();
        switch (taken.status) {
        case TakeLockOutcome::Status::Taken:
            gLock = std::move(lock);
            break;
        case TakeLockOutcome::Status::InUse:
            return refuse(OpenResult::InUse, taken.otherProcess);
        case TakeLockOutcome::Status::NotAFile:
            return refuse(OpenResult::LockNotAFile);
        case TakeLockOutcome::Status::NotWritable:
            return refuse(diskFull(folder) ? OpenResult::DiskFull : OpenResult::NotWritable);
        case TakeLockOutcome::Status::Failed:
            return refuse(diskFull(folder) ? OpenResult::DiskFull : OpenResult::CannotOpen);
        }
    }
    if (diskFull(folder))
        return refuse(OpenResult::DiskFull);

    if (QFileInfo(path).isDir())
        return refuse(OpenResult::FileIsAFolder);
    const bool existed = QFileInfo::exists(path);
    if (existed) {
        const QStringList foreign = JournalMarker::setAsideForeignJournal(path);
        if (!foreign.isEmpty())
            gNotice = foreignJournalSetAsideText(path, foreign);
    }
    for (const char* suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            sideFilesBefore << path + QLatin1String(suffix);
    if (existed) {
        switch (checkExistingFile(path, schema.tables)) {
        case FileVerdict::Ours: break;
        case FileVerdict::NotOurs: return refuse(OpenResult::NotADatabase);
        case FileVerdict::Damaged: return refuse(OpenResult::Damaged);
        case FileVerdict::Unreadable: return refuse(OpenResult::NotWritable);
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return refuse(OpenResult::NotWritable);
    } else {
        const QStringList orphans = moveOrphanJournals(path);
        if (!orphans.isEmpty())
            gNotice = orphanJournalsSetAsideText(folder, orphans);
        // A new file is built under another name and put in place whole, so that a
        // program stopped while creating it never leaves a half-made database behind.
        const QString building = path + QStringLiteral(".creation");
        removeDatabaseFiles(building);
        try {
            openConnection(building, building);
            prepareConnection();
            Transaction t;
            schema.create();
            t.commit();
        } catch (const DbError& e) {
            closeConnection();
            removeDatabaseFiles(building);
            return refuse(resultOf(e));
        }
        closeConnection(); // writes the journal into the file
        if (!QFile::rename(building, path)) {
            removeDatabaseFiles(building);
            return refuse(diskFull(folder) ? OpenResult::DiskFull : OpenResult::NotWritable);
        }
    }
    try {
        openConnection(path, namedPath);
        checkWritable();
        prepareConnection();
        if (schema.upgrade) {
            Transaction t;
            schema.upgrade();
            t.commit();
        }
        JournalMarker::start(handle(), path);
    } catch (const DbError& e) {
        return refuse(resultOf(e) == OpenResult::CannotOpen && existed ? OpenResult::NotWritable : resultOf(e));
    }
    const QString fault = takeFaultRecord(path);
    if (!fault.isEmpty())
        gNotice = gNotice.isEmpty() ? fault : gNotice + QStringLiteral("\n\n") + fault;
    watchSharedMemoryFaults(path);
    return existed ? OpenResult::Opened : OpenResult::Created;
}

void close()
{
    closeConnection();
    gLock.reset();   // unlocks and removes the lock file
}

}
