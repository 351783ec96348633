/*
 * Ties the ids of the draw window, the table-B participation window and the draw print box each to
 * the function that creates that window.
 */
#include "draws/drawswindows.h"
#include "core/windowids.h"
#include "draws/drawwindow.h"
#include "draws/participationwindow.h"
#include "draws/printboxwindow.h"
#include "platform/windows.h"

void RegisterDrawWindows()
{
    registerWindow(WindowId::Draw, [] { return CreateDrawWindow(); });
    registerWindow(WindowId::TableBParticipation, [] { return CreateParticipationWindow(); });
    registerWindow(WindowId::DrawPrintBox, [] { return CreateDrawPrintBox(); });
}
