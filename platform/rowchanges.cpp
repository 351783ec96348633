#include "platform/rowchanges.h"

#include "platform/database.h"

#include <QHash>
#include <QSqlDriver>
#include <algorithm>
#include <deque>
#include <memory>
#include <sqlite3.h>

namespace {

// Writes kept per table; a reader further behind reads everything again.
constexpr size_t kKept = 4096;
// A position: the watch's epoch in the high bits, the write's number below.
constexpr int kSeqBits = 40;

struct TableLog {
    QByteArray name;
    std::deque<std::pair<quint64, qint64>> writes;   // (number, row id), oldest first
    quint64 next = 1;                                 // number of the next write
};

struct Watch {
    sqlite3* db = nullptr;
    quint64 epoch = 0;
    sqlite3_int64 changesAtStart = 0;   // sqlite3_total_changes64 when the watch began
    sqlite3_int64 reported = 0;         // rows reported by the hook since, every table
    std::vector<std::unique_ptr<TableLog>> tables;
};

Watch& watch()
{
    static Watch w;
    return w;
}

void onUpdate(void*, int, const char*, const char* table, sqlite3_int64 rowid)
{
    Watch& w = watch();
    ++w.reported;
    for (auto& t : w.tables) {
        if (qstrcmp(t->name.constData(), table) != 0)
            continue;
        t->writes.emplace_back(t->next++, rowid);
        if (t->writes.size() > kKept)
            t->writes.pop_front();
    }
}

sqlite3* connectionHandle()
{
    if (!Database::isOpen())
        return nullptr;
    const QVariant v = Database::connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

// Starts a new epoch: every position handed out before can no longer be brought up
// to date.
void restart(Watch& w, sqlite3* db)
{
    ++w.epoch;
    w.db = db;
    w.reported = 0;
    w.changesAtStart = db ? sqlite3_total_changes64(db) : 0;
    for (auto& t : w.tables)
        t->writes.clear();
    if (db)
        sqlite3_update_hook(db, onUpdate, nullptr);
}

// Brings the watch onto the open connection, and into a new epoch when writes
// reached the file without being reported.
void check(Watch& w)
{
    sqlite3* db = connectionHandle();
    if (db != w.db || (db && sqlite3_total_changes64(db) - w.changesAtStart != w.reported))
        restart(w, db);
}

TableLog& logOf(const QString& table)
{
    Watch& w = watch();
    const QByteArray name = table.toUtf8();
    for (auto& t : w.tables)
        if (t->name == name)
            return *t;
    w.tables.push_back(std::make_unique<TableLog>());
    w.tables.back()->name = name;
    return *w.tables.back();
}

quint64 positionOf(const Watch& w, const TableLog& t) { return (w.epoch << kSeqBits) | t.next; }

} // namespace

RowChanges& RowChanges::of(const QString& table)
{
    static QHash<QString, RowChanges*> logs;
    RowChanges*& r = logs[table];
    if (!r) {
        r = new RowChanges(table);
        logOf(table);
    }
    return *r;
}

quint64 RowChanges::position()
{
    Watch& w = watch();
    check(w);
    return positionOf(w, logOf(table_));
}

bool RowChanges::since(quint64 from, std::vector<qint64>* rowids, quint64* to)
{
    Watch& w = watch();
    check(w);
    TableLog& t = logOf(table_);
    *to = positionOf(w, t);
    rowids->clear();
    if (!w.db || (from >> kSeqBits) != w.epoch)
        return false;
    const quint64 seq = from & ((quint64(1) << kSeqBits) - 1);
    if (seq >= t.next)
        return true;
    if (t.writes.empty() || t.writes.front().first > seq)
        return false;   // some of the writes since have left the log
    const auto first = std::lower_bound(t.writes.begin(), t.writes.end(), seq,
                                        [](const std::pair<quint64, qint64>& e, quint64 s) { return e.first < s; });
    for (auto it = first; it != t.writes.end(); ++it)
        rowids->push_back(it->second);
    std::sort(rowids->begin(), rowids->end());
    rowids->erase(std::unique(rowids->begin(), rowids->end()), rowids->end());
    return true;
}

bool RowChanges::rowsSince(quint64* position, size_t mostReread, std::vector<qint64>* rowids)
{
    quint64 to = 0;
    const bool told = since(*position, rowids, &to);
    *position = to;
    if (told && rowids->size() <= mostReread)
        return true;
    rowids->clear();
    return false;
}
