#include "honours/honourswindows.h"
#include "core/competitionstate.h"
#include "core/windowids.h"
#include "honours/clubsheetwindow.h"
#include "honours/detailprint.h"
#include "honours/honourswindow.h"
#include "registration/teamlistwindow.h"

void RegisterHonoursWindows()
{
    registerWindow(WindowId::Honours, [] { return CreateHonoursWindow(); });
    registerWindow(WindowId::SheetChooser, [] { return CreateClubSheetWindow(); });
    // The print button of the teams list prints the list of all teams.
    setTeamListPrinter([] { PrintTeamList(CompetitionState::instance()); });
}
