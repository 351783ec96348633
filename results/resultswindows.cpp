#include "results/resultswindows.h"
#include "results/missingresultswindow.h"
#include "results/recordedresultswindow.h"
#include "results/resultentrywindow.h"
#include "results/teampickerwindow.h"

void RegisterResultWindows()
{
    registerWindow(QStringLiteral("EResultats"), [] { return ResultEntryWindow::create(); });
    registerWindow(QStringLiteral("manqres"), [] { return new MissingResultsWindow(); });
    registerWindow(QStringLiteral("valresu"), [] { return new RecordedResultsWindow(); });
    registerWindow(QStringLiteral("listequipe"), [] { return new TeamPickerWindow(); });
}
