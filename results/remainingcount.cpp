#include "results/remainingcount.h"
#include "core/codes.h"
#include "core/schema.h"

#include "platform/database.h"
#include "platform/rowchanges.h"
#include "results/writtenrows.h"

#include <QSet>
#include <utility>
#include <vector>

namespace {

// Above this many rows written since the last count, counting again costs less.
constexpr size_t kMostReread = 256;

// The matches still to be played of both tables of one competition, as of one
// position of the log of the scores writes.
struct Counts {
    int competition = 0;
    bool counted = false;
    quint64 position = 0;     // the rows written up to here are in pending
    QSet<qint64> pending[2];  // row ids of the matches still to be played, by table
};

Counts gCounts;

void countAll(int competition)
{
    gCounts.position = ScoresChanges().position();
    gCounts.competition = competition;
    for (QSet<qint64>& p : gCounts.pending)
        p.clear();
    SqlRows q = exec("SELECT rowid, tableau FROM scores INDEXED BY " INDEX_SCORES_PENDING " WHERE concours = ?"
                     " AND score_1 IS NULL AND Equipe_2 > 0", {competition});
    while (q.next()) {
        if (const std::optional<Table> table = TableFromCode(q.value(1).toInt()))
            gCounts.pending[TableIndex(*table)].insert(q.value(0).toLongLong());
    }
    gCounts.counted = true;
}

// Whether a row counts, by table: each row once, read as it stands.
struct RowState {
    qint64 id = 0;
    int table = -1;   // TableIndex of the row's table while it counts, -1 otherwise
};

RowState readRow(int competition, qint64 id)
{
    RowState r{id, -1};
    // The row as the save read it before its commit, when it kept it.
    if (const WrittenRow* w = KeptWrittenRow(id)) {
        if (w->row && w->row->competition == competition && w->row->score1.isNull() && w->row->team2 > 0)
            r.table = TableIndex(w->row->table);
        return r;
    }
    SqlRows q = exec("SELECT concours, tableau, score_1 IS NULL AND Equipe_2 > 0 FROM scores WHERE rowid = ?", {id});
    if (q.next() && q.value(0).toInt() == competition && q.value(2).toInt() == 1) {
        if (const std::optional<Table> table = TableFromCode(q.value(1).toInt()))
            r.table = TableIndex(*table);
    }
    return r;
}

void apply(const std::vector<RowState>& rows)
{
    for (const RowState& r : rows)
        for (int t = 0; t < 2; ++t) {
            if (t == r.table)
                gCounts.pending[t].insert(r.id);
            else
                gCounts.pending[t].remove(r.id);
        }
}

// The rows an action read before its commit, for the counts to take once it has
// committed (a rollback drops them).
struct Prepared {
    bool valid = false;
    quint64 transaction = 0;
    int competition = 0;
    quint64 from = 0, to = 0;
    std::vector<RowState> rows;
};

Prepared gPrepared;

// Once the action that prepared them has committed (a rollback has dropped them):
// whichever comes first, its commit's callback or a count.
void takePrepared()
{
    if (!gPrepared.valid || Transaction::id() == gPrepared.transaction)
        return;
    gPrepared.valid = false;
    // Kept only when nothing moved the counts meanwhile.
    if (!gCounts.counted || gCounts.competition != gPrepared.competition || gCounts.position != gPrepared.from)
        return;
    apply(gPrepared.rows);
    gCounts.position = gPrepared.to;
}

} // namespace

int CountRemainingMatches(int competition, Table table)
{
    takePrepared();
    if (Transaction::active()) {
        // Rows written by an action still open may yet be rolled back: counted
        // from the table, and nothing kept.
        return scalar("SELECT count(*) FROM scores INDEXED BY " INDEX_SCORES_PENDING " WHERE concours = ? AND tableau = ?"
                      " AND score_1 IS NULL AND Equipe_2 > 0", {competition, TableCode(table)}).toInt();
    }
    std::vector<qint64> ids;
    if (!gCounts.counted || gCounts.competition != competition
        || !ScoresChanges().rowsSince(&gCounts.position, kMostReread, &ids)) {
        countAll(competition);
        return int(gCounts.pending[TableIndex(table)].size());
    }
    std::vector<RowState> rows;
    rows.reserve(ids.size());
    for (qint64 id : ids)
        rows.push_back(readRow(competition, id));
    apply(rows);
    return int(gCounts.pending[TableIndex(table)].size());
}

void KeepRemainingCountsAtCommit(int competition, const std::vector<qint64>& finished)
{
    if (!Transaction::active() || !gCounts.counted || gCounts.competition != competition)
        return;
    std::vector<qint64> ids;
    quint64 to = 0;
    if (!ScoresChanges().since(gCounts.position, &ids, &to) || ids.size() > kMostReread)
        return;
    Prepared prepared{true, Transaction::id(), competition, gCounts.position, to, {}};
    prepared.rows.reserve(ids.size());
    const QSet<qint64> done(finished.begin(), finished.end());
    for (qint64 id : ids)
        prepared.rows.push_back(done.contains(id) ? RowState{id, -1} : readRow(competition, id));
    const quint64 transaction = prepared.transaction;
    Transaction::onRollback([transaction] {
        if (gPrepared.transaction == transaction)
            gPrepared.valid = false;
    });
    gPrepared = std::move(prepared);
    Transaction::onCommit(takePrepared);
}
