#pragma once
// Many rows written by a few statements, each of several rows, prepared once and
// bound straight through SQLite (a draw writes thousands of rows at once). Runs
// inside the caller's transaction.
#include <QString>
#include <QVariantList>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class BulkInsert {
public:
    // sql: one row's statement, "INSERT INTO t (a, b) VALUES (?, ?)", with a '?' per
    // value. Throws DbError.
    explicit BulkInsert(const QString& sql);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;
    // Adds a row; the rows are written a batch at a time, so a row may be held until
    // finish(). Throws DbError (a row of the wrong width, a failed write).
    void add(const QVariantList& values);
    // Writes every row still held; rows added and not finished are not written.
    // Throws DbError.
    void finish();
    // The rows written so far.
    int written() const { return written_; }
private:
    sqlite3_stmt* prepare(int rows);
    void write(sqlite3_stmt* statement, int firstRow, int rows);

    sqlite3* db_ = nullptr;
    QString sql_;
    QByteArray head_;       // the statement up to VALUES
    QByteArray tuple_;      // one row's "(?, ?, ...)"
    int width_ = 0;         // values per row
    int batch_ = 1;         // rows per full statement
    sqlite3_stmt* full_ = nullptr;
    std::vector<QVariant> held_;   // rows not written yet, one after the other
    int written_ = 0;
};
