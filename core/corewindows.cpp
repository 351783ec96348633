#include "core/corewindows.h"
#include "core/windowids.h"

#include "core/aboutwindow.h"
#include "core/competitionlistwindow.h"
#include "core/competitionrecordwindow.h"
#include "core/windowplacement.h"
#include "platform/windows.h"

void RegisterCoreWindows()
{
    registerWindow(WindowId::CompetitionRecord, [] { return new CompetitionRecordWindow(); });
    registerWindow(WindowId::CompetitionList, [] { return new CompetitionListWindow(); });
    registerWindow(WindowId::About, [] { return new AboutWindow(); });
    // Every window shown stays off the main window's toolbar and on the screen;
    // the clock keeps its corner of the screen.
    setWindowPlacer([](QWidget* w) {
        if (w->objectName() != WindowId::Clock && w->objectName() != WindowId::Main)
            KeepWindowPlaced(w);
    });
}
