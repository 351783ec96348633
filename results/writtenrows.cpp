#include "results/writtenrows.h"

#include "core/schema.h"
#include "platform/database.h"
#include "platform/rowchanges.h"

#include <algorithm>
#include <vector>

namespace {

// Above this many rows, the readers read everything again rather than each row.
constexpr size_t kMostKept = 256;

struct Kept {
    bool valid = false;
    quint64 transaction = 0;
    quint64 to = 0;                 // the rows stand for the scores as written up to here
    std::vector<WrittenRow> rows;   // by id
};

Kept gKept;
// The readers are up to date at least from here: the rows written since are kept.
bool gHasFrom = false;
quint64 gFrom = 0;

} // namespace

void KeepWrittenScoresRows()
{
    if (!Transaction::active())
        return;
    gKept.valid = false;
    std::vector<qint64> ids;
    quint64 to = 0;
    const bool told = gHasFrom && ScoresChanges().since(gFrom, &ids, &to);
    if (!gHasFrom)
        to = ScoresChanges().position();
    // Once this action has committed, the readers bring themselves up to here.
    gHasFrom = true;
    gFrom = to;
    if (!told || ids.size() > kMostKept)
        return;
    Kept kept{true, Transaction::id(), to, {}};
    kept.rows.reserve(ids.size());
    for (qint64 id : ids) {
        WrittenRow w;
        w.id = id;
        w.exists = ReadScoresRow(id, &w.row);
        kept.rows.push_back(std::move(w));
    }
    const quint64 transaction = kept.transaction;
    Transaction::onRollback([transaction] {
        if (gKept.transaction == transaction)
            gKept.valid = false;
    });
    gKept = std::move(kept);
}

const WrittenRow* KeptWrittenRow(qint64 id)
{
    if (!gKept.valid || ScoresChanges().position() != gKept.to)
        return nullptr;
    const auto it = std::lower_bound(gKept.rows.begin(), gKept.rows.end(), id,
                                     [](const WrittenRow& w, qint64 i) { return w.id < i; });
    return it != gKept.rows.end() && it->id == id ? &*it : nullptr;
}
