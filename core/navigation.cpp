#include "core/navigation.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/twips.h"
#include "platform/windows.h"

#include <QSet>
#include <QWidget>
#include <exception>

namespace {

const QString kAboutBox = QStringLiteral("Accueil");

// Closes the windows named in `column`, in the order of the navigation's set.
void closeColumn(const QSet<QString>& column)
{
    for (const QString& name : NavigationWorkWindows())
        if (column.contains(name))
            closeWindow(name);
}

// The navigation's set without the given windows.
QSet<QString> allBut(std::initializer_list<const char*> spared)
{
    QSet<QString> s(NavigationWorkWindows().begin(), NavigationWorkWindows().end());
    for (const char* name : spared)
        s.remove(QString::fromLatin1(name));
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
        QStringLiteral("Econcours"), QStringLiteral("Eequipes"), QStringLiteral("EResultats"),
        QStringLiteral("listequipe"), QStringLiteral("Listesoc"), QStringLiteral("manqres"),
        QStringLiteral("palmares"), QStringLiteral("Tirages"), QStringLiteral("valresu"),
        QStringLiteral("Resusoc"),
    };
    return w;
}

void ShowCompetitionRecord()
{
    hideAboutBox();
    closeColumn(allBut({"Econcours", "Resusoc"}));
    showWindow(QStringLiteral("Econcours"));
}

void ShowTeamRegistration()
{
    hideAboutBox();
    closeColumn(allBut({"Eequipes", "Listesoc"}));
    const QString clubs = QStringLiteral("Listesoc");
    const QString teams = QStringLiteral("Eequipes");
    const bool clubsWereOpen = findWindow(clubs) != nullptr;
    loadWindow(clubs);
    showWindow(teams);
    // The registration window may refuse to open, or close itself at once, when
    // there is no competition to register teams for; the clubs list stands beside
    // it and is not left behind alone.
    if (findWindow(teams))
        showWindow(clubs);
    else if (!clubsWereOpen)
        closeWindow(clubs);
}

void OpenPlayerPreRegistration()
{
    hideAboutBox();
    closeColumn(allBut({}));
    showWindow(QStringLiteral("Ejoueurs"));
}

void ShowDrawWindow()
{
    hideAboutBox();
    closeColumn(allBut({"Tirages"}));
    showWindow(QStringLiteral("Tirages"));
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
    const QSet<QString> column = allBut({"EResultats"});
    for (const QString& name : NavigationWorkWindows())
        if (column.contains(name))
            step([&name] { closeWindow(name); });
    step([] { showWindow(QStringLiteral("EResultats")); });
    if (firstError)
        std::rethrow_exception(firstError);
}

void ShowAboutBox()
{
    closeColumn(allBut({"Resusoc"}));
    showWindow(kAboutBox);
}

void ToggleClockWindow()
{
    const QString name = QStringLiteral("FrmHorloge");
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

void CloseWorkWindowsAndClearCompetition(const QString& keep)
{
    QStringList names = NavigationWorkWindows();
    // Lists and boxes that show one competition's rows.
    names << QStringLiteral("Listco") << QStringLiteral("listeq") << QStringLiteral("TableauB")
          << QStringLiteral("I_tirage");
    for (const QString& name : names)
        if (name != keep)
            closeWindow(name);
    CompetitionState::instance().clear();
}
