#pragma once
// The operator's actions, each one call of the logic that the windows call, with
// the bench's own plain types. Each action lives in a source file of its own
// folder's headers (their outcome types share names).
#include "core/codes.h"

#include <QString>
#include <QStringList>
#include <vector>

// Creates the competition through the competition record's save; returns its
// number (it becomes the current competition), 0 with *error on refusal.
int CreateBenchCompetition(int tables, QString* error);

// Registers one team of the competition's discipline (players from the
// discipline; club created first when missing, as the club check does).
// Returns false with *error when the save refused.
struct TeamEntry {
    int competition = 0;
    int team = 0;
    int players = 2;
    QString club;
    bool tableA = true;
    bool tableB = false;
};
bool EnsureBenchClub(const QString& club, QString* error);
bool RegisterBenchTeam(const TeamEntry& entry, QString* error);
int NextBenchTeamNumber(int competition);

// Draws round 1 of a table through the draw window's action. Returns false with
// *error when no draw took place.
bool DrawBenchTable(int competition, Table table, bool cadrage, QString* error);
bool BenchTableDrawn(int competition, Table table);
bool BenchTableBBegun(int competition);

// Switches a team left out of table B into it; false with *error when refused.
bool SwitchIntoTableB(int competition, int team, QString* error);

// One result typed by the operator: the loser's figure in the loser's box, the
// winner's 13 completed. The table-B question, when the save asks it, is answered
// by *answerYes (and *asked set). The counter of the table is recomputed as the
// window does after a save.
struct ResultEntry {
    int competition = 0;
    Table table = Table::A;
    int round = 0;
    int match = 0;
    int team1 = 0, team2 = 0;
    bool firstWins = true;
    int loserFigure = 0;      // 0..12, or -1, -2, -3
};
struct ResultDone {
    bool saved = false;
    int winner = 0, loser = 0;
    bool asked = false;       // the table-B question came up
    QString error;
};
ResultDone EnterBenchResult(const ResultEntry& entry, bool answerYes);

// The honours rows of one table as the honours window fills them; returns the
// number of rows and the team of the winner row (0 when none).
struct HonoursFill {
    int rows = 0;
    int winner = 0;
};
HonoursFill FillBenchHonours(int competition, Table table);
