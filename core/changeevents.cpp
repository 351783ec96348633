#include "core/changeevents.h"

#include "platform/database.h"

ChangeEvents& ChangeEvents::instance()
{
    static ChangeEvents events;
    return events;
}

void ChangeEvents::announce(const Change& change)
{
    Transaction::onCommit([change] { emit instance().changed(change); });
}
