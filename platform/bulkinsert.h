#pragma once
// Many rows written by one statement prepared once and bound straight through
// SQLite (a draw writes thousands of rows at once). Runs inside the caller's
// transaction.
#include <QString>
#include <QVariantList>

struct sqlite3_stmt;

class BulkInsert {
public:
    // sql: one row's statement with a '?' per value. Throws DbError.
    explicit BulkInsert(const QString& sql);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;
    void add(const QVariantList& values);   // throws DbError
private:
    sqlite3_stmt* statement_ = nullptr;
    QString sql_;
};
