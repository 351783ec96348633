#include "clock/clockwindows.h"
#include "clock/clockwindow.h"

void RegisterClockWindows()
{
    registerWindow("FrmHorloge", [] { return new FrmHorloge; });
}
