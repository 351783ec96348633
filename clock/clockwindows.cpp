#include "clock/clockwindows.h"
#include "platform/placeholderwindow.h"

void RegisterClockWindows()
{
    registerWindow("FrmHorloge", [] { return new PlaceholderWindow("FrmHorloge"); });
}
