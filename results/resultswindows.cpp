#include "results/resultswindows.h"
#include "platform/placeholderwindow.h"
#include "results/resultentrywindow.h"

void RegisterResultWindows()
{
    registerWindow(QStringLiteral("EResultats"), [] { return ResultEntryWindow::create(); });
    for (const char* name : {"listequipe", "manqres", "valresu"})
        registerWindow(name, [n = QString(name)] { return new PlaceholderWindow(n); });
}
