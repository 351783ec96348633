#include "results/resultswindows.h"
#include "platform/placeholderwindow.h"

void RegisterResultWindows()
{
    for (const char* name : {"EResultats", "listequipe", "manqres", "valresu"})
        registerWindow(name, [n = QString(name)] { return new PlaceholderWindow(n); });
}
