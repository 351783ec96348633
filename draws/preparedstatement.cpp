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
    query_.finish();
}

namespace {
QString valuesClause(int columns, int rows)
{
    QString one = QStringLiteral("(");
    for (int c = 0; c < columns; ++c)
        one += c == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    one += ')';
    QString all;
    all.reserve(rows * (one.size() + 2));
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            all += QStringLiteral(", ");
        all += one;
    }
    return all;
}
}

BatchInsert::BatchInsert(const QString& head, int columns, int chunk)
    : head_(head), columns_(columns), chunk_(std::max(1, chunk))
{
}

void BatchInsert::add(const QVariantList& row)
{
    pending_ += row;
    if (pending_.size() >= columns_ * chunk_)
        send(chunk_);
}

void BatchInsert::finish()
{
    if (!pending_.isEmpty())
        send(int(pending_.size()) / columns_);
}

void BatchInsert::send(int rows)
{
    if (rows == chunk_) {
        if (!full_)
            full_ = std::make_unique<PreparedStatement>(head_ + QStringLiteral(" VALUES ") + valuesClause(columns_, chunk_));
        full_->run(pending_);
    } else {
        PreparedStatement rest(head_ + QStringLiteral(" VALUES ") + valuesClause(columns_, rows));
        rest.run(pending_);
    }
    pending_.clear();
}
