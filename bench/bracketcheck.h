#pragma once
// Checks of a competition's database rows with plain SQL, independent of the
// program's own logic: what must hold at any moment (also right after a crash),
// and what must hold once a competition has been played to its end.
#include "core/codes.h"

#include <QString>
#include <QStringList>
#include <vector>

// The final of one table as its stored figures tell it.
struct TableFinal {
    Table table = Table::A;
    int round = 0;           // the final's round (round count - 1)
    int match = 0;           // its rencontre
    int winner = 0;          // 0 while the final is not played
    int finalist = 0;
    bool played = false;
};

// The database file is sound: PRAGMA integrity_check says ok.
QStringList CheckDatabaseIntegrity();

// What every committed state of a competition satisfies when each operation is
// whole or absent: every team has all its player rows and its one evolution row,
// and no evolution row lacks its team; a table's round structure, template and
// round count agree; a drawn round 1 holds every team of its table; no played
// match (or bye) of a round before the final lacks its winner in the next match;
// every team's evolution agrees with the rounds of its matches; no team stands
// twice in one round of a table. Returns one line per problem found.
QStringList CheckCompetitionWhole(int competition);

// Integrity plus CheckCompetitionWhole for every competition of the file.
QStringList CheckCrashInvariants();

// The final of the table, read from the rows (played false while it is not).
TableFinal ReadTableFinal(int competition, Table table);

// True when every table of the competition has its final played and no match is
// left to play or waiting for a team.
bool CompetitionFinished(int competition);

// A finished bracket: CheckCompetitionWhole, and for each table of the
// competition its final is played and decided by its figures; no pending or
// waiting match is left; every team of a table but its winner lost exactly one
// match, the winner none; table-A losers outside table B hold -1 or 0.
QStringList CheckFinishedCompetition(int competition);
