#include "platform/database.h"
#include "platform/databaselock.h"
#include "platform/journalmarker.h"
#include "platform/sqlitelocks.h"
#include "platform/textfold.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSet>
#include <QStringList>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
const char* kConnection = "varlune";
QString gFolder;
QString gPath;
int gDepth = 0;
bool gDoomed = false;
quint64 gTransactionSerial = 0;   // the running outermost transaction, 0 when none
quint64 gTransactionCount = 0;
std::vector<std::function<void()>> gRestores;
std::vector<std::function<void()>> gCommitted;   // run once the outermost transaction has committed

QByteArray gNamedPath;           // the open file's path, encoded once for stat()
// What was at the path when the connection opened, for when SQLite's own file cannot
// be asked (unknown when nothing could be had).
SqliteLocks::FileIdentity gOpenedFile;
// Set once the file at the path is no longer the open one: writing has stopped.
bool gWritesStopped = false;
bool gFileGone = false;          // nothing at all is at the path (moved away, deleted)
QString gKeptCopy;               // the copy of the open file kept beside it; empty until made
QStringList gJournalSetAside;    // the open file's -wal and -shm as they were moved aside

sqlite3* handleOf(QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

bool registerFolding(QSqlDatabase& db) { return ::registerFolding(handleOf(db)); }

int sqliteCode(const QSqlError& e);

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
}

QString programFolder()
{
    if (gFolder.isEmpty())
        return QCoreApplication::applicationDirPath();
    return gFolder;
}

void setProgramFolder(const QString& folder) { gFolder = folder; }

QString databasePath() { return QDir(programFolder()).filePath("ConcoursZub.db"); }

namespace {
// SQLite's primary result code of a failure reported by Qt (the low byte of
// the extended code Qt gives as text).
int sqliteCode(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

// The failure of a statement. A SELECT outside any write transaction only read:
// the operator is told what it was reading (the first table it names), not that
// a write was lost.
DbError statementError(const QSqlError& e, const QString& sql)
{
    const QString text = e.text() + " [" + sql + "]";
    const QString start = sql.trimmed().left(6).toUpper();
    if (Transaction::active() || (start != QLatin1String("SELECT") && !start.startsWith(QLatin1String("WITH"))))
        return DbError(text, sqliteCode(e));
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(?:\"([^\"]+)\"|(\\w+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    const QString table = m.hasMatch() ? (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)) : QString();
    return DbError(text, sqliteCode(e), DbError::Access::Read, table);
}

// Whether a statement only reads: the statements let through once writing has stopped.
bool onlyReads(const QString& sql)
{
    const QString trimmed = sql.trimmed();
    qsizetype n = 0;
    while (n < trimmed.size() && trimmed.at(n).isLetter())
        ++n;
    const QString start = trimmed.left(n).toUpper();
    if (start == QLatin1String("SELECT") || start == QLatin1String("WITH"))
        return true;
    // A PRAGMA that sets a value or runs a step (wal_checkpoint(...)) writes.
    return start == QLatin1String("PRAGMA") && !sql.contains(QLatin1Char('=')) && !sql.contains(QLatin1Char('('));
}

// Prepared statements by text, ready for reuse; dropped when the connection closes.
QHash<QString, std::vector<QSqlQuery*>>& statementPool()
{
    static QHash<QString, std::vector<QSqlQuery*>> pool;
    return pool;
}
quint64 gGeneration = 1;

void clearStatementPool()
{
    for (auto& list : statementPool())
        for (QSqlQuery* q : list)
            delete q;
    statementPool().clear();
    ++gGeneration;
}
}

namespace Database {

QSqlDatabase& connection()
{
    static QSqlDatabase db;
    if (!db.isValid())
        db = QSqlDatabase::contains(kConnection) ? QSqlDatabase::database(kConnection, false)
                                                 : QSqlDatabase::addDatabase("QSQLITE", kConnection);
    return db;
}

bool isOpen() { return connection().isOpen(); }
QString path() { return gPath; }

namespace {
// The lock beside the open database: one program at a time writes a folder's file.
std::unique_ptr<DatabaseLock> gLock;
QString gNotice;
NoticeTeller gTeller;

// The file that SQLite holds open as the connection's main database, asked of its
// own descriptor (platform/sqlitelocks.h): nothing is opened.
SqliteLocks::FileIdentity openFileIdentity()
{
    sqlite3_file* file = nullptr;
    sqlite3* h = handleOf(connection());
    if (!h || sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK)
        return {};
    return SqliteLocks::identityOf(file);
}

// Remembers which file the connection has just opened: the one SQLite holds, or, when
// that cannot be had, the file at the path now.
void rememberOpenFile(const QString& file)
{
    gNamedPath = QFile::encodeName(file);
    gOpenedFile = openFileIdentity();
    struct stat st{};
    if (!gOpenedFile.known && ::stat(gNamedPath.constData(), &st) == 0 && S_ISREG(st.st_mode))
        gOpenedFile = {true, st.st_dev, st.st_ino};
}

enum class PathHolds { OpenFile, OtherFile, Nothing };

// What the database's path holds now: the file the connection has open, another file, or nothing.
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

// Opens the connection on a file and sets it up; throws DbError.
void openConnection(const QString& file)
{
    QSqlDatabase& db = connection();
    db.setDatabaseName(file);
    db.setConnectOptions(QString());
    if (!db.open())
        throw DbError(db.lastError().text(), sqliteCode(db.lastError()));
    if (!registerFolding(db)) {
        db.close();
        throw DbError(QStringLiteral("FOLD"));
    }
    gPath = file;
    rememberOpenFile(file);
}

// Sets up an open connection for the program's work.
void prepareConnection()
{
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=OFF");
    // A page cache that holds a large competition whole (up to 32 MB; SQLite's own
    // 2 MB hold less than a 16,000-team competition or a file of many competitions):
    // a draw, a result or a list then finds its pages in memory instead of reading
    // them again from the file.
    exec("PRAGMA cache_size=-32768");
    // A write must not fail at once when another program briefly holds the file.
    exec("PRAGMA busy_timeout=5000");
}

// Proves that the open file takes writes: SQLite opens a file it may not write
// read-only without a word, and BEGIN IMMEDIATE alone succeeds on it. The test
// writes inside a transaction that is rolled back, so nothing reaches the file.
void checkWritable()
{
    sqlite3* h = handleOf(connection());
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

// Closes the connection; at a clean close the log is written into the file and
// emptied, so that the database file alone is a complete copy.
void closeConnection()
{
    clearStatementPool();
    QSqlDatabase& db = connection();
    if (db.isOpen()) {
        // Once the file at the path is another one, the journal beside it is no longer
        // the open file's to write into or remove: neither this checkpoint nor SQLite's
        // own at close runs.
        if (gDepth == 0 && !gWritesStopped) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        if (gWritesStopped)
            if (sqlite3* h = handleOf(db))
                sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.close();
    }
    gOpenedFile = {};
    JournalMarker::finish();
    gDepth = 0;
    gDoomed = false;
    gRestores.clear();
    gCommitted.clear();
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

// The operator's message for a refused file, naming it; never SQLite's text.
QString refusal(OpenResult r, const QString& path, qint64 otherProcess = 0, const QStringList& journals = {})
{
    const QString file = QDir::toNativeSeparators(path);
    // Where no file was there to begin with, nothing was made in its place.
    const bool fileThere = QFileInfo::exists(path);
    const QString untouched = fileThere ? QStringLiteral("Le fichier n'a pas été modifié.")
                                        : QStringLiteral("Aucun fichier n'a été créé.");
    switch (r) {
    case OpenResult::InUse:
        return (otherProcess > 0
                    ? QStringLiteral("La base de données est déjà ouverte par un autre programme Varlune "
                                     "(processus %2) : %1.").arg(file, QString::number(otherProcess))
                    : QStringLiteral("La base de données est déjà ouverte par un autre programme Varlune : %1.")
                          .arg(file))
             + QStringLiteral("\nFermez l'autre programme, puis relancez Varlune. ")
             + (fileThere ? QStringLiteral("Le fichier n'a pas été touché.") : untouched);
    case OpenResult::LockNotAFile:
        return QStringLiteral("La base de données %1 ne peut pas être ouverte : %2 porte le nom de son fichier "
                              "de verrou mais n'est pas un fichier (c'est un dossier ou un lien), et Varlune ne "
                              "le supprime pas.\nSupprimez ou déplacez %2, puis relancez Varlune. ")
                   .arg(file, QDir::toNativeSeparators(path + QStringLiteral(".lock")))
             + untouched;
    case OpenResult::FileIsAFolder:
        return QStringLiteral("La base de données %1 ne peut pas être ouverte : un dossier porte le nom de son "
                              "fichier, et Varlune n'y touche pas.\nDéplacez ou renommez le dossier %1, puis "
                              "relancez Varlune. Le dossier n'a pas été modifié.").arg(file);
    case OpenResult::NotWritable:
        return QStringLiteral("La base de données %1 ne peut pas être modifiée : le fichier ou son dossier "
                              "n'accepte pas l'écriture.\nVérifiez les droits du dossier et du fichier "
                              "(et que le disque n'est pas protégé en écriture), puis relancez Varlune. ")
                   .arg(file)
             + untouched;
    case OpenResult::DiskFull:
        return QStringLiteral("Le disque qui contient la base de données %1 est plein.\nLibérez de la place, "
                              "puis relancez Varlune. ").arg(file)
             + untouched;
    case OpenResult::Damaged:
        if (!journals.isEmpty()) {
            QStringList names;
            for (const QString& j : journals)
                names << QFileInfo(j).fileName();
            // The journal may belong to another state of the file (a copy put back beside a
            // killed run's journal): restoring the copy again would change nothing.
            return QStringLiteral("La base de données %1 est endommagée.\nDes fichiers de journal sont à côté "
                                  "d'elle : %2. Fermez Varlune, mettez-les de côté (déplacez-les dans un autre "
                                  "dossier), puis relancez Varlune. Si la base est encore endommagée, restaurez une "
                                  "copie de ce fichier, sans fichiers de journal à côté d'elle. Le fichier n'a pas "
                                  "été modifié.")
                .arg(file, names.join(QStringLiteral(", ")));
        }
        return QStringLiteral("La base de données %1 est endommagée.\nFermez Varlune et restaurez une copie "
                              "de ce fichier, puis relancez Varlune. Le fichier n'a pas été modifié.").arg(file);
    case OpenResult::NotADatabase:
        return QStringLiteral("Le fichier %1 n'est pas une base de données de Varlune. Il n'a pas été modifié.\n"
                              "Déplacez-le ou renommez-le : Varlune créera alors une base neuve.").arg(file);
    case OpenResult::Opened:
    case OpenResult::Created:
    case OpenResult::CannotOpen:
        break;
    }
    return QStringLiteral("La base de données %1 ne peut pas être ouverte.\nFermez les autres programmes, "
                          "vérifiez le disque, puis relancez Varlune. ").arg(file)
         + untouched;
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

QList<TableColumns> tablesDefinedBy(const QStringList& statements)
{
    SqliteLocks::install();
    QList<TableColumns> tables;
    {
        QSqlDatabase scratch = QSqlDatabase::addDatabase("QSQLITE", "varlune-schema");
        scratch.setDatabaseName(QStringLiteral(":memory:"));
        if (scratch.open()) {
            registerFolding(scratch);
            for (const QString& s : statements)
                QSqlQuery(scratch).exec(s);
            QSqlQuery q(scratch);
            q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
            while (q.next())
                tables.push_back({q.value(0).toString(), {}});
            for (TableColumns& t : tables) {
                QSqlQuery c(scratch);
                c.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
                c.addBindValue(t.table);
                c.exec();
                while (c.next())
                    t.columns << c.value(0).toString();
            }
            scratch.close();
        }
    }
    QSqlDatabase::removeDatabase("varlune-schema");
    return tables;
}

namespace {
// SQLite shares the journal's index (-shm) with the other programs through a
// memory map. A -shm that refuses a write (cut short or made read-only by another
// program, a disk that cannot give it its pages) then stops the program with
// SIGBUS inside SQLite, where nothing can be undone or shown safely. The handler
// only does what is safe in a signal: it writes the operator's French text beside
// the file, starts the program again to show it in a box, and lets the program
// end. What was committed is on disk (the journal is synced at each commit); the
// next open replays it and shows the text again if no box could be shown.
char gFaultRecord[4096];            // <file>.arret.txt
char gFaultText[2048];
char gFaultProgram[4096];            // the program that shows the box; empty: none
char* gFaultArgs[4] = {gFaultProgram, const_cast<char*>("--avis-arret"), gFaultRecord, nullptr};

void copyInto(char* to, size_t size, const QByteArray& from)
{
    const size_t n = std::min(size - 1, size_t(from.size()));
    std::memcpy(to, from.constData(), n);
    to[n] = '\0';
}

extern "C" void onSharedMemoryFault(int)
{
    const int fd = ::open(gFaultRecord, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t w = ::write(fd, gFaultText, std::strlen(gFaultText));
        ::close(fd);
    }
    [[maybe_unused]] const ssize_t e = ::write(2, gFaultText, std::strlen(gFaultText));
    if (gFaultProgram[0] != '\0' && ::fork() == 0) {
        ::execv(gFaultProgram, gFaultArgs);
        ::_exit(127);
    }
    // SA_RESETHAND gave the signal back its default action: it ends the program
    // once the handler returns.
    ::raise(SIGBUS);
}

QString faultRecordPath(const QString& file) { return file + QStringLiteral(".arret.txt"); }

void watchSharedMemoryFaults(const QString& file)
{
    const QString shown = QDir::toNativeSeparators(file);
    copyInto(gFaultRecord, sizeof gFaultRecord, QFile::encodeName(faultRecordPath(file)));
    copyInto(gFaultText, sizeof gFaultText,
             QStringLiteral("Varlune s'est arrêté : le fichier %1-shm, que la base de données partage avec les "
                            "autres programmes qui l'ouvrent, a refusé une écriture (fichier tronqué ou protégé "
                            "par un autre programme, disque en défaut).\nCe qui a été montré comme enregistré "
                            "est dans la base de données %1 et sera repris au lancement.\nFermez les autres "
                            "programmes qui ouvrent ce fichier, vérifiez le disque, puis relancez Varlune.\n")
                 .arg(shown).toUtf8());
    struct sigaction action = {};
    action.sa_handler = onSharedMemoryFault;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

// The text that a fault during the last run left beside the file, taken away.
QString takeFaultRecord(const QString& file)
{
    QFile record(faultRecordPath(file));
    if (!record.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(record.read(4096)).trimmed();
    record.close();
    record.remove();
    return text;
}
}

void setFaultBoxProgram(const QString& program)
{
    copyInto(gFaultProgram, sizeof gFaultProgram, QFile::encodeName(program));
}

QString openNotice() { return gNotice; }

OpenResult open(const QString& path, QString* error, const Schema& schema)
{
    // Before any connection: SQLite's locks are then held so that no other part of
    // the process can drop them (platform/sqlitelocks.h).
    SqliteLocks::install();
    close();
    gNotice.clear();
    gWritesStopped = false;
    gFileGone = false;
    gKeptCopy.clear();
    gJournalSetAside.clear();
    QStringList sideFilesBefore;
    auto refuse = [&](OpenResult r, qint64 otherProcess = 0) {
        if (error) {
            *error = refusal(r, path, otherProcess, sideFilesBefore);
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
            gNotice = QStringLiteral("Les fichiers de journal laissés à côté de la base de données %1 appartiennent "
                                     "à un autre état de ce fichier (il a été remplacé depuis, par exemple par une "
                                     "copie remise en place) : ils ont été mis de côté sous les noms %2. La base "
                                     "est ouverte telle qu'elle est dans le fichier, sans eux.")
                          .arg(QDir::toNativeSeparators(path), foreign.join(QStringLiteral(", ")));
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
            gNotice = QStringLiteral("Des fichiers de journal laissés par une ancienne base ont été mis de côté "
                                     "dans %1 : %2. La nouvelle base de données ne les reprend pas.")
                          .arg(QDir::toNativeSeparators(folder), orphans.join(QStringLiteral(", ")));
        // A new file is built under another name and put in place whole, so that a
        // program stopped while creating it never leaves a half-made database behind.
        const QString building = path + QStringLiteral(".creation");
        removeDatabaseFiles(building);
        try {
            openConnection(building);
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
        openConnection(path);
        checkWritable();
        prepareConnection();
        if (schema.upgrade) {
            Transaction t;
            schema.upgrade();
            t.commit();
        }
        JournalMarker::start(handleOf(connection()), path);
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

void setNoticeTeller(NoticeTeller teller) { gTeller = std::move(teller); }

QString keptCopyPath() { return gKeptCopy; }

QString writesStoppedText()
{
    if (!gWritesStopped)
        return QString();
    const QString file = QDir::toNativeSeparators(QFile::decodeName(gNamedPath));
    const QString what = gFileGone
        ? QStringLiteral("Un autre programme a déplacé ou supprimé la base de données %1 pendant que Varlune "
                         "l'utilisait.\n").arg(file)
        : QStringLiteral("Un autre programme a remplacé la base de données %1 par un autre fichier pendant que "
                         "Varlune l'utilisait (une restauration ou une synchronisation, par exemple).\n").arg(file);
    const QString left = gFileGone ? QString()
                                   : QStringLiteral("Le nouveau fichier a été laissé tel qu'il a été mis : Varlune "
                                                    "n'y a rien écrit.\n");
    const QString setAside = gJournalSetAside.isEmpty()
        ? QString()
        : QStringLiteral("Le journal de l'ancien fichier a été mis de côté (%1) pour qu'aucun programme ne "
                         "l'applique à un autre fichier mis à sa place.\n").arg(gJournalSetAside.join(QStringLiteral(", ")));
    if (gKeptCopy.isEmpty())
        return what
             + QStringLiteral("L'opération en cours n'a pas été enregistrée, et Varlune n'enregistre plus rien. Il "
                              "n'a pas pu garder à côté du fichier une copie de ce qu'il avait enregistré (disque "
                              "plein ou dossier protégé en écriture) : ne fermez pas Varlune, sinon cela sera "
                              "perdu. Libérez de la place sur le disque ou rendez le dossier accessible en "
                              "écriture, puis recommencez l'opération : Varlune essaiera de nouveau de garder "
                              "la copie.\n")
             + (left + setAside).trimmed();
    const QString kept = QDir::toNativeSeparators(gKeptCopy);
    return what
         + QStringLiteral("L'opération en cours n'a pas été enregistrée, et Varlune n'enregistre plus rien. Tout ce "
                          "qui avait été enregistré jusque-là est gardé dans le fichier %1.\n").arg(kept)
         + left + setAside
         + (gFileGone ? QStringLiteral("Fermez Varlune. Pour reprendre ce qui a été gardé, renommez %1 en %2, "
                                       "puis relancez Varlune.").arg(kept, file)
                      : QStringLiteral("Fermez Varlune, puis relancez-le : il ouvrira le nouveau fichier. Pour "
                                       "reprendre plutôt ce qui a été gardé, mettez %1 à la place de %2 avant de "
                                       "relancer Varlune.").arg(kept, file));
}

namespace {
// Copies what the connection holds (the file with the committed pages of its journal)
// into a new file, through SQLite's backup; false, with nothing left, on failure.
bool copyOpenFileTo(const QString& target)
{
    sqlite3* source = handleOf(connection());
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

// Keeps the copy of the open file beside its path, when none is kept yet.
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

// The file at the path is no longer the open one: nothing more is written, and what the
// open file holds is kept beside the path. The running transaction was rolled back.
void stopWriting(bool gone)
{
    gWritesStopped = true;
    gFileGone = gone;
    qWarning("database file %s %s under the program: writing stopped", gNamedPath.constData(),
             gone ? "removed" : "replaced");
    if (sqlite3* h = handleOf(connection())) {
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
}

namespace {
// The journal at the file's name is the one the connection writes: the same device
// and inode as the descriptor SQLite holds (asked of the descriptor, and of the name
// through stat, so that nothing of the files is opened). A file of that name made
// since by another program (a viewer's new journal) is not it.
bool journalStillInPlace()
{
    const QByteArray name = QFile::encodeName(gPath + QStringLiteral("-wal"));
    struct stat onDisk;
    if (::stat(name.constData(), &onDisk) != 0)
        return false;
    sqlite3_file* journal = nullptr;
    sqlite3* h = handleOf(connection());
    if (!h || sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK)
        return true;
    const SqliteLocks::FileIdentity written = SqliteLocks::identityOf(journal);
    if (!written.known)
        return true;   // no journal open to compare with: the name is all there is
    return written.device == onDisk.st_dev && written.inode == onDisk.st_ino;
}

// Called once a commit has reached the journal. A journal removed (or replaced) by
// another program still takes the connection's writes (the connection holds it open), but
// nothing on disk would bring them back after a crash: they are written into the
// file through the connection, and the file is opened again with a journal of its own.
void checkJournalAfterCommit()
{
    if (gPath.isEmpty() || !connection().isOpen() || journalStillInPlace())
        return;
    const QString file = QDir::toNativeSeparators(gPath);
    QString text;
    try {
        // busy is 0 when every frame of the journal reached the file.
        SqlRows r = exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const bool written = r.next() && r.value(0).toInt() == 0;
        if (!written)
            throw DbError(QStringLiteral("checkpoint busy"), SQLITE_BUSY);
    } catch (const DbError& e) {
        qWarning("journal removed, checkpoint failed: %s", e.what());
        if (gTeller)
            gTeller(QStringLiteral("Un autre programme a supprimé le journal de la base de données %1 pendant que "
                                   "Varlune l'utilisait, et Varlune n'a pas pu en reporter le contenu dans le "
                                   "fichier.\nNe fermez pas Varlune : fermez d'abord les programmes qui lisent ce "
                                   "fichier (sauvegarde, visionneuse), puis enregistrez encore une fois.").arg(file));
        return;
    }
    try {
        closeConnection();
        openConnection(gPath);
        prepareConnection();
        JournalMarker::start(handleOf(connection()), gPath);   // the new journal's marker
        text = QStringLiteral("Un autre programme a supprimé le journal de la base de données %1 pendant que "
                              "Varlune l'utilisait.\nVarlune a reporté son contenu dans le fichier et l'a rouvert : "
                              "rien de ce qui a été enregistré n'est perdu.\nFermez le programme qui lit ce fichier "
                              "(sauvegarde, visionneuse) tant que Varlune est ouvert.").arg(file);
    } catch (const DbError& e) {
        qWarning("journal removed, reopen failed: %s", e.what());
        text = QStringLiteral("Un autre programme a supprimé le journal de la base de données %1 pendant que "
                              "Varlune l'utilisait.\nVarlune a reporté son contenu dans le fichier : rien de ce qui "
                              "a été enregistré n'est perdu. Le fichier n'a pas pu être rouvert : fermez Varlune, "
                              "puis relancez-le.").arg(file);
    }
    if (gTeller)
        gTeller(text);
}
}

}

namespace {
// What a table of the program's file holds, as the operator knows it (a plural,
// for "... n'ont pas pu être lus").
QString whatTableHolds(const QString& table)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("concours"), QStringLiteral("les concours")},
        {QStringLiteral("equipes"), QStringLiteral("les équipes et leurs joueurs")},
        {QStringLiteral("evolution"), QStringLiteral("les tableaux des équipes")},
        {QStringLiteral("scores"), QStringLiteral("les rencontres et leurs résultats")},
        {QStringLiteral("tnequipes"), QStringLiteral("les tours des tableaux")},
        {QStringLiteral("tirages_zub"), QStringLiteral("les tirages des tours suivants")},
        {QStringLiteral("societes"), QStringLiteral("les clubs")},
        {QStringLiteral("typconcours"), QStringLiteral("les types de concours")},
        {QStringLiteral("catégories"), QStringLiteral("les libellés des catégories")},
        {QStringLiteral("traduc"), QStringLiteral("les textes du programme")},
        {QStringLiteral("langues"), QStringLiteral("les textes du programme")},
    };
    return names.value(table.toLower(), QStringLiteral("les éléments demandés"));
}
}

QString DatabaseErrorText(const DbError& e)
{
    // Once the file was replaced, every failure comes of it, and the operator must know where the kept copy is.
    if (const QString stopped = Database::writesStoppedText(); !stopped.isEmpty())
        return stopped;
    QString reason;
    switch (e.code()) {
    case SQLITE_FULL:
        reason = QStringLiteral("Le disque est plein.");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        reason = QStringLiteral("Le fichier n'accepte pas l'écriture.");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        reason = QStringLiteral("Le fichier est endommagé.");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = QStringLiteral("Un autre programme utilise le fichier.");
        break;
    default:
        break;
    }
    const QString file = Database::path().isEmpty() ? QStringLiteral("ConcoursZub.db")
                                                     : QDir::toNativeSeparators(Database::path());
    QString text = QStringLiteral("Erreur de la base de données");
    if (!reason.isEmpty())
        text += QStringLiteral(" : ") + reason;
    if (e.access() == DbError::Access::Read)
        text += QStringLiteral("\n\nL'opération n'a pas abouti : %1 n'ont pas pu être lus dans le fichier. "
                               "Rien n'a été modifié.\n").arg(whatTableHolds(e.table()));
    else
        text += QStringLiteral("\n\nL'opération n'a pas abouti ; ce qu'elle devait enregistrer ne l'a pas été.\n");
    text += QStringLiteral("Fermez les autres programmes, vérifiez le disque (place libre, droits d'écriture), "
                           "puis recommencez.\n"
                           "Si l'erreur revient, fermez Varlune et restaurez une copie de %1.").arg(file);
    return text;
}

SqlRows::SqlRows(QString sql, QSqlQuery* q, quint64 generation)
    : sql_(std::move(sql)), q_(q), generation_(generation)
{
}

SqlRows::SqlRows(SqlRows&& other) noexcept
    : sql_(std::move(other.sql_)), q_(std::exchange(other.q_, nullptr)), generation_(other.generation_)
{
}

SqlRows& SqlRows::operator=(SqlRows&& other) noexcept
{
    if (this != &other) {
        release();
        sql_ = std::move(other.sql_);
        q_ = std::exchange(other.q_, nullptr);
        generation_ = other.generation_;
    }
    return *this;
}

SqlRows::~SqlRows() { release(); }

bool SqlRows::next()
{
    if (q_->next())
        return true;
    const QSqlError e = q_->lastError();
    if (e.type() != QSqlError::NoError)
        throw statementError(e, sql_);
    return false;
}

void SqlRows::release()
{
    if (!q_)
        return;
    q_->finish();
    if (generation_ == gGeneration && Database::isOpen())
        statementPool()[sql_].push_back(q_);
    else
        delete q_;
    q_ = nullptr;
}

SqlRows exec(const QString& sql, const QVariantList& values)
{
    QSqlDatabase& db = Database::connection();
    if (!db.isOpen())
        throw DbError(QStringLiteral("La base de données n'est pas ouverte"));
    if (gWritesStopped && !onlyReads(sql))
        throw Database::writesStoppedError();
    QSqlQuery* q = nullptr;
    auto it = statementPool().find(sql);
    if (it != statementPool().end() && !it->empty()) {
        q = it->back();
        it->pop_back();
    } else {
        q = new QSqlQuery(db);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            const QSqlError why = q->lastError();
            delete q;
            throw statementError(why, sql);
        }
    }
    SqlRows rows(sql, q, gGeneration);
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values.at(i));
    if (!q->exec())
        throw statementError(q->lastError(), sql);
    return rows;
}

QVariant scalar(const QString& sql, const QVariantList& values)
{
    SqlRows q = exec(sql, values);
    if (q.next())
        return q.value(0);
    return QVariant();
}

qint64 lastInsertId()
{
    return scalar("SELECT last_insert_rowid()").toLongLong();
}

namespace {
// Ends the outermost transaction without keeping anything: rolls back, drops what
// waited for the commit and runs the registered restores, newest first.
void rollBackAndRestore()
{
    // A closed database has nothing to roll back (exec would refuse it anyway).
    if (Database::isOpen()) {
        try { exec("ROLLBACK"); } catch (const DbError&) {}
    }
    gCommitted.clear();
    auto restores = std::move(gRestores);
    gRestores.clear();
    for (auto it = restores.rbegin(); it != restores.rend(); ++it)
        (*it)();
}
} // namespace

Transaction::Transaction()
{
    if (gDepth == 0) {
        if (gWritesStopped) {
            Database::keepCopyOfOpenFile();   // when it could not be made before
            throw Database::writesStoppedError();
        }
        exec("BEGIN IMMEDIATE");
        gDoomed = false;
        gRestores.clear();
        gCommitted.clear();
        gTransactionSerial = ++gTransactionCount;
    }
    ++gDepth;
}

Transaction::~Transaction()
{
    if (!done_)
        rollback();
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    --gDepth;
    if (gDepth > 0)
        return;
    gTransactionSerial = 0;
    if (gDoomed) {
        rollBackAndRestore();
        throw DbError(QStringLiteral("L'opération a été annulée"));
    }
    // A commit into a file that is no longer at the path would be lost at close.
    if (const Database::PathHolds holds = Database::pathHolds(); holds != Database::PathHolds::OpenFile) {
        rollBackAndRestore();
        Database::stopWriting(holds == Database::PathHolds::Nothing);
        throw Database::writesStoppedError();
    }
    try {
        exec("COMMIT");
    } catch (const DbError&) {
        rollBackAndRestore();
        throw;
    }
    gRestores.clear();
    auto committed = std::move(gCommitted);
    gCommitted.clear();
    Database::checkJournalAfterCommit();
    for (auto& f : committed)
        f();
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    --gDepth;
    if (gDepth > 0) {
        gDoomed = true;
        return;
    }
    gTransactionSerial = 0;
    rollBackAndRestore();
}

void Transaction::onRollback(std::function<void()> restore)
{
    if (gDepth > 0)
        gRestores.push_back(std::move(restore));
}

void Transaction::onCommit(std::function<void()> announce)
{
    if (gDepth > 0)
        gCommitted.push_back(std::move(announce));
    else
        announce();
}

bool Transaction::active() { return gDepth > 0; }

quint64 Transaction::id() { return gDepth > 0 ? gTransactionSerial : 0; }
