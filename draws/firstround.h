#pragma once
// The random draw of round 1 of one table: random placement, optional cadrage,
// random pairing, one club-separation pass, byes; one scores row per match or bye.
#include "core/codes.h"

#include <QString>
#include <vector>

class CompetitionState;

// A whole number in [low, high], uniform, from the program's one generator. A negative
// high gives the range 0 to 9; a low above high becomes 0.
int RandomBetween(int low, int high);

// A team to draw: its number and its club (the club of its first player).
struct DrawTeam {
    int team = 0;
    QString club;
};

// One pair of the pairing: indexes into the team list; -1 = no team (the odd team's
// pair holds its team on side 1 and nothing on side 2).
struct DrawPair {
    int side1 = -1;
    int side2 = -1;
};

// Teams that play round 1 out of n: with the cadrage asked for and n not a power of
// two, 2 × (n − P) for P the largest power of two below n; otherwise n.
int FirstRoundPlayers(int teams, bool cadrage);

// True when the two clubs count as one club for the separation: equal once case and
// accents are folded, and not the mixed-club "*Panachée".
bool SameClub(const QString& a, const QString& b);

// One pass of club separation over the pairs, side 1 then side 2, pairs in order:
// a pair of one club exchanges the team of that side with the first other pair whose
// two teams are both of other clubs. In the side-1 pass the odd team's pair (last,
// side 2 empty) is a candidate too, so the exchange gives the bye to the moved team.
void SeparateClubs(std::vector<DrawPair>& pairs, const std::vector<DrawTeam>& teams);

// One row of round 1 as written to scores.
struct FirstRoundRow {
    int match = 0;      // rencontre, 1 upward without a gap
    int team1 = 0;
    int team2 = 0;      // 0 = bye
    bool cadrageBye = false;   // a team that passes a round-1 cadrage without playing: score_1 = 0
};

// Draws the rows of round 1 for these teams (in the order read): the matches, then the
// odd team's bye, then one cadrage-bye row per team that does not play, in slot order.
std::vector<FirstRoundRow> DrawFirstRoundRows(const std::vector<DrawTeam>& teams, bool cadrage);

// The teams of a table that the draw takes, ordered by number: table A the teams
// entered for it (principal ≥ 1), table B those taking part (complement ≥ 1); each
// with the club of its own first player.
std::vector<DrawTeam> ReadTableTeams(int competition, Table table);

enum class FirstRoundStatus {
    Drawn,          // rows written, current round of the table set to 1
    AlreadyDrawn,   // round 1 holds rows: nothing written (messages 114, table name, 115)
    TooFewTeams,    // 0 or 1 team: nothing written
};

struct FirstRoundResult {
    FirstRoundStatus status = FirstRoundStatus::TooFewTeams;
    int teams = 0;
    std::vector<FirstRoundRow> rows;
};

// Draws and writes round 1 of the table, in one transaction (joining the caller's):
// the scores rows, tourpri / tourcom = 1 and, when state holds the competition, its
// current round of the table = 1 (put back on rollback). Only a real draw sets the
// current round.
FirstRoundResult DrawFirstRound(CompetitionState& state, int competition, Table table, bool cadrage);
