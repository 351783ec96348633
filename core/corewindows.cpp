#include "core/corewindows.h"
#include "platform/placeholderwindow.h"

void RegisterCoreWindows()
{
    for (const char* name : {"Econcours", "Listco", "Accueil"})
        registerWindow(name, [n = QString(name)] { return new PlaceholderWindow(n); });
}
