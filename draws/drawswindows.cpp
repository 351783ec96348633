#include "draws/drawswindows.h"
#include "draws/drawwindow.h"
#include "draws/participationwindow.h"
#include "draws/printboxwindow.h"
#include "platform/windows.h"

void RegisterDrawWindows()
{
    registerWindow(QStringLiteral("Tirages"), [] { return CreateDrawWindow(); });
    registerWindow(QStringLiteral("TableauB"), [] { return CreateParticipationWindow(); });
    registerWindow(QStringLiteral("I_tirage"), [] { return CreateDrawPrintBox(); });
}
