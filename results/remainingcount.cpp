#include "results/remainingcount.h"
#include "core/codes.h"
#include "core/schema.h"

#include "platform/database.h"
#include "platform/rowchanges.h"

#include <QSet>
#include <vector>

namespace {

// Above this many rows written since the last count, counting again costs less.
constexpr size_t kMostReread = 256;

struct TableCount {
    int competition = 0;
    bool counted = false;
    quint64 position = 0;     // the rows written up to here are in pending
    QSet<qint64> pending;     // row ids of the matches still to be played
};

TableCount gCounts[2];

void countAll(TableCount& t, int competition, Table table)
{
    t.position = ScoresChanges().position();
    t.competition = competition;
    t.pending.clear();
    SqlRows q = exec("SELECT rowid FROM scores INDEXED BY " INDEX_SCORES_PENDING " WHERE concours = ? AND tableau = ?"
                     " AND score_1 IS NULL AND Equipe_2 > 0", {competition, TableCode(table)});
    while (q.next())
        t.pending.insert(q.value(0).toLongLong());
    t.counted = true;
}

} // namespace

int CountRemainingMatches(int competition, Table table)
{
    if (Transaction::active()) {
        // Rows written by an action still open may yet be rolled back: counted
        // from the table, and nothing kept.
        return scalar("SELECT count(*) FROM scores INDEXED BY " INDEX_SCORES_PENDING " WHERE concours = ? AND tableau = ?"
                      " AND score_1 IS NULL AND Equipe_2 > 0", {competition, TableCode(table)}).toInt();
    }
    TableCount& t = gCounts[TableIndex(table)];
    std::vector<qint64> ids;
    if (!t.counted || t.competition != competition || !ScoresChanges().rowsSince(&t.position, kMostReread, &ids)) {
        countAll(t, competition, table);
        return int(t.pending.size());
    }
    for (qint64 id : ids) {
        SqlRows q = exec("SELECT concours, tableau, score_1 IS NULL AND Equipe_2 > 0 FROM scores WHERE rowid = ?",
                         {id});
        const bool pending = q.next() && q.value(0).toInt() == competition && TableFromCode(q.value(1).toInt()) == table
                          && q.value(2).toInt() == 1;
        if (pending)
            t.pending.insert(id);
        else
            t.pending.remove(id);
    }
    return int(t.pending.size());
}
