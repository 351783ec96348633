#include "platform/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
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

int foldCompare(void*, int la, const void* a, int lb, const void* b)
{
    const QString sa = foldText(QString::fromUtf8(static_cast<const char*>(a), la));
    const QString sb = foldText(QString::fromUtf8(static_cast<const char*>(b), lb));
    return sa.compare(sb);
}

void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray folded = foldText(QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_value_text(argv[0])))).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), folded.size(), SQLITE_TRANSIENT);
}

sqlite3* handleOf(QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

bool registerFolding(QSqlDatabase& db)
{
    sqlite3* h = handleOf(db);
    if (!h)
        return false;
    return sqlite3_create_collation_v2(h, "FOLD", SQLITE_UTF8, nullptr, foldCompare, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(h, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      foldFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A file is one of ours when it is an SQLite database holding every table of
// the program: a file that lacks one is not one of ours (or not a whole one),
// and is left alone.
bool looksLikeOurs(const QString& path)
{
    // Reading a file in WAL mode creates its side files; a refused file gets
    // back the folder it had.
    const QStringList sideFiles = {path + "-wal", path + "-shm"};
    QStringList newSideFiles;
    for (const QString& f : sideFiles)
        if (!QFileInfo::exists(f))
            newSideFiles << f;
    bool ok = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", "varlune-probe");
        probe.setDatabaseName(path);
        probe.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (probe.open()) {
            {
                const QStringList tables = {
                    "concours", "equipes", "evolution", "scores", "tnequipes", "tirages_zub", "societes",
                    "typconcours", QString::fromUtf8("catégories"), "traduc", "langues"};
                QSqlQuery q(probe);
                if (q.exec("SELECT name FROM sqlite_master WHERE type='table'")) {
                    QSet<QString> found;
                    while (q.next())
                        found.insert(q.value(0).toString().toLower());
                    ok = true;
                    for (const QString& t : tables)
                        ok = ok && found.contains(t.toLower());
                }
            }
            probe.close();
        }
    }
    QSqlDatabase::removeDatabase("varlune-probe");
    if (!ok)
        for (const QString& f : newSideFiles)
            if (QFileInfo(f).isFile() && (f.endsWith("-shm") || QFileInfo(f).size() == 0))
                QFile::remove(f);
    return ok;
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

QString foldText(const QString& s)
{
    const QString d = s.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(d.size());
    for (QChar c : d) {
        const auto cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    return out.toCaseFolded();
}

namespace {
// SQLite's primary result code of a failure reported by Qt (the low byte of
// the extended code Qt gives as text).
int sqliteCode(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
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
// Opens the connection on a file and sets it up; throws DbError.
void openConnection(const QString& file)
{
    QSqlDatabase& db = connection();
    db.setDatabaseName(file);
    db.setConnectOptions(QString());
    if (!db.open())
        throw DbError(db.lastError().text());
    if (!registerFolding(db)) {
        db.close();
        throw DbError(QStringLiteral("FOLD"));
    }
    gPath = file;
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=OFF");
    // A write must not fail at once when another program briefly holds the file.
    exec("PRAGMA busy_timeout=5000");
}

void removeDatabaseFiles(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}
}

OpenResult open(const QString& path, QString* error, const std::function<void()>& createContents)
{
    close();
    const bool existed = QFileInfo::exists(path);
    if (existed && !looksLikeOurs(path)) {
        if (error)
            *error = QCoreApplication::translate("Database",
                "Le fichier %1 n'est pas une base de Varlune ou ne peut pas être lu. "
                "Il n'a pas été modifié.").arg(QDir::toNativeSeparators(path));
        return OpenResult::NotADatabase;
    }
    auto fail = [&](const QString& why) {
        if (error)
            *error = QCoreApplication::translate("Database", "La base %1 ne peut pas être ouverte : %2")
                         .arg(QDir::toNativeSeparators(path), why);
        close();
        return OpenResult::CannotOpen;
    };
    if (!existed) {
        // A new file is built under another name and put in place whole, so that a
        // program stopped while creating it never leaves a half-made database behind.
        const QString building = path + QStringLiteral(".creation");
        removeDatabaseFiles(building);
        try {
            openConnection(building);
            Transaction t;
            createContents();
            t.commit();
        } catch (const DbError& e) {
            close();
            removeDatabaseFiles(building);
            return fail(e.text());
        }
        close(); // checkpoints the journal into the file
        if (!QFile::rename(building, path)) {
            removeDatabaseFiles(building);
            return fail(QCoreApplication::translate("Database", "le fichier ne peut pas être créé"));
        }
    }
    try {
        openConnection(path);
        // Proves that the file is writable before the operator relies on it.
        exec("BEGIN IMMEDIATE");
        exec("ROLLBACK");
    } catch (const DbError& e) {
        return fail(e.text());
    }
    return existed ? OpenResult::Opened : OpenResult::Created;
}

void close()
{
    clearStatementPool();
    QSqlDatabase& db = connection();
    if (db.isOpen())
        db.close();
    gDepth = 0;
    gDoomed = false;
    gRestores.clear();
}

}

QString DatabaseErrorText(const DbError& e)
{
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
    text += QStringLiteral("\n\nL'opération n'a pas abouti ; ce qu'elle devait enregistrer ne l'a pas été.\n"
                           "Fermez les autres programmes, vérifiez le disque (place libre, droits d'écriture), "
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
        throw DbError(e.text() + " [" + sql_ + "]", sqliteCode(e));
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
    QSqlQuery* q = nullptr;
    auto it = statementPool().find(sql);
    if (it != statementPool().end() && !it->empty()) {
        q = it->back();
        it->pop_back();
    } else {
        q = new QSqlQuery(db);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            const QString why = q->lastError().text();
            const int code = sqliteCode(q->lastError());
            delete q;
            throw DbError(why + " [" + sql + "]", code);
        }
    }
    SqlRows rows(sql, q, gGeneration);
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values.at(i));
    if (!q->exec())
        throw DbError(q->lastError().text() + " [" + sql + "]", sqliteCode(q->lastError()));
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

Transaction::Transaction()
{
    if (gDepth == 0) {
        exec("BEGIN IMMEDIATE");
        gDoomed = false;
        gRestores.clear();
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
        try { exec("ROLLBACK"); } catch (const DbError&) {}
        auto restores = std::move(gRestores);
        gRestores.clear();
        for (auto it = restores.rbegin(); it != restores.rend(); ++it)
            (*it)();
        throw DbError(QStringLiteral("L'opération a été annulée"));
    }
    try {
        exec("COMMIT");
    } catch (const DbError&) {
        try { exec("ROLLBACK"); } catch (const DbError&) {}
        auto restores = std::move(gRestores);
        gRestores.clear();
        for (auto it = restores.rbegin(); it != restores.rend(); ++it)
            (*it)();
        throw;
    }
    gRestores.clear();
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
    if (Database::isOpen()) {
        try { exec("ROLLBACK"); } catch (const DbError&) {}
    }
    auto restores = std::move(gRestores);
    gRestores.clear();
    for (auto it = restores.rbegin(); it != restores.rend(); ++it)
        (*it)();
}

void Transaction::onRollback(std::function<void()> restore)
{
    if (gDepth > 0)
        gRestores.push_back(std::move(restore));
}

bool Transaction::active() { return gDepth > 0; }

quint64 Transaction::id() { return gDepth > 0 ? gTransactionSerial : 0; }
