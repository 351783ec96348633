#include "core/navigation.h"
#include "core/windowids.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/twips.h"
#include "platform/windows.h"

#include <QSet>
#include <QWidget>
#include <exception>

namespace {

const QString kAboutBox = WindowId::About;

// Closes the windows named in `column`, in the order of the navigation's set.
void closeColumn(const QSet<QString>& column)
{
    for (const QString& name : NavigationWorkWindows())
        if (column.contains(name))
            closeWindow(name);
}

// The navigation's set without the given windows.
QSet<QString> allBut(std::initializer_list<QString> spared)
{
    QSet<QString> s(NavigationWorkWindows().begin(), NavigationWorkWindows().end());
    for (const QString& name : spared)
        s.remove(name);
    return s;
}

void hideAboutBox()
{
    if (QWidget* w = findWindow(kAboutBox); w && w->isVisible())
        w->hide();
}

} // namespace

const QStringList& NavigationWorkWindows()
{
    static const QStringList w = {
        WindowId::CompetitionRecord, WindowId::TeamRegistration, WindowId::ResultEntry,
        WindowId::TeamPicker, WindowId::ClubList, WindowId::MissingResults,
        WindowId::Honours, WindowId::Draw, WindowId::RecordedResults,
        WindowId::SheetChooser,
    };
    return w;
}

void ShowCompetitionRecord()
{
    hideAboutBox();
    closeColumn(allBut({WindowId::CompetitionRecord, WindowId::SheetChooser}));
    showWindow(WindowId::CompetitionRecord);
}

void ShowTeamRegistration()
{
    hideAboutBox();
    closeColumn(allBut({WindowId::TeamRegistration, WindowId::ClubList}));
    const QString clubs = WindowId::ClubList;
    const QString teams = WindowId::TeamRegistration;
    const bool clubsWereOpen = findWindow(clubs) != nullptr;
    loadWindow(clubs);
    showWindow(teams);
    // The registration window may refuse to open, or close itself at once, when
    // there is no competition to register teams for; the clubs list stands beside
    // it and is not left behind alone.
    if (QWidget* registration = findWindow(teams)) {
        // The list stands beside the window the teams are typed in, shown without taking
        // the activation from it (the registration window places it beside itself once
        // active): the cursor waits in its first licence box.
        if (QWidget* list = loadWindow(clubs)) {
            list->show();
            list->raise();
        }
        if (registration->isVisible())
            registration->activateWindow();
    } else if (!clubsWereOpen)
        closeWindow(clubs);
}

void OpenPlayerPreRegistration()
{
    hideAboutBox();
    closeColumn(allBut({}));
    openWindow(WindowId::PlayerRegistration);
}

void ShowDrawWindow()
{
    hideAboutBox();
    closeColumn(allBut({WindowId::Draw}));
    showWindow(WindowId::Draw);
}

void ShowResultEntry()
{
    // Every step runs even when an earlier one failed; the result entry that
    // does not open (nullptr) is no failure to report. A database error is
    // passed on once all steps have run.
    std::exception_ptr firstError;
    auto step = [&](auto&& f) {
        try {
            f();
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    };
    step([] { hideAboutBox(); });
    const QSet<QString> column = allBut({WindowId::ResultEntry});
    for (const QString& name : NavigationWorkWindows())
        if (column.contains(name))
            step([&name] { closeWindow(name); });
    step([] { showWindow(WindowId::ResultEntry); });
    if (firstError)
        std::rethrow_exception(firstError);
}

void ShowAboutBox()
{
    closeColumn(allBut({WindowId::SheetChooser}));
    showWindow(kAboutBox);
}

void ToggleClockWindow()
{
    const QString name = WindowId::Clock;
    if (findWindow(name)) {
        closeWindow(name);
        return;
    }
    QWidget* w = loadWindow(name);
    if (!w)
        return;
    // Top right corner of the screen, by the window's outer width. The frame is
    // known for sure once the window is on the screen: placed again then.
    auto place = [w] {
        const int width = pixelsToTwips(w->frameGeometry().width());
        w->move(twipsToPixels(screenWidthTwips() - width), 0);
    };
    place();
    if (showWindow(name) == w)
        place();
}

void CloseWindowsOfFormerCompetition()
{
    for (QLatin1StringView name : {WindowId::SheetChooser, WindowId::Honours, WindowId::TeamPicker,
                                   WindowId::TableBParticipation})
        closeWindow(name);
}

void CloseWorkWindowsAndClearCompetition(const QString& keep)
{
    QStringList names = NavigationWorkWindows();
    // Lists and boxes that show one competition's rows.
    names << WindowId::CompetitionList << WindowId::TeamList << WindowId::TableBParticipation
          << WindowId::DrawPrintBox;
    for (const QString& name : names)
        if (name != keep)
            closeWindow(name);
    CompetitionState::instance().clear();
}
