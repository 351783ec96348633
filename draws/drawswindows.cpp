#include "draws/drawswindows.h"
#include "draws/drawwindow.h"
#include "draws/participationwindow.h"
#include "platform/windows.h"

void RegisterDrawWindows()
{
    registerWindow(QStringLiteral("Tirages"), [] { return CreateDrawWindow(); });
    registerWindow(QStringLiteral("TableauB"), [] { return CreateParticipationWindow(); });
}
