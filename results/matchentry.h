#pragma once
// Finding a team's match and storing a typed or double-clicked result.
//
// No widget here: the result entry window reads its boxes, calls these functions
// and shows what they return.
#include "core/codes.h"
#include "results/progression.h"

#include <QString>
#include <QVariant>
#include <optional>

// One stored match.
struct MatchRow {
    Table table = Table::A;
    int round = 0;
    int match = 0;      // rencontre
    int team1 = 0;      // Equipe_1
    int team2 = 0;      // Equipe_2
    QVariant score1;    // Null = not played
    QVariant score2;
    bool typed = false; // score_reel
    qint64 rowid = 0;   // the row it was read from
    bool hasResult() const { return !score1.isNull() && !score2.isNull(); }
    // Two real teams: neither a bye nor a place still waiting for its team.
    bool isRealMatch() const { return team1 > 0 && team2 > 0; }
};

// The match row of a table by its number.
std::optional<MatchRow> ReadMatch(int competition, Table table, int match);

// The team's match still to be played between two real teams, in whichever round
// (table A first).
std::optional<MatchRow> FindPendingTeamMatch(int competition, int team);
// The team's match to be played (two real teams, no score), or failing that its
// latest scored match (table B first, then the highest round).
std::optional<MatchRow> FindTeamMatch(int competition, int team);
// The team's latest scored match between two real teams (table B first, then the
// highest round): what FindTeamMatch gives once nothing is left to play.
std::optional<MatchRow> FindLastPlayedMatch(int competition, int team);

// The code of a special-result word (messages 43, 44, 45 give -1, -2, -3, letter
// case ignored), or 0 when the text is none of them.
int SpecialResultCode(const QString& text);

// What a score box holds when Enter is pressed in it.
enum class FigureKind {
    NotANumber,     // empty or not a number
    Invalid,        // a number that no result can hold (fraction, other negative, too large)
    LoserFigure,    // 0 to 12, or a special-result code -1, -2, -3
    WinnerFigure,   // 13 or more
};
FigureKind ClassifyFigure(const QString& text, int* value = nullptr);

// The box a save comes from (decides the order of the tables tried for a pair
// typed by hand, and the rounds the counter counts).
enum class SaveFrom { Score1, Score2 };

struct SaveRequest {
    int competition = 0;
    // The match that was shown (table and match number); no table, or match 0, when
    // the team boxes were typed by hand: the match is then sought by the pair of teams.
    std::optional<Table> table;
    int match = 0;
    int team1 = 0;
    int team2 = 0;
    QString score1;
    QString score2;
    bool typed = false;
    SaveFrom from = SaveFrom::Score1;
    TableBAnswer tableB = TableBAnswer::NotAsked;
    // The operator agreed to replace the result the match already holds.
    bool replaceConfirmed = false;
};

enum class ResultSaveStatus {
    Saved,
    NoCompetition,      // the competition has no row
    NoMatch,            // no match of the two teams (message 49)
    NotRealMatch,       // a bye or a place still waiting for its second team
    AmbiguousPair,      // the pair typed by hand stands in both tables
    InvalidFigures,     // not 13 against 0..12 or a special result
    AskReplace,         // the match holds a result: ask text (Non the default), then save again confirmed
    AskTableB,          // ask TableBQuestionText(), then save again with the answer
    Failed,             // the progression or the database refused: nothing was kept
};

struct ResultSaveOutcome {
    ResultSaveStatus status = ResultSaveStatus::Failed;
    MatchRow row;           // the match (as found, before the save)
    int correction = 0;
    int winner = 0;
    int loser = 0;
    QString text;           // the message to show, for the refusals that have one
};

// A score in a recorded-results cell: the special results as their words
// (messages 43, 44, 45), a waiting place's -9 as nothing, any other as its number.
QString RecordedScoreText(int score);

// The stored result of a match as the honours list writes it: the winner's figure
// first ("13:7", a special result by its word), or "victoire de l'équipe N" when
// the figures were not typed. Empty for a match without a result.
QString StoredResultText(const MatchRow& row);
// The question asked before a stored result is replaced; keptInTableB names the
// team that has already played in table B when the new winner is that team (table
// B then stays as it stands), 0 otherwise.
QString ReplaceQuestionText(const MatchRow& row, int keptInTableB = 0);

// Finds the match a save would write into, without writing.
ResultSaveOutcome ResolveMatch(const SaveRequest& request);

// Stores the result and its whole progression in one transaction. The table-B
// question is settled first: with tableB NotAsked and a question due, nothing is
// written and AskTableB is returned. Any competition; state follows the rounds
// when it holds the competition.
ResultSaveOutcome SaveMatchResult(CompetitionState& state, const SaveRequest& request);

// Matches still to play of a table (two teams known, no score): over every round
// when round is 0, otherwise over that round.
int RemainingMatches(int competition, Table table, int round = 0);
// The counter's caption: " ", message 109, " ", n, " ", message 4 (n > 1) or 108.
QString RemainingMatchesText(int competition, Table table, int round = 0);

// What the result entry shows of a competition row.
struct CompetitionHeader {
    bool found = false;
    QString date;       // formatted with message 117
    QString type;       // the discipline's label (the code and " - " left out)
    QString category;   // categorie + " A" or " AB"
    QString place;
};
CompetitionHeader ReadCompetitionHeader(int competition);
