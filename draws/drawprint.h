#pragma once
// The draw printout: the matches of one round of table A or B, one line per match,
// the two team numbers in large bold type each followed by its club, the second team
// from the middle of the sheet, a bye shown by the bye text.
#include "core/codes.h"
#include "draws/printframe.h"

#include <QString>
#include <vector>

class Page;

// True when value is 2 raised to a whole power of 0 or more (1, 2, 4, 8...).
bool IsPowerOfTwo(double value);

struct DrawPrintMatch {
    int team1 = 0;
    int team2 = 0;          // 0: a bye
    QString club1, club2;   // the club of each team's first player; empty when it has none
};

struct DrawPrintRound {
    Table table = Table::A;
    int round = 1;
    int rowCount = 0;        // every match row of the round, waiting places included
    int teamCount = 0;       // the teams drawn into its rows: no bye, no waiting place
    int structureTeams = -1; // teams entering the round in the round structure; -1 when none
    std::vector<DrawPrintMatch> matches;   // in the order written; waiting places left out
};

// The round's matches with the clubs of their teams (one query), its row count and
// the round structure's team count.
DrawPrintRound ReadDrawPrintRound(int competition, Table table, int round);

// The rounds of the table that hold match rows, lowest first: the rounds a draw can
// be printed of.
std::vector<int> DrawnRounds(int competition, Table table);

// The title printed above the match lines; the empty text when the round has no row.
// Rounds 1 and 2 are titled with the teams really drawn into them.
QString DrawRoundTitle(const DrawPrintRound& round);
// The name of the printed document (and of its PDF): what it is, of which table and round.
QString DrawDocumentName(int competition, Table table, int round);
// A team number right-aligned in three characters; a longer number is shown whole.
QString DrawNumberText(int team);

// Prints the round on the page, then ends the document and sets the page back to
// portrait.
void PrintDraw(Page& page, const DrawPrintRound& round, const drawprint::CompetitionPrintHeader& header);

enum class DrawPrintOutcome { Printed, Cancelled };
// Opens the printer with its dialog and prints the round of the competition the state
// holds with the number of copies chosen there. Cancel in the dialog prints nothing.
DrawPrintOutcome PrintDraw(const CompetitionState& competition, Table table, int round);
