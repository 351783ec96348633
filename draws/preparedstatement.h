#pragma once
// A statement prepared once on the program's connection and run many times with
// bound values (the batch inserts of a draw or of a bracket template).
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include "platform/bulkinsert.h"

#include <memory>

class PreparedStatement {
public:
    // Throws DbError when the statement cannot be prepared.
    explicit PreparedStatement(const QString& sql);
    // Binds the values in order and runs the statement; throws DbError on failure.
    void run(const QVariantList& values);
private:
    QSqlQuery query_;
    QString sql_;
};

// Many rows into one table, through one statement prepared once.
class BatchInsert {
public:
    // head: "INSERT INTO t (a, b, c)"; columns: the number of values per row.
    BatchInsert(const QString& head, int columns);
    void add(const QVariantList& row);   // throws DbError
    void finish() {}                     // every row is written as it is added
private:
    BulkInsert insert_;
};
