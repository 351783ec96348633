/*
 * Finds the open result entry window by its window id and reports its competition, or the current
 * competition when it is closed.
 */
#include "results/gridwindowparts.h"
#include "core/windowids.h"
#include "core/competitionstate.h"

#include "platform/windows.h"
#include "results/resultentrywindow.h"

ResultEntryWindow* OpenResultEntry()
{
    return qobject_cast<ResultEntryWindow*>(findWindow(WindowId::ResultEntry));
}

int ResultEntryCompetition()
{
    if (ResultEntryWindow* e = OpenResultEntry())
        return e->competition();
    return CompetitionState::instance().competition();
}
