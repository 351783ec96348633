/*
 * Holds one shared emitter; announceSaved hands the resultSaved signal to Transaction::onCommit,
 * so listeners hear only committed writes.
 */
#include "core/resultevents.h"

#include "platform/database.h"

ResultEvents& ResultEvents::instance()
{
    static ResultEvents events;
    return events;
}

void ResultEvents::announceSaved(int competition, Table table, int round, int match)
{
    Transaction::onCommit([=] { emit instance().resultSaved(competition, table, round, match); });
}
