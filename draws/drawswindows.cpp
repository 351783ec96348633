#include "draws/drawswindows.h"
#include "platform/placeholderwindow.h"

void RegisterDrawWindows()
{
    for (const char* name : {"Tirages", "TableauB"})
        registerWindow(name, [n = QString(name)] { return new PlaceholderWindow(n); });
}
