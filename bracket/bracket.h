#pragma once
// The round structure of a table (tnequipes) and the bracket template of its
// later rounds (tirages_zub).
//
// Every function here joins the caller's Transaction when one is running, and
// opens its own otherwise. Nothing here touches a widget or shows a box.
#include "core/codes.h"

#include <vector>

class CompetitionState;

// One row of a round structure: teams entering the round, how many play and how
// many have a bye. The last row of a structure (1 entering, 0 playing, 1 bye)
// stands for the winner.
struct RoundRow {
    int round = 0;
    int entering = 0;
    int playing = 0;
    int byes = 0;
    bool cadrage = false;   // round 2
    bool operator==(const RoundRow&) const = default;
};

// Teams of a count that play a cadrage round: 2 × (teams − p), p the largest power
// of two strictly below the count; a power of two gives itself, 1 (or less) gives 0.
int CountCadrageTeams(int teams);

// The structure that follows from round 1's figures: playing (even) teams play
// round 1 and byes teams pass it. Round 2 is the cadrage round, every later round
// halves the field, and the last row is the winner's.
std::vector<RoundRow> RoundStructureFromFirstRound(int playing, int byes);
// The structure of a table of n teams whose round 1 is drawn in full (n \ 2 matches,
// and a bye for an odd n).
std::vector<RoundRow> RoundStructureForTeams(int teams);

// The round-1 figures of a table as drawn: playing = 2 × the rows with two real
// teams, byes = the rows without a second team (bye, cadrage bye, waiting place).
// When round 1 holds no row, the figures of a full draw of the table's teams
// (table A: teams entered for it; table B: teams whose complement is 1).
struct FirstRoundFigures {
    int playing = 0;
    int byes = 0;
    bool drawn = false;     // read from round-1 rows
};
FirstRoundFigures ReadFirstRoundFigures(int competition, Table table);

// Computes the structure of the table and, when write is set, stores it: replaces
// the table's tnequipes rows and sets its round count (nbtours_a / nbtours_b) to the
// number of rows, in state too when it holds the competition (StoreRoundCount).
// Returns the rows computed; with write clear, nothing is stored.
std::vector<RoundRow> ComputeTableRounds(CompetitionState& state, int competition, Table table, bool write);
std::vector<RoundRow> ComputeMainTableRounds(CompetitionState& state, int competition, bool write);   // table A
std::vector<RoundRow> ComputeComplementaryTableRounds(CompetitionState& state, int competition,
                                                      bool write);                                   // table B

// The stored structure rows of a table, in round order.
std::vector<RoundRow> StoredTableRounds(int competition, Table table);
// The table's stored round count (nbtours_a / nbtours_b), 0 when not built.
int StoredRoundCount(int competition, Table table);

// One template row: match `match` of round `round` receives the winners of the
// previous round's matches side1 and side2 (0 = that side is a bye).
struct TemplateMatch {
    int round = 0;
    int match = 0;
    int side1 = 0;
    int side2 = 0;
};

enum class BracketStatus {
    Built,              // structure (when write) and template stored
    NoStructure,        // write clear and no stored structure to build on: nothing stored
    RoundDoesNotFit,    // the previous round's matches cannot all be placed: nothing stored
    AlreadyBuilt,       // template rows from startRound on are stored already: nothing stored
};

struct BracketResult {
    BracketStatus status = BracketStatus::NoStructure;
    int roundCount = 0;                 // structure rows (nbtours_a / nbtours_b)
    std::vector<TemplateMatch> matches; // the template rows built
    int failedRound = 0;                // RoundDoesNotFit: the round that could not be built
};

// Builds and stores the bracket template of the table from startRound to the final.
// With write set it first computes and stores the table's round structure (see
// ComputeTableRounds); with write clear it builds over the structure already stored.
// Template rows already stored are kept. Match numbers continue after the highest
// number of the rounds before startRound. The sources of a round are the previous
// round's matches (round-1 rows for round 2, template rows after it); a match that
// lacked a second team never faces a bye. Every slot is drawn among the slots that
// suit, so the build always ends; when the previous round does not fit the structure,
// nothing at all is stored and RoundDoesNotFit is returned. A template is built once:
// when rows of startRound or later are stored already (another program built it,
// read inside the write transaction), nothing is stored and AlreadyBuilt is returned.
BracketResult BuildBracketTemplate(CompetitionState& state, int competition, Table table, int startRound, bool write);
