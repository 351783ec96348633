#include "core/corewindows.h"

#include "core/aboutwindow.h"
#include "core/competitionlistwindow.h"
#include "core/competitionrecordwindow.h"
#include "platform/windows.h"

void RegisterCoreWindows()
{
    registerWindow(QStringLiteral("Econcours"), [] { return new CompetitionRecordWindow(); });
    registerWindow(QStringLiteral("Listco"), [] { return new CompetitionListWindow(); });
    registerWindow(QStringLiteral("Accueil"), [] { return new AboutWindow(); });
}
