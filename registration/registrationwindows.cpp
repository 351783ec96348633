#include "registration/registrationwindows.h"
#include "registration/clublistwindow.h"
#include "registration/playerlistwindow.h"
#include "registration/playerregistrationwindow.h"
#include "registration/teamlistwindow.h"
#include "registration/teamregistrationwindow.h"

void RegisterRegistrationWindows()
{
    registerWindow(QStringLiteral("Eequipes"), [] { return TeamRegistrationWindow::create(); });
    registerWindow(QStringLiteral("Listesoc"), [] { return new ClubListWindow(); });
    registerWindow(QStringLiteral("Ejoueurs"), [] { return new PlayerRegistrationWindow(); });
    registerWindow(QStringLiteral("listeq"), [] { return new TeamListWindow(); });
    registerWindow(QStringLiteral("listjo"), [] { return new PlayerListWindow(); });
}
