#pragma once
// Process-wide state of the registration windows.
#include <QPointer>
#include <QString>
#include <QWidget>

// True once the operator has allowed mixed-club ("*Panachée") teams; withdrawn each
// time the team registration window loads or chooses another competition.
extern bool gMixedTeamsAllowed;

// The registration window (teams or players) that receives the club picked in the
// clubs list; it holds a line edit named "Société". Cleared by itself when that
// window is destroyed.
extern QPointer<QWidget> gRegistrationForm;

// The club text of a mixed-club team.
inline QString MixedClubText() { return QStringLiteral("*Panachée"); }
