#pragma once
// Licence look-up of the team registration window: refuses a licence that another
// player of the competition (or another row of the team being typed) holds, fills
// the names of known players and derives the team's club.
#include "registration/teams.h"

struct LicenceLookUp {
    int competition = 0;
    int team = 0;                   // the number in the team-number box
    int slot = 0;                   // the row whose licence was validated
    QVector<TeamPlayer> players;    // the rows' boxes as they stand
    QString club;                   // the club box as it stands
    bool mixedTeamsAllowed = false;
};

enum class LicenceLookUpStatus {
    Ignored,      // empty licence: nothing changes
    OwnRow,       // the stored licence of this very player and slot: nothing changes
    Duplicate,    // refused: show the message, clear as told
    Filled,       // the rows and the club as they now read
};

struct LicenceLookUpResult {
    LicenceLookUpStatus status = LicenceLookUpStatus::Ignored;
    DuplicateLicence duplicate;     // Duplicate
    bool clearWholeRow = false;     // Duplicate: the typed row is that same player: empty it all
    QVector<TeamPlayer> players;    // Filled: the rows with the known players' names
    QString club;                   // Filled: the club box
    bool askMixed = false;          // Filled: the club is mixed and not allowed yet: ask the operator
};

// Runs the look-up of one validated licence; reads the database, writes nothing.
LicenceLookUpResult LookUpTeamLicences(const LicenceLookUp& in);
