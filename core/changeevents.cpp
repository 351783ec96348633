/*
 * Collects the writes announced during a transaction and emits them together on committed when it
 * commits, dropping them on rollback; with no transaction running, each write is emitted at once.
 */
#include "core/changeevents.h"

#include "platform/database.h"

#include <utility>

namespace {
// The writes announced so far by the running transaction.
struct Pending {
    quint64 transaction = 0;
    Changes changes;
};

Pending& pending()
{
    static Pending p;
    return p;
}
} // namespace

ChangeEvents& ChangeEvents::instance()
{
    static ChangeEvents events;
    return events;
}

void ChangeEvents::announce(const Change& change)
{
    if (!Transaction::active()) {
        emit instance().committed({change});
        return;
    }
    Pending& p = pending();
    // A different id means the list belongs to an earlier transaction: it is restarted, and the
    // commit and rollback callbacks are registered once for this one.
    if (p.transaction != Transaction::id()) {
        p = Pending{Transaction::id(), {}};
        Transaction::onCommit([] {
            const Changes changes = std::exchange(pending(), Pending{}).changes;
            emit instance().committed(changes);
        });
        Transaction::onRollback([] { pending() = Pending{}; });
    }
    // A write announced twice is kept once, at the place it was first announced.
    if (!p.changes.contains(change))
        p.changes.push_back(change);
}
