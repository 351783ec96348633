/*
 * Writes many rows through the raw SQLite handle of the program's connection, so the inserts share
 * whatever transaction is open on it. The constructor splits a one-row INSERT into its head and
 * its "(?, ...)" tuple. add() holds values until a full batch is there, then writes it through a
 * statement of batch_ tuples, prepared once and reused. finish() writes the remainder through a
 * statement sized to it and finalizes that statement.
 */
#include "platform/bulkinsert.h"
#include "platform/database.h"

#include <QSqlDriver>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Rows per statement: beyond this the statement's text and its preparation cost
// more than the steps they save.
constexpr int kRowsPerStatement = 64;

// Throws rather than returning null when the database is closed or the driver's handle is not a
// sqlite3 pointer.
sqlite3* connectionHandle()
{
    if (!Database::isOpen())
        throw DbError(QStringLiteral("La base de données n'est pas ouverte"));
    const QVariant v = Database::connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("connexion SQLite introuvable"));
    return *static_cast<sqlite3* const*>(v.data());
}

DbError failure(sqlite3* db, const QString& sql)
{
    // Only the low byte of the error code is kept, the primary result code.
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)) + " [" + sql + "]", sqlite3_errcode(db) & 0xff);
}

int bind(sqlite3_stmt* statement, int index, const QVariant& v)
{
    if (v.isNull())
        return sqlite3_bind_null(statement, index);
    // Integer-like types, Bool included, bind as 64-bit integers. Any other type binds as UTF-8
    // text, which SQLITE_TRANSIENT makes SQLite copy before the local array is freed.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Short:
        return sqlite3_bind_int64(statement, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, v.toDouble());
    default: {
        const QByteArray s = v.toString().toUtf8();
        return sqlite3_bind_text(statement, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

BulkInsert::BulkInsert(const QString& sql) : db_(connectionHandle()), sql_(sql)
{
    // The statement splits at its VALUES: the head, then one row's tuple that a
    // statement of several rows repeats.
    const QByteArray text = sql.toUtf8();
    // "INSERT INTO t (a, b) VALUES (?, ?)" gives head "INSERT INTO t (a, b) VALUES " and tuple
    // "(?, ?)", so width_ is 2. The tuple runs from the first '(' after VALUES to the last ')'.
    const int values = text.toUpper().lastIndexOf("VALUES");
    const int open = values < 0 ? -1 : int(text.indexOf('(', values));
    const int close = open < 0 ? -1 : int(text.lastIndexOf(')'));
    if (close <= open || !text.mid(open, close - open + 1).contains('?'))
        throw DbError(QStringLiteral("instruction d'insertion sans VALUES [%1]").arg(sql));
    head_ = text.left(open);
    tuple_ = text.mid(open, close - open + 1);
    width_ = int(tuple_.count('?'));
    // A statement binds at most the connection's number of variables.
    const int variables = sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    // With a limit of 999 variables and a width of 20, a batch is 49 rows. A width above the limit
    // still gives 1, and no batch exceeds 64.
    batch_ = std::clamp(variables / width_, 1, kRowsPerStatement);
}

BulkInsert::~BulkInsert() { sqlite3_finalize(full_); }

sqlite3_stmt* BulkInsert::prepare(int rows)
{
    QByteArray text = head_;
    text.reserve(head_.size() + rows * (tuple_.size() + 2));
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            text += ", ";
        text += tuple_;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        const DbError e = failure(db_, sql_);
        sqlite3_finalize(statement);
        throw e;
    }
    return statement;
}

void BulkInsert::write(sqlite3_stmt* statement, int firstRow, int rows)
{
    // The reused statement still holds the previous batch's state, so it is reset before the new
    // values are bound.
    sqlite3_reset(statement);
    const size_t base = size_t(firstRow) * size_t(width_);
    for (int i = 0; i < rows * width_; ++i)
        if (bind(statement, i + 1, held_[base + size_t(i)]) != SQLITE_OK)
            throw failure(db_, sql_);
    const int rc = sqlite3_step(statement);
    // The error is read before the reset, so the message is the step's. The reset leaves the
    // statement reusable.
    if (rc != SQLITE_DONE) {
        const DbError e = failure(db_, sql_);
        sqlite3_reset(statement);
        throw e;
    }
    sqlite3_reset(statement);
    written_ += rows;
}

void BulkInsert::add(const QVariantList& values)
{
    if (values.size() != width_)
        throw DbError(QStringLiteral("%1 valeurs pour %2 colonnes [%3]").arg(values.size()).arg(width_).arg(sql_));
    held_.insert(held_.end(), values.cbegin(), values.cend());
    // A full batch is written at once, so held_ never grows past batch_ rows.
    if (held_.size() >= size_t(batch_) * size_t(width_)) {
        if (!full_)
            full_ = prepare(batch_);   // prepared once a full batch is there
        write(full_, 0, batch_);
        held_.clear();
    }
}

void BulkInsert::finish()
{
    const int rows = int(held_.size()) / width_;
    if (rows > 0) {
        // The remainder is always fewer than batch_ rows, so it gets its own statement. That
        // statement is finalized on failure too.
        sqlite3_stmt* rest = prepare(rows);
        try {
            write(rest, 0, rows);
        } catch (...) {
            sqlite3_finalize(rest);
            throw;
        }
        sqlite3_finalize(rest);
    }
    held_.clear();
}
