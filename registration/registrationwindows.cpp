#include "registration/registrationwindows.h"
#include "platform/placeholderwindow.h"

void RegisterRegistrationWindows()
{
    for (const char* name : {"Eequipes", "Listesoc", "Ejoueurs"})
        registerWindow(name, [n = QString(name)] { return new PlaceholderWindow(n); });
}
