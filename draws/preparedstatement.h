#pragma once
// A statement prepared once on the program's connection and run many times with
// bound values (the batch inserts of a draw or of a bracket template).
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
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

// Many rows into one table: the rows are sent in multi-row INSERT statements of up to
// `chunk` rows, each statement prepared once. Call finish() to send the rest.
class BatchInsert {
public:
    // head: "INSERT INTO t (a, b, c)"; columns: the number of values per row.
    BatchInsert(const QString& head, int columns, int chunk = 64);
    void add(const QVariantList& row);   // throws DbError
    void finish();                       // throws DbError
private:
    void send(int rows);
    QString head_;
    int columns_;
    int chunk_;
    QVariantList pending_;
    std::unique_ptr<PreparedStatement> full_;
};
