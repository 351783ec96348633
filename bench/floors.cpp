/*
 * Measures the cost floors of SQLite on the disk that holds the benchmark database, recorded
 * beside the program's own timings. One floor is a bare write transaction repeated on a scratch
 * file. The other is a single transaction inserting the rows that a drawn table's round 1, round
 * structure and bracket template occupy, into a fresh file built from the program's own schema.
 * FloorFile owns the scratch floor.db, in WAL mode with synchronous FULL, and deletes it along
 * with its -wal and -shm files. Statement wraps a prepared statement and writes any failure into
 * its FloorFile's error text. Every sample records wall time and process CPU time.
 */
#include "bench/floors.h"

#include "platform/database.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <memory>
#include <vector>

namespace {

// A file of its own beside the benchmark's database, removed with its log when done.
class FloorFile {
public:
    // Any leftover file from an earlier run is deleted before opening, so each FloorFile starts
    // empty.
    explicit FloorFile(const QString& folder) : path_(QDir(folder).filePath(QStringLiteral("floor.db")))
    {
        removeFiles();
        if (sqlite3_open_v2(QFile::encodeName(path_).constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // When opening fails, SQLite leaves db_ null only if it could not allocate a handle;
            // otherwise the handle carries the message.
            error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            return;
        }
        if (!run("PRAGMA journal_mode=WAL") || !run("PRAGMA synchronous=FULL"))
            return;
    }
    ~FloorFile()
    {
        sqlite3_close_v2(db_);
        removeFiles();
    }
    // The file counts as usable only with an open handle and no recorded error.
    bool ok() const { return db_ && error_.isEmpty(); }
    QString error() const { return QStringLiteral("%1: %2").arg(path_, error_); }
    sqlite3* db() const { return db_; }

    // The error text joins SQLite's message with the failing SQL, and the message buffer is
    // released.
    bool run(const QByteArray& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        error_ = QString::fromUtf8(message ? message : "error") + QStringLiteral(" [") + QString::fromUtf8(sql)
               + QLatin1Char(']');
        sqlite3_free(message);
        return false;
    }
    // Statement uses this to record a failed prepare or step, using the handle's latest error
    // message.
    void fail(const QByteArray& what) { error_ = QString::fromUtf8(sqlite3_errmsg(db_)) + " [" + what + "]"; }

private:
    void removeFiles()
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path_ + QLatin1String(suffix));
    }
    QString path_;
    sqlite3* db_ = nullptr;
    QString error_;
};

// A prepared statement of the floor file, bound and stepped once per row.
class Statement {
public:
    // When the prepare fails, s_ stays null, so ok() reports the failure and the file holds the
    // error text.
    Statement(FloorFile& file, const QByteArray& sql) : file_(file), sql_(sql)
    {
        if (sqlite3_prepare_v2(file.db(), sql.constData(), int(sql.size()), &s_, nullptr) != SQLITE_OK)
            file.fail(sql);
    }
    ~Statement() { sqlite3_finalize(s_); }
    bool ok() const { return s_ != nullptr; }
    // Success means the statement finished, SQLITE_DONE. A statement that yields a row would count
    // as a failure, and every statement used here writes only.
    bool step(const std::vector<qint64>& values, const std::vector<bool>& nulls = {})
    {
        // Resetting first lets one prepared statement run once per row. Each value is bound again,
        // and a missing or false null flag binds the value as an integer.
        sqlite3_reset(s_);
        for (size_t i = 0; i < values.size(); ++i) {
            if (i < nulls.size() && nulls[i])
                sqlite3_bind_null(s_, int(i) + 1);
            else
                sqlite3_bind_int64(s_, int(i) + 1, values[i]);
        }
        if (sqlite3_step(s_) == SQLITE_DONE)
            return true;
        file_.fail(sql_);
        return false;
    }
private:
    FloorFile& file_;
    QByteArray sql_;
    sqlite3_stmt* s_ = nullptr;
};

std::int64_t microsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

// Always returns false, so callers can return its result directly. The error pointer may be null.
bool failWith(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The insert statement of one table, with one value vector and one optional null vector per row to
// copy.
struct TableRows {
    const char* insert;
    std::vector<std::vector<qint64>> values;
    std::vector<std::vector<bool>> nulls;
};

} // namespace

// Each sample is one write transaction on a two-column table: begin immediate, an insert of k, an
// update of row 1, and commit. With zero samples, nothing is recorded and true is returned.
bool MeasureDiskFloor(const QString& folder, int samples, OperationTimings& timings, QString* error)
{
    FloorFile file(folder);
    if (!file.ok() || !file.run("CREATE TABLE t (a INTEGER, b INTEGER)") || !file.run("INSERT INTO t VALUES (0, 0)"))
        return failWith(error, file.error());
    // The statements are declared after the file, so they are finalized before the file closes.
    Statement begin(file, "BEGIN IMMEDIATE"), insert(file, "INSERT INTO t VALUES (?, 0)"),
        update(file, "UPDATE t SET b = b + 1 WHERE rowid = 1"), commit(file, "COMMIT");
    if (!begin.ok() || !insert.ok() || !update.ok() || !commit.ok())
        return failWith(error, file.error());
    for (int k = 0; k < samples; ++k) {
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t cpu = ProcessCpuMicros();
        if (!begin.step({}) || !insert.step({k}) || !update.step({}) || !commit.step({}))
            return failWith(error, file.error());
        timings.record(QStringLiteral("disk floor"), microsSince(start), ProcessCpuMicros() - cpu);
    }
    return true;
}

// The rows are read once from the program's database. Each sample then builds a fresh file with
// the same schema and times only the transaction that inserts them all.
bool MeasureInsertFloor(const QString& folder, int competition, Table table, int samples, OperationTimings& timings,
                        QString* error)
{
    // The rows as the draw and the first result wrote them: round 1 unplayed, the
    // round structure and the template.
    TableRows scores{"INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?)", {}, {}};
    TableRows structure{"INSERT INTO tnequipes (concours, tableau, tour, bascule, nbequipes, jouent, exempts, cadrage)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)", {}, {}};
    TableRows bracket{"INSERT INTO tirages_zub (concours, tableau, tour, rencontre, Equipe_1, Equipe_2)"
                      " VALUES (?, ?, ?, ?, ?, ?)", {}, {}};
    try {
        // The fourth column flags a cadrage bye, whose score_2 is NULL and whose score_1 is 0.
        SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2, score_2 IS NULL AND score_1 = 0 FROM scores"
                         " WHERE concours = ? AND tableau = ? AND tour = 1 ORDER BY rencontre",
                         {competition, TableCode(table)});
        while (q.next()) {
            // A cadrage bye keeps its 0; every other row is as drawn, unplayed.
            const bool cadrageBye = q.value(3).toInt() == 1;
            scores.values.push_back({competition, TableCode(table), 1, q.value(0).toLongLong(), q.value(1).toLongLong(),
                                     q.value(2).toLongLong(), 0, 0});
            // score_1 is bound as 0 only for a cadrage bye and as NULL otherwise, while score_2 is
            // always NULL. The structure and template rows carry no null flags, so every value is
            // bound.
            scores.nulls.push_back({false, false, false, false, false, false, !cadrageBye, true});
        }
        SqlRows s = exec("SELECT tour, bascule, nbequipes, jouent, exempts, cadrage FROM tnequipes"
                         " WHERE concours = ? AND tableau = ? ORDER BY tour", {competition, TableCode(table)});
        while (s.next())
            structure.values.push_back({competition, TableCode(table), s.value(0).toLongLong(), s.value(1).toLongLong(),
                                        s.value(2).toLongLong(), s.value(3).toLongLong(), s.value(4).toLongLong(),
                                        s.value(5).toLongLong()});
        SqlRows b = exec("SELECT tour, rencontre, Equipe_1, Equipe_2 FROM tirages_zub"
                         " WHERE concours = ? AND tableau = ? ORDER BY tour, rencontre", {competition, TableCode(table)});
        while (b.next())
            bracket.values.push_back({competition, TableCode(table), b.value(0).toLongLong(), b.value(1).toLongLong(),
                                      b.value(2).toLongLong(), b.value(3).toLongLong()});
    } catch (const DbError& e) {
        return failWith(error, e.text());
    }
    // A table with no round-1 rows has nothing to copy, and the measure fails rather than timing
    // an empty transaction.
    if (scores.values.empty())
        return failWith(error, QStringLiteral("table %1 has no round 1 to copy").arg(TableCode(table)));

    // The same tables with the same indexes as the program's file, empty.
    QList<QByteArray> schema;
    try {
        // Rows with a NULL sql, which are SQLite's own automatic indexes, are left out. Tables
        // sort before indexes, so each CREATE INDEX runs after its table exists.
        SqlRows q = exec("SELECT sql FROM sqlite_schema WHERE tbl_name IN ('scores', 'tnequipes', 'tirages_zub')"
                         " AND sql IS NOT NULL ORDER BY type = 'index', name");
        while (q.next())
            schema << q.value(0).toString().toUtf8();
    } catch (const DbError& e) {
        return failWith(error, e.text());
    }

    // Each sample gets a new empty file, so the insert never meets rows from the previous sample.
    for (int k = 0; k < samples; ++k) {
        FloorFile file(folder);
        if (!file.ok())
            return failWith(error, file.error());
        for (const QByteArray& sql : schema)
            if (!file.run(sql))
                return failWith(error, file.error());
        // The statements follow the order of the list below, and that is how index i pairs each
        // table with its insert.
        std::vector<std::unique_ptr<Statement>> statements;
        for (TableRows* rows : {&scores, &structure, &bracket}) {
            statements.push_back(std::make_unique<Statement>(file, rows->insert));
            if (!statements.back()->ok())
                return failWith(error, file.error());
        }
        Statement begin(file, "BEGIN IMMEDIATE"), commit(file, "COMMIT");
        // The clock starts after file creation, schema and prepares, so only the single
        // transaction's inserts and commit are timed.
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t cpu = ProcessCpuMicros();
        if (!begin.step({}))
            return failWith(error, file.error());
        int i = 0;
        for (TableRows* rows : {&scores, &structure, &bracket}) {
            Statement& insert = *statements[size_t(i++)];
            for (size_t r = 0; r < rows->values.size(); ++r)
                if (!insert.step(rows->values[r], r < rows->nulls.size() ? rows->nulls[r] : std::vector<bool>{}))
                    return failWith(error, file.error());
        }
        if (!commit.step({}))
            return failWith(error, file.error());
        // Each sample's statements and file are destroyed at the end of the iteration, statements
        // first, and floor.db is deleted with them.
        timings.record(QStringLiteral("insert floor"), microsSince(start), ProcessCpuMicros() - cpu);
    }
    return true;
}
