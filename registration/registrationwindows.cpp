/*
 * Registers each registration window with a factory that builds it on demand, keyed by its
 * WindowId; the team registration window is the only one built through its create() function
 * rather than a plain new.
 */
#include "registration/registrationwindows.h"
#include "core/windowids.h"
#include "registration/clublistwindow.h"
#include "registration/playerlistwindow.h"
#include "registration/playerregistrationwindow.h"
#include "registration/teamlistwindow.h"
#include "registration/teamregistrationwindow.h"

void RegisterRegistrationWindows()
{
    registerWindow(WindowId::TeamRegistration, [] { return TeamRegistrationWindow::create(); });
    registerWindow(WindowId::ClubList, [] { return new ClubListWindow(); });
    registerWindow(WindowId::PlayerRegistration, [] { return new PlayerRegistrationWindow(); });
    registerWindow(WindowId::TeamList, [] { return new TeamListWindow(); });
    registerWindow(WindowId::PlayerList, [] { return new PlayerListWindow(); });
}
