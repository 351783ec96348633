#include "registration/registrationwindows.h"
#include "registration/clublistwindow.h"
#include "registration/teamregistrationwindow.h"
#include "platform/placeholderwindow.h"

void RegisterRegistrationWindows()
{
    registerWindow(QStringLiteral("Eequipes"), [] { return TeamRegistrationWindow::create(); });
    registerWindow(QStringLiteral("Listesoc"), [] { return new ClubListWindow(); });
    registerWindow(QStringLiteral("Ejoueurs"), [] { return new PlaceholderWindow(QStringLiteral("Ejoueurs")); });
}
