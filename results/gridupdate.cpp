#include "results/gridupdate.h"

#include "core/schema.h"
#include "platform/database.h"
#include "platform/rowchanges.h"
#include "results/writtenrows.h"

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
        // The rows the save read before its commit, or else read now.
        std::optional<ScoresRow> r;
        if (const WrittenRow* w = KeptWrittenRow(id)) {
            if (!w->exists)
                return false;
            r = w->row;
        } else if (!ReadScoresRow(id, &r)) {
            return false;   // a deleted row: where its line stood is not known
        }
        if (!r)
            continue;       // a row of neither table: no grid shows it
        rows->push_back(std::move(*r));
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
