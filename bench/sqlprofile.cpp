/*
 * Profiles SQL by installing a SQLite profile trace on the program's connection; each finished
 * statement adds its duration to an entry keyed by its text in a file-wide table. StartSqlProfile
 * must run first, since nothing else fills that table. SqlProfileLines sorts the entries by total
 * time. SqlPlanLines re-plans each recorded text with EXPLAIN QUERY PLAN on the same connection.
 * The table is never cleared, so the totals add up over everything traced since the first start.
 */
#include "bench/sqlprofile.h"

#include "platform/database.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace {
// Total nanoseconds and number of runs for one statement text.
struct Cost {
    sqlite3_int64 nanos = 0;
    qint64 count = 0;
};
QHash<QByteArray, Cost> gCosts;

// For a profile event, SQLite passes the statement and a pointer to its run time in nanoseconds.
// sqlite3_sql gives the text with its parameters unbound, so all runs of one text share an entry
// whatever their values; a null text is keyed as "?".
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

// Null unless the Qt driver's handle is a valid QVariant typed as sqlite3*, so a handle of any
// other type is never cast.
sqlite3* connectionHandle()
{
    const QVariant v = Database::connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}
}

bool StartSqlProfile()
{
    sqlite3* h = connectionHandle();
    if (!h)
        return false;
    // A connection holds one trace_v2 callback, so this replaces any earlier one.
    return sqlite3_trace_v2(h, SQLITE_TRACE_PROFILE, onTrace, nullptr) == SQLITE_OK;
}

QStringList SqlPlanLines(const QString& table)
{
    QStringList lines;
    sqlite3* h = connectionHandle();
    if (!h)
        return lines;
    // names matches the table as a whole word, in any case. uses matches a plan detail that starts
    // with SEARCH or SCAN of that table. index captures the index name.
    const QRegularExpression names(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(table)),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression uses(QStringLiteral("^(?:SEARCH|SCAN) %1\\b(.*)$").arg(QRegularExpression::escape(table)));
    const QRegularExpression index(QStringLiteral("USING (?:COVERING )?INDEX (\\w+)"));
    // The texts are copied from the table and sorted, so the output order is stable. The EXPLAIN
    // statements run below are traced into the table too, which is why they are skipped.
    QList<QByteArray> statements = gCosts.keys();
    std::sort(statements.begin(), statements.end());
    for (const QByteArray& sql : statements) {
        if (!names.match(QString::fromUtf8(sql)).hasMatch() || sql.startsWith("EXPLAIN"))
            continue;
        sqlite3_stmt* plan = nullptr;
        const QByteArray text = "EXPLAIN QUERY PLAN " + sql;
        // A text that no longer prepares is skipped; sqlite3_finalize accepts the null statement.
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &plan, nullptr) != SQLITE_OK) {
            sqlite3_finalize(plan);
            continue;
        }
        // Each reading of the table in the plan: the index it goes through, the rowid,
        // or SCAN for a reading of every row.
        QStringList used;
        while (sqlite3_step(plan) == SQLITE_ROW) {
            // Column 3 of EXPLAIN QUERY PLAN output is the detail text.
            const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
            const QRegularExpressionMatch m = uses.match(detail);
            if (!m.hasMatch())
                continue;
            const QRegularExpressionMatch i = index.match(m.captured(1));
            // For example, "SEARCH scores USING INDEX i1 (concours=?)" gives i1, "SEARCH scores
            // USING INTEGER PRIMARY KEY (rowid=?)" gives rowid, and "SCAN scores" gives SCAN.
            used << (i.hasMatch() ? i.captured(1)
                     : m.captured(1).contains(QLatin1String("PRIMARY KEY")) ? QStringLiteral("rowid")
                                                                              : QStringLiteral("SCAN"));
        }
        sqlite3_finalize(plan);
        lines << QStringLiteral("%1 | %2").arg(used.isEmpty() ? QStringLiteral("-") : used.join(QLatin1Char(',')),
                                              QString::fromUtf8(sql).simplified());
    }
    return lines;
}

QStringList SqlProfileLines(int top)
{
    std::vector<std::pair<QByteArray, Cost>> all;
    for (auto it = gCosts.cbegin(); it != gCosts.cend(); ++it)
        all.emplace_back(it.key(), it.value());
    // Sorted by total time, longest first.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second.nanos > b.second.nanos; });
    QStringList lines;
    for (int i = 0; i < int(all.size()) && i < top; ++i) {
        const Cost& c = all[i].second;
        // For example, 2,500,000 ns over 10 runs prints "2.5 ms 10 x 250.0 us". The max with 1
        // keeps the mean finite for a zero count, and the text is simplified and cut to 160
        // characters.
        lines << QStringLiteral("%1 ms %2 x %3 us  %4")
                     .arg(double(c.nanos) / 1e6, 9, 'f', 1).arg(c.count, 7)
                     .arg(double(c.nanos) / 1e3 / double(std::max<qint64>(c.count, 1)), 8, 'f', 1)
                     .arg(QString::fromUtf8(all[i].first).simplified().left(160));
    }
    return lines;
}
