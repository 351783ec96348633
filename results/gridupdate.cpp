#include "results/gridupdate.h"

#include "core/schema.h"
#include "platform/database.h"
#include "platform/rowchanges.h"

#include <algorithm>

namespace {
// Above this many rows written, filling again costs less than placing each one.
constexpr size_t kMostPlaced = 256;
} // namespace

quint64 ScoresWritePosition() { return ScoresChanges().position(); }

bool ReadWrittenScoresRows(quint64* position, std::vector<ScoresRow>* rows)
{
    rows->clear();
    std::vector<qint64> ids;
    // Inside an action still open the rows read may yet be rolled back.
    if (!ScoresChanges().rowsSince(position, kMostPlaced, &ids) || Transaction::active())
        return false;
    for (qint64 id : ids) {
        SqlRows q = exec("SELECT concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2,"
                         " score_reel, lancee FROM scores WHERE rowid = ?", {id});
        if (!q.next())
            return false;   // a deleted row: where its line stood is not known
        const std::optional<Table> table = TableFromCode(q.value(1).toInt());
        if (!table)
            continue;       // a row of neither table: no grid shows it
        ScoresRow r;
        r.rowid = id;
        r.competition = q.value(0).toInt();
        r.table = *table;
        r.round = q.value(2).toInt();
        r.match = q.value(3).toInt();
        r.team1 = q.value(4).toInt();
        r.team2 = q.value(5).toInt();
        r.score1 = q.value(6);
        r.score2 = q.value(7);
        r.typed = q.value(8).toInt() != 0;
        r.called = q.value(9).toInt() != 0;
        rows->push_back(std::move(r));
    }
    return true;
}

bool ReadWrittenRowsOf(int shown, int current, quint64* position, std::vector<ScoresRow>* rows)
{
    if (shown != current || !ReadWrittenScoresRows(position, rows))
        return false;
    rows->erase(std::remove_if(rows->begin(), rows->end(),
                               [shown](const ScoresRow& r) { return r.competition != shown; }),
                rows->end());
    return true;
}

bool HasMissingLine(const ScoresRow& r) { return r.score1.isNull() && r.team2 > 0; }

MissingLine MissingLineOf(const ScoresRow& r)
{
    MissingLine l;
    l.round = r.round;
    l.match = r.match;
    l.team1 = r.team1;
    l.team2 = r.team2;
    l.called = r.called;
    return l;
}

bool HasRecordedLine(const ScoresRow& r) { return !r.score1.isNull() || r.team2 == 0; }

RecordedResultLine RecordedLineOf(const ScoresRow& r)
{
    RecordedResultLine l;
    l.round = r.round;
    l.match = r.match;
    l.team1 = r.team1;
    l.team2 = r.team2;
    l.score1 = r.score1;
    l.score2 = r.score2;
    l.typed = r.typed;
    BuildRecordedResultLine(l);
    return l;
}
