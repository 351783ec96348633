#pragma once
// Test fixture: a fresh program folder with a new database, a seeded generator,
// and scripted answers to message boxes.
#include "core/codes.h"
#include "platform/dialogs.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

class TestDatabase {
public:
    // Creates a temporary program folder, a new database in it (schema and
    // reference data), loads the texts and clears the competition state.
    explicit TestDatabase(unsigned seed = 12345);
    ~TestDatabase();
    // The program's folder (a link to another folder, or holding a link to the file, in
    // the layouts VARLUNE_TEST_LAYOUT names); Database::path() is the file it reaches.
    QString folder() const { return folder_; }
    // Closes and reopens the same file (as a restart of the program does).
    void reopen();
private:
    QTemporaryDir dir_;
    QString folder_;
};

// Answers message boxes in order and records what they said. A box that comes
// with no answer left is answered Ok/No/Cancel (the harmless choice) and noted
// in unexpected.
class BoxScript {
public:
    BoxScript();
    ~BoxScript();
    BoxScript& answer(Answer a, const QString& inputText = QString());
    QStringList texts;                 // every box's text, in order
    QList<BoxRequest> requests;
    QStringList unexpected;            // boxes that found no scripted answer
    int pending() const { return int(answers_.size()); }
private:
    std::deque<BoxReply> answers_;
};

// Every row of a table (of those the condition keeps, when given), as sorted
// texts: the fields joined by '|', a null as <null>.
QStringList TableRows(const QString& table, const QString& where = QString());
// Every row of every table of the file (TableRows of each), by table name.
QHash<QString, QStringList> AllTableRows();
// The first column of the statement's first row as an integer (0 when none).
int ScalarInt(const QString& sql, const QVariantList& values = {});
// Gives message n that text in the active language's rows of the file, then loads
// the texts again as the program does (LoadLanguage).
void SetMessageText(int n, const QString& text);
// Writes one scores row (scores empty unless given). typed: the figures were typed
// (score_reel), not won by a double-click; called: the match was called (lancee).
void AddMatch(int competition, Table table, int round, int match, int team1, int team2,
              const QVariant& score1 = {}, const QVariant& score2 = {}, bool typed = false, bool called = false);
// Writes matches given as "table/round/match/Equipe_1/Equipe_2/score_1/score_2"
// (a score "-" for none), separated by blanks, with AddMatch.
void AddMatches(int competition, const QString& rows);
// Every scores row of the competition in that same form, by table and match.
QString StoredMatches(int competition);

// True when text is a beginning of whole that ends between two characters as a reader
// sees them (a letter with its marks, an emoji, a flag kept whole).
bool IsWholeCharacterBeginning(const QString& whole, const QString& text);

// The columns and rows of a _data table over the four choices of the table A and
// table B boxes: bool a, bool b, then what a team so entered stores: QString
// tableau, int engage, int principal, int complement.
void TableChoiceRows();

// Inserts rows quickly for fixtures.
int InsertCompetition(int tables = 2, const QString& type = QStringLiteral("1 - Doublettes"),
                      const QString& date = QStringLiteral("2026-12-16"));
// Registers teams 1..n (players per team from the discipline of the competition),
// entered for the given engage value, with clubs "Club 1".."Club k" in turn.
void InsertTeams(int competition, int n, int engage = 1, int clubs = 4);
// A two-table competition whose table A round 1 is drawn as (1,2), (3,4)..., the odd
// team with a bye, and its current round set to 1. Teams 1..registered are
// registered (at least the drawn ones); those beyond the drawn are not in table A.
int DrawnCompetition(int teams, int registered = 0);

// Runs action while another connection holds write, executed but not committed; that
// connection commits as soon as action waits for the write lock, so what action read
// before taking the lock is out of date by the time it writes. Returns whether the other
// connection committed; error receives its failure, if any.
bool CommitElsewhereWhileLocked(const QString& write, const std::function<void()>& action, QString* error);
