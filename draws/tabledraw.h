#pragma once
// The operator's draw actions on one table of a competition: launching the draw of
// round 1 (with the left-out warning of table B and the redraw question), and the
// cancel of a drawn round 1. Questions are the window's: the functions return the
// question to ask, and are called again with its answer. Each action that writes
// runs in one transaction.
#include "core/codes.h"
#include "draws/firstround.h"

class CompetitionState;

#include <QString>

// Teams entitled to table B but left out of it (negative complement).
int CountLeftOutOfTableB(int competition);
// True when a match of the table holds a result (both scores set; waiting places,
// which hold -9 for a team still to come, are no results).
bool TableHasResults(int competition, Table table);
// True when the table holds any match row.
bool TableHasRows(int competition, Table table);
// True when round 1 of the table is drawn.
bool FirstRoundDrawn(int competition, Table table);

struct LaunchRequest {
    int competition = 0;
    Table table = Table::A;
    bool cadrage = false;
    bool leftOutAccepted = false;   // "Oui" to the warning about the teams left out of table B
    bool redrawAccepted = false;    // "Oui" to the redraw question
};

enum class LaunchStep {
    AskLeftOut,     // ask the left-out warning (leftOut teams), then call again
    HasResults,     // refused: the table has results
    AskRedraw,      // ask the redraw question, then call again
    Drawn,          // round 1 drawn
    TooFewTeams,    // 0 or 1 team: nothing drawn
    AlreadyDrawn,   // round 1 found drawn by the draw itself (messages 114, name, 115)
};

struct LaunchOutcome {
    LaunchStep step = LaunchStep::TooFewTeams;
    int leftOut = 0;
    int teams = 0;
    int waitingPlaces = 0;   // table B: byes turned into places waiting for a table-A loser
    std::vector<FirstRoundRow> rows;
};

// The texts of the two questions and of the refusal.
QString LeftOutWarningText(int leftOut);
QString RedrawQuestionText();
QString DrawRefusedText();
QString AlreadyDrawnText(Table table);

// Guards, then (redraw confirmed) clears the table's rows, structure, template, round
// count and current round, draws round 1 and, for table B, turns its byes into
// waiting places while early table-A matches are unplayed: all in one transaction.
LaunchOutcome LaunchDraw(CompetitionState& state, const LaunchRequest& request);

enum class CancelStep { NotDrawn, HasResults, Cancelled };
QString CancelRefusedText();
// Cancels round 1 of the table while it has no result: removes its match rows, round
// structure and template, and sets its round count and current round back to 0.
// Both actions keep state in step when it holds the competition.
CancelStep CancelFirstRound(CompetitionState& state, int competition, Table table);

// What the draw window shows of a competition.
struct DrawWindowFacts {
    bool found = false;
    QString date;        // formatted with message 117
    QString discipline;  // type without its code and " - "
    QString category;    // with " A" or " AB"
    QString place;
    int tables = 1;
    int teams = 0;       // evolution rows
    int teamsA = 0;      // principal = 1
    int teamsB = 0;      // complement = 1
    bool drawnA = false;
    bool drawnB = false;
};
DrawWindowFacts ReadDrawWindowFacts(int competition);
