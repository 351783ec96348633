#include "honours/honourswindows.h"
#include "platform/placeholderwindow.h"

void RegisterHonoursWindows()
{
    for (const char* name : {"palmares", "Resusoc"})
        registerWindow(name, [n = QString(name)] { return new PlaceholderWindow(n); });
}
