#include "honours/honourswindows.h"
#include "honours/honourswindow.h"
#include "platform/placeholderwindow.h"

void RegisterHonoursWindows()
{
    registerWindow(QStringLiteral("palmares"), [] { return CreateHonoursWindow(); });
    registerWindow(QStringLiteral("Resusoc"), [] { return new PlaceholderWindow(QStringLiteral("Resusoc")); });
}
