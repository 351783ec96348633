/*
 * Registers a factory that makes a new FrmHorloge for the clock window id.
 */
#include "clock/clockwindows.h"
#include "core/windowids.h"
#include "clock/clockwindow.h"

void RegisterClockWindows()
{
    registerWindow(WindowId::Clock, [] { return new FrmHorloge; });
}
