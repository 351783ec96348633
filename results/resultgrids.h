#pragma once
// The lines of the result entry's side windows, read from the database: the
// matches still to play of a table (missing results), the matches already decided
// of a table (recorded results) and the teams of a competition (team picker).
//
// No widget here: the windows turn these lines into grid rows.
#include "core/codes.h"
#include "results/matchentry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The colour of a cell of a recorded-results line, named; the windows paint it
// (results/gridcolours.h). Grid: the grid's own background.
enum class CellColour { Grid, Winner, Loser, Waiting };

// The text of a team still to come in a recorded-results line.
inline const QString kWaitingText = QStringLiteral("attente");

// A round as the grids show it: "C" for the cadrage round (2), the round minus 1
// above it, 1 for round 1.
QString RoundLabel(int round);

// The text padded with blanks, or cut, to exactly width characters.
QString PadOrCut(const QString& text, int width);

// ---- Missing results -------------------------------------------------------

struct MissingLine {
    int round = 0;
    int match = 0;
    int team1 = 0;
    int team2 = 0;
    bool called = false;   // lancee
};

// The matches of a table that still wait for their result (score_1 empty, two
// real teams): the matches not called yet first, then by round, then by team 1.
std::vector<MissingLine> MissingResultLines(int competition, Table table);

// The grid's format string: "Tour", message 24 and 25 on 10 characters, two
// score columns of four blanks.
QString MissingResultsFormat();

// Calls a match, or undoes the call: inverts lancee of the table's matches of
// these two teams, announced when any changed (ChangeEvents). Returns the number of
// rows changed.
int ToggleMatchCalled(int competition, Table table, int team1, int team2);

// ---- Recorded results ------------------------------------------------------

struct RecordedResultLine {
    int round = 0;
    int match = 0;
    int team1 = 0;
    int team2 = 0;
    QVariant score1;
    QVariant score2;
    bool typed = false;
    QStringList texts;          // the five cells
    CellColour colours[5] = {}; // Grid = the grid's own background
    // A line the entry boxes can take (neither a bye nor a place still waiting).
    bool loadable() const { return team1 > 0 && team2 > 0; }
};

// The matches of a table that hold a result or are byes: newest round first,
// then by team 1; the texts and colours of each line built.
std::vector<RecordedResultLine> RecordedResultLines(int competition, Table table);

QString RecordedResultsFormat();
// The texts and colours of a line whose round, teams and scores are set.
void BuildRecordedResultLine(RecordedResultLine& line);


// ---- Team picker -----------------------------------------------------------

struct PickerLine {
    int team = 0;
    QString name;   // the first player's name and first name
    QString club;
};

// One line per team of the competition (its first player), by team number.
std::vector<PickerLine> TeamPickerLines(int competition);

QString TeamPickerFormat();

// The team's match of the current round: table A (as team 1, then as team 2),
// then table B. roundA / roundB are the tables' current rounds. A place still
// waiting for its second team is no match to show.
std::optional<MatchRow> FindCurrentRoundMatch(int competition, int team, int roundA, int roundB);
// The match a team picked in the team picker brings into the entry boxes: its
// match still to play, in whichever round; failing that, its match of the current
// round (a bye, or the match it played there); failing that, the last match it
// played, the one typing its number shows (a team knocked out in an earlier round).
std::optional<MatchRow> FindPickedTeamMatch(int competition, int team, int roundA, int roundB);

// ---- Pointer to column -----------------------------------------------------

// The column under a horizontal position, measured from the grid's left edge by
// the column widths (any unit, the same for both). A position exactly on an edge
// counts to the column on its right, or with edgeToLeft to the one on its left.
// widths.size() when the position lies right of every column.
int ColumnUnderPointer(const QList<int>& widths, int x, bool edgeToLeft = false);
