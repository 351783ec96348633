#include "core/corewindows.h"
#include "core/windowids.h"

#include "core/aboutwindow.h"
#include "core/competitionlistwindow.h"
#include "core/competitionrecordwindow.h"
#include "platform/windows.h"

void RegisterCoreWindows()
{
    registerWindow(WindowId::CompetitionRecord, [] { return new CompetitionRecordWindow(); });
    registerWindow(WindowId::CompetitionList, [] { return new CompetitionListWindow(); });
    registerWindow(WindowId::About, [] { return new AboutWindow(); });
}
