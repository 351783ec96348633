#include "bracket/scoresrow.h"

namespace {
// An integer column as the SQLite driver gives it (a 64-bit integer), read without
// going through QVariant's conversions; any other value converted.
qint64 integerOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong)
        return *static_cast<const qlonglong*>(v.constData());
    return v.toLongLong();
}
} // namespace

std::optional<ScoresRow> ScoresRowOf(const SqlRows& q)
{
    const std::optional<Table> table = TableFromCode(int(integerOf(q.value(2))));
    if (!table)
        return std::nullopt;
    ScoresRow r;
    r.rowid = integerOf(q.value(0));
    r.competition = int(integerOf(q.value(1)));
    r.table = *table;
    r.round = int(integerOf(q.value(3)));
    r.match = int(integerOf(q.value(4)));
    r.team1 = int(integerOf(q.value(5)));
    r.team2 = int(integerOf(q.value(6)));
    r.score1 = q.value(7);
    r.score2 = q.value(8);
    r.typed = integerOf(q.value(9)) != 0;
    r.called = integerOf(q.value(10)) != 0;
    return r;
}

bool ReadScoresRow(qint64 rowid, std::optional<ScoresRow>* row)
{
    row->reset();
    SqlRows q = exec("SELECT " SCORES_ROW_COLUMNS " FROM scores WHERE rowid = ?", {rowid});
    if (!q.next())
        return false;
    *row = ScoresRowOf(q);
    return true;
}
