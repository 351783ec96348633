#pragma once
// Moving between the work windows: each command closes a fixed set of the other
// work windows, then shows its own. Windows are reached by name through the
// window registry (platform/windows.h), so this file knows no window class.
#include <QString>
#include <QStringList>

// The work windows that the commands close, in the order they close them.
const QStringList& NavigationWorkWindows();

void ShowCompetitionRecord();
// Loads the clubs list, shows the team registration, then the clubs list beside it;
// the registration window is left the active one.
void ShowTeamRegistration();
// The pre-registration window stays open through the other commands; opened again
// by this one, it starts a new entry (the window says what it keeps).
void OpenPlayerPreRegistration();
void ShowDrawWindow();
// A result entry that cannot open now (no competition yet) is passed over quietly;
// a database error of any step is reported after the remaining steps ran.
void ShowResultEntry();
void ShowAboutBox();
// Closes the clock window when it is loaded, otherwise opens it at the top right
// corner of the screen.
void ToggleClockWindow();

// Another competition was made the current one in the result entry or the draw
// window: the windows that hang on the former one close (the honours list, the
// table-B participation window, the team picker and the team or club chooser), so
// that the next command opens them on the competition now chosen.
void CloseWindowsOfFormerCompetition();

// Closes every window that works on a competition (the navigation's set and the
// lists and boxes that hang on one competition) and forgets the current
// competition. Used once the competitions are gone (database reset) or the
// current one was deleted. The clock, the about box and the windows of the
// pre-registered players stay open; `keep` names one more window to leave open
// (the caller's own window, for instance).
void CloseWorkWindowsAndClearCompetition(const QString& keep = QString());
