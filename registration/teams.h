#pragma once
// Registered teams of a competition: reading, saving and deleting one team.
// Each save or deletion is one transaction; the functions ask nothing: what needs
// the operator's answer comes back as an outcome, and the caller calls again with
// the answer.
#include "core/codes.h"
#include "draws/lateentry.h"

#include <QList>
#include <QString>
#include <QVector>

struct TeamPlayer {
    QString licence, nom, prenom;
};

// Licences are compared as they are stored (cleaned, without surrounding blanks) and
// without the case of their letters, as the database compares them (COLLATE NOCASE:
// abc1 and ABC1 are one licence). LicenceKey gives the text two licences share when
// they are the same.
QString LicenceKey(const QString& licence);
bool SameLicence(const QString& a, const QString& b);
// A licence as it is stored: cleaned (CleanText) and without surrounding blanks;
// empty when nothing visible is left (no licence).
QString StoredLicence(const QString& typed);

// The team as the registration window shows it.
struct TeamForm {
    int competition = 0;
    int team = 0;
    QString club;
    QVector<TeamPlayer> players;   // one per slot, as many as the discipline has
    bool tableA = true;
    bool tableB = true;
};

// The team's texts as the save stores them: every text cleaned (CleanText), the club
// normalised (NormaliseClubName), each licence as StoredLicence gives it; names as typed.
TeamForm StoredTeamForm(const TeamForm& form);

// engage: 1 for table A plus 2 for table B. tableau: "A", else "B", else ".".
int EngageValue(bool tableA, bool tableB);
QString TableauValue(bool tableA, bool tableB);

// 0 when the competition has no team.
int HighestTeamNumber(int competition);
// The highest team number plus 1 (1 for the first team).
int NextTeamNumber(int competition);
// Every distinct team number, ascending.
QList<int> TeamNumbers(int competition);
bool TeamExists(int competition, int team);
// True when a match row of the competition names the team (either table, any round).
bool TeamHasMatch(int competition, int team);
bool TeamHasMatchInTable(int competition, Table table, int team);

struct StoredTeam {
    bool exists = false;        // it has equipes rows
    bool hasEvolution = false;
    int engage = 0;
    QString club;
    QVector<TeamPlayer> players;   // slots 0 .. players-1 (empty texts for a missing slot)
};
StoredTeam ReadTeam(int competition, int team, int players);

// The operator's answers to the questions a save may ask.
struct SaveAnswers {
    bool newMatchA = false;   // Yes: no free place in round 1 of table A, add a match of its own
    bool newMatchB = false;   // the same for table B
};

enum class SaveStatus {
    Saved,
    NoCompetition,        // the competition has no row (any more)
    NoPlayers,            // the discipline gives no player per team
    NoClub,               // the club is empty
    InvalidTeamNumber,    // below 1
    DuplicateLicence,     // a licence held by another player of the competition, or twice in the team
    TableHasResult,       // table `table` has a result: no late entry (message 83)
    AskNewMatch,          // table `table` has no free place: ask, then call again with the answer
    EntryChangeRefused,   // the team plays in table `table` already: it cannot leave it
};

struct DuplicateLicence {
    int slot = -1;          // the slot of the form that holds the licence
    QString licence;
    QString nom, prenom, societe;
    int team = 0;           // the team that holds it
};

struct SaveOutcome {
    SaveStatus status = SaveStatus::Saved;
    Table table = Table::A;   // the table of a refusal or question (TableHasResult, AskNewMatch, EntryChangeRefused)
    bool isNew = false;
    DuplicateLicence duplicate;
    // The placements made into drawn round-1 tables (NotDrawn when none).
    LateEntryOutcome placedA, placedB;
};

// Saves the team: a new one gets its player rows, its evolution row and, when a table
// it is entered for is drawn, its place in round 1; an existing one has its player
// rows rewritten, and its evolution row changes only in the field of a table whose
// entry changed. The texts are stored as StoredTeamForm gives them.
// Never changes the competition's current rounds.
SaveOutcome SaveTeam(const TeamForm& form, const SaveAnswers& answers = {});

// The texts the registration window shows for some outcomes.
QString DuplicateLicenceText(const DuplicateLicence& d);
QString EntryChangeRefusedText(Table table);
QString NewMatchQuestionText(Table table);
QString MatchCanStartText(int team, int opponent);

enum class DeleteStatus { Deleted, NoCompetition, NotFound, HasMatch };
// Deletes the team's player rows and its evolution row in one transaction; refuses a
// team that a match names (its number would otherwise pass to the next new team).
DeleteStatus DeleteTeam(int competition, int team);
QString DeleteTeamQuestionText(int team);
QString TeamHasMatchText(int team);
