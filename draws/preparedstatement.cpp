/*
 * Prepares a statement once on the program's connection as a forward-only query. run binds the
 * values by position, executes, and finishes so the same query can run again. BatchInsert builds a
 * one-row INSERT with placeholders and hands each row to BulkInsert.
 */
#include "draws/preparedstatement.h"
#include "platform/database.h"

#include <QSqlError>

PreparedStatement::PreparedStatement(const QString& sql) : query_(Database::connection()), sql_(sql)
{
    if (!Database::isOpen())
        throw DbError(QStringLiteral("La base de données n'est pas ouverte"));
    query_.setForwardOnly(true);
    if (!query_.prepare(sql))
        throw DbError(query_.lastError().text() + " [" + sql + "]");
}

void PreparedStatement::run(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query_.bindValue(i, values.at(i));
    if (!query_.exec())
        throw DbError(query_.lastError().text() + " [" + sql_ + "]");
    // Releases the result set so the prepared query can be bound and run again.
    query_.finish();
}

namespace {
QString singleRow(const QString& head, int columns)
{
    // With head "INSERT INTO t (a, b, c)" and 3 columns this gives "INSERT INTO t (a, b, c) VALUES
    // (?, ?, ?)".
    QString sql = head + QStringLiteral(" VALUES (");
    for (int c = 0; c < columns; ++c)
        sql += c == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return sql + ')';
}
}

BatchInsert::BatchInsert(const QString& head, int columns) : insert_(singleRow(head, columns)) {}

void BatchInsert::add(const QVariantList& row) { insert_.add(row); }
