#pragma once
// The knock-out progression that one stored result drives: the table's round
// structure and bracket template at its first result, the current round, the
// winner's advance through the template and the byes moved on (both in
// bracket/advance.h), the table-A loser sent towards table B, and the repair after
// a re-entered result.
//
// Everything here runs inside the caller's Transaction (each function opens one
// that joins it), reads what it depends on from the database and touches no
// widget. A question to the operator is never asked here: the caller passes the
// answer in, or gets TableBQuestionNeeded thrown before anything is kept.
#include "bracket/advance.h"
#include "platform/database.h"
#include "core/codes.h"

class CompetitionState;

#include <QString>
#include <exception>

// The operator's answer to the table-B question for this result.
enum class TableBAnswer { NotAsked, Yes, No };

// Thrown when the loser of a table-A result must be offered to table B and the
// caller has not asked yet. The caller rolls back, asks, and saves again.
class TableBQuestionNeeded : public std::exception {
public:
    const char* what() const noexcept override { return "table B question needed"; }
};

// The three lines of the table-B question.
QString TableBQuestionText();

// True when a table-B match, in any round, holds a result (waiting places aside).
bool TableBBegun(int competition);
// True when the team stands in a round-1 match of table B.
bool StandsInTableBRoundOne(int competition, int team);

// Table B as a table-A loser meets it: begun (a result, waiting places aside),
// drawn (a round-1 row), and the loser standing in its round 1.
struct TableBStanding {
    bool begun = false;
    bool drawn = false;
    bool loserInRoundOne = false;
    // SendLoserToTableB would ask the operator about the loser.
    bool questionApplies() const { return drawn && !begun && !loserInRoundOne; }
};
// Read in one statement.
TableBStanding ReadTableBStanding(int competition, int loser);

// True when SendLoserToTableB would ask the operator about this loser now:
// table B drawn, not begun, and the loser not standing in its round 1. Reads only.
bool TableBQuestionApplies(int competition, int loser);

// What the progression of one result decides from, read once (inside the save's
// transaction, before its first write): the competition's row, and for a table-A
// result that sends its loser on, table B as the loser meets it. The progression's
// own writes change none of it before it is used (a table-A result writes table A
// until its loser step).
struct ResultFacts {
    bool found = false;            // the competition has a row
    bool progressionRuns = false;  // zub
    int roundCount = 0;            // the table's nbtours_a / nbtours_b, 0 = not built
    int currentRound = 0;          // the table's tourpri / tourcom
    int loser = 0;
    bool tableBRead = false;       // tableB was read: a table-A result, not a correction, not the final
    TableBStanding tableB;
};
ResultFacts ReadResultFacts(int competition, Table table, int round, int loser, int correction);

// True when processing this table-A result would reach the loser step with the
// question to ask (not a correction, not the final). Reads only.
bool ResultNeedsTableBQuestion(int competition, int round, Table table, int loser, int correction);
// The same, from the facts read for the result.
bool ResultNeedsTableBQuestion(const ResultFacts& facts, Table table, int correction);

// Table A only. Not drawn: the loser becomes a table-B candidate (-1) unless it
// already takes part; drawn and not begun: Yes places it into round 1 (a free
// place or a new match), No makes it a candidate; begun: nothing changes.
void SendLoserToTableB(int competition, int loser, TableBAnswer answer);

// True when a table-B match of the team holds a result (waiting places aside).
bool PlayedInTableB(int competition, int team);
// True when re-entering a result with this loser changes the winner: the loser
// stands in a later round of the table (the previous winner went on).
bool CorrectionChangesWinner(int competition, Table table, int round, int loser);
// For a re-entered table-A result whose winner changes: the new winner (the old
// loser) when it has already played in table B, so that table B stays as it
// stands; 0 otherwise. Reads only.
int TableBKeptByCorrection(int competition, Table table, int round, int winner, int loser);

// The repair after a re-entered result whose winner changed. In table A, the old
// loser's table-B places and progress pass to the new loser unless it has already
// played there.
void CorrectEnteredResult(int competition, Table table, int round, int winner, int loser);

// Precondition: the match row already holds the new scores. Any competition: when
// state holds it, its round count and current round follow what is stored (and
// come back with a rollback).
void ProcessMatchResult(CompetitionState& state, int competition, int round, Table table, int match, int winner,
                        int loser, int correction, TableBAnswer answer = TableBAnswer::NotAsked);
// The same, from the facts read for the result before its first write.
void ProcessMatchResult(CompetitionState& state, int competition, int round, Table table, int match, int winner,
                        int loser, int correction, TableBAnswer answer, const ResultFacts& facts);
