#include "platform/bulkinsert.h"
#include "platform/database.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace {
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
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)) + " [" + sql + "]", sqlite3_errcode(db) & 0xff);
}
}

BulkInsert::BulkInsert(const QString& sql) : sql_(sql)
{
    sqlite3* db = connectionHandle();
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement_, nullptr) != SQLITE_OK) {
        const DbError e = failure(db, sql);
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        throw e;
    }
}

BulkInsert::~BulkInsert() { sqlite3_finalize(statement_); }

void BulkInsert::add(const QVariantList& values)
{
    sqlite3* db = sqlite3_db_handle(statement_);
    sqlite3_reset(statement_);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        int rc;
        if (v.isNull())
            rc = sqlite3_bind_null(statement_, i + 1);
        else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(statement_, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(statement_, i + 1, v.toDouble());
                break;
            default: {
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text(statement_, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            throw failure(db, sql_);
    }
    if (sqlite3_step(statement_) != SQLITE_DONE) {
        const DbError e = failure(db, sql_);
        sqlite3_reset(statement_);
        throw e;
    }
    sqlite3_reset(statement_);
}
