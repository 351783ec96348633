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

// Counted results of a round of a table: both scores above 0 and two real teams.
// Only tells 0, 1 or "2 or more" apart (returns at most 2).
int CountFinishedMatches(int competition, Table table, int round);

// True when a table-B match, in any round, holds a result (waiting places aside).
bool TableBBegun(int competition);
// True when the team stands in a round-1 match of table B.
bool StandsInTableBRoundOne(int competition, int team);

// True when SendLoserToTableB would ask the operator about this loser now:
// table B drawn, not begun, and the loser not standing in its round 1. Reads only.
bool TableBQuestionApplies(int competition, int loser);
// True when processing this table-A result would reach the loser step with the
// question to ask (not a correction, not the final). Reads only.
bool ResultNeedsTableBQuestion(int competition, int round, Table table, int loser, int correction);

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
