// The connection and its transactions: the one connection of the program, its set-up,
// the statements prepared once and kept for reuse, and Transaction with what waits for
// its commit or its rollback. The checks at open are in databaseopen.cpp, the files
// known by identity in databaseidentity.cpp, the operator's texts in databasetexts.cpp.
#include "platform/database.h"
#include "platform/databaseinternal.h"
#include "platform/journalmarker.h"
#include "platform/sqlitelocks.h"
#include "platform/textfold.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>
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
using Database::internal::sqliteCode;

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

QList<TableColumns> tablesDefinedBy(const QStringList& statements)
{
    SqliteLocks::install();
    QList<TableColumns> tables;
    {
        QSqlDatabase scratch = QSqlDatabase::addDatabase("QSQLITE", "varlune-schema");
        scratch.setDatabaseName(QStringLiteral(":memory:"));
        if (scratch.open()) {
            internal::registerFolding(scratch);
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
}

namespace Database::internal {

sqlite3* handleOf(QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

sqlite3* handle() { return handleOf(connection()); }

bool registerFolding(QSqlDatabase& db) { return ::registerFolding(handleOf(db)); }

// The low byte of the extended code Qt gives as text.
int sqliteCode(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

void openConnection(const QString& file, const QString& namedPath)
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
    // From here on the file is known by the name SQLite gives it, the one it builds its
    // journal's and shared index's names from.
    const char* own = sqlite3_db_filename(handleOf(db), "main");
    gPath = own && *own ? QFile::decodeName(own) : file;
    rememberOpenFile(namedPath);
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

// Closes the connection; at a clean close the log is written into the file and
// emptied, so that the database file alone is a complete copy.
void closeConnection(bool checkpointFirst)
{
    clearStatementPool();
    QSqlDatabase& db = connection();
    if (db.isOpen()) {
        // Once the file at the path is another one, the journal beside it is no longer
        // the open file's to write into or remove: neither this checkpoint nor SQLite's
        // own at close runs.
        if (checkpointFirst && gDepth == 0 && !writesStopped()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        if (writesStopped())
            if (sqlite3* h = handleOf(db))
                sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.close();
    }
    forgetOpenFile();
    JournalMarker::finish();
    gDepth = 0;
    gDoomed = false;
    gRestores.clear();
    gCommitted.clear();
}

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
    if (Database::internal::writesStopped() && !onlyReads(sql))
        throw Database::internal::writesStoppedError();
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
        if (Database::internal::writesStopped()) {
            Database::internal::keepCopyOfOpenFile();   // when it could not be made before
            throw Database::internal::writesStoppedError();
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
    using namespace Database::internal;
    if (const PathHolds holds = pathHolds(); holds != PathHolds::OpenFile) {
        rollBackAndRestore();
        stopWriting(holds == PathHolds::Nothing);
        throw writesStoppedError();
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
    checkJournalAfterCommit();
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
