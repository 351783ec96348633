#include "bench/sqlprofile.h"

#include "platform/database.h"

#include <QHash>
#include <QSqlDriver>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace {
struct Cost {
    sqlite3_int64 nanos = 0;
    qint64 count = 0;
};
QHash<QByteArray, Cost> gCosts;

int onTrace(unsigned type, void*, void* statement, void* nanos)
{
    if (type != SQLITE_TRACE_PROFILE)
        return 0;
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    Cost& c = gCosts[QByteArray(sql ? sql : "?")];
    c.nanos += *static_cast<sqlite3_int64*>(nanos);
    ++c.count;
    return 0;
}
}

bool StartSqlProfile()
{
    const QVariant v = Database::connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* h = *static_cast<sqlite3* const*>(v.data());
    if (!h)
        return false;
    return sqlite3_trace_v2(h, SQLITE_TRACE_PROFILE, onTrace, nullptr) == SQLITE_OK;
}

QStringList SqlProfileLines(int top)
{
    std::vector<std::pair<QByteArray, Cost>> all;
    for (auto it = gCosts.cbegin(); it != gCosts.cend(); ++it)
        all.emplace_back(it.key(), it.value());
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second.nanos > b.second.nanos; });
    QStringList lines;
    for (int i = 0; i < int(all.size()) && i < top; ++i) {
        const Cost& c = all[i].second;
        lines << QStringLiteral("%1 ms %2 x %3 us  %4")
                     .arg(double(c.nanos) / 1e6, 9, 'f', 1).arg(c.count, 7)
                     .arg(double(c.nanos) / 1e3 / double(std::max<qint64>(c.count, 1)), 8, 'f', 1)
                     .arg(QString::fromUtf8(all[i].first).simplified().left(160));
    }
    return lines;
}
