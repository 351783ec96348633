/*
 * Registers the factories of the four result windows under their window ids; the result entry is
 * built through create(), which returns nullptr when there is no competition.
 */
#include "results/resultswindows.h"
#include "core/windowids.h"
#include "results/missingresultswindow.h"
#include "results/recordedresultswindow.h"
#include "results/resultentrywindow.h"
#include "results/teampickerwindow.h"

void RegisterResultWindows()
{
    registerWindow(WindowId::ResultEntry, [] { return ResultEntryWindow::create(); });
    registerWindow(WindowId::MissingResults, [] { return new MissingResultsWindow(); });
    registerWindow(WindowId::RecordedResults, [] { return new RecordedResultsWindow(); });
    registerWindow(WindowId::TeamPicker, [] { return new TeamPickerWindow(); });
}
