#pragma once
// Import of teams from a text file, one team a line:
//     club|name|first name|licence|name|first name|licence|...
// (a final bar is optional; fields after the last player's licence are ignored).
//
// The import runs in two steps so that the database sees one action:
//   1. PlanTeamImport reads every line as the registration window would have it
//      typed (licence look-ups, club check, late entries) and asks the operator each
//      question through an ImportAsker; it writes nothing.
//   2. CommitTeamImport writes the planned clubs and teams in one transaction.
#include "core/codes.h"
#include "registration/teams.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// Longest line read (longer lines are skipped) and largest file accepted.
constexpr int kMaxImportLineLength = 1000;
constexpr qint64 kMaxImportFileSize = 4 * 1024 * 1024;
// A line gives at most this many players, whatever the discipline.
constexpr int kMaxImportPlayers = 3;

// Decodes one line's bytes: UTF-8 when they are valid UTF-8 (a leading byte-order
// mark is dropped), otherwise Windows-1252, the 8-bit code page such files come in.
QString DecodeImportText(const QByteArray& bytes);

// One of the competitions file's own files: the database, its journal (-wal), its
// -shm, its lock file (.lock) or its journal marker (.journal-id), known by device and
// inode (another name or a link to them included). Asked of the names through stat:
// nothing is opened, so SQLite's locks and the journal are left as they are.
bool IsDatabaseFile(const QString& path);

enum class ImportFileStatus { Read, Missing, TooLarge, Unreadable, DatabaseFile, NotText };
// The lines of the file, line ends removed: CR LF, LF CR, LF and CR alone each end a
// line (an empty line stands between two line ends). A file in UTF-16 or UTF-32, with
// its byte-order mark or without, is read whole in it (platform/textfile.h); any other
// file has each line decoded on its own, so that one line in another encoding leaves
// the others as they are. A file that is not text (a program or a picture: a NUL or
// another control but tab and the line ends) gives NotText and no line.
// The database's own files (IsDatabaseFile) are refused before anything is opened.
ImportFileStatus ReadImportFile(const QString& path, QStringList& lines);

enum class ImportLineStatus {
    Ok,
    Blank,          // nothing but blanks: skipped without a word
    TooLong,        // longer than kMaxImportLineLength
    TooFewFields,   // fewer than 1 + 3 x players fields
    EmptyField,     // a first name or a licence empty or of blanks only
};

struct ImportLine {
    ImportLineStatus status = ImportLineStatus::Ok;
    // Every field cleaned as every stored text is (CleanText); club, name and licence also without
    // surrounding blanks (tabs, no-break and ideographic spaces included: a field of
    // blanks is empty), first name as typed.
    QString club;
    QVector<TeamPlayer> players;
};

// Reads one line for teams of `players` players (at most kMaxImportPlayers are read).
ImportLine ParseImportLine(const QString& line, int players);

// The questions of the import, answered by the window (or a test). Each names the
// line of the file it is about (1 for the first line); the texts the window shows
// are the Import...Question functions below. A refused line asks nothing more and
// raises no box: it goes to the summary with its reason.
class ImportAsker {
public:
    virtual ~ImportAsker() = default;
    // The team of the line being read, as the window's boxes would show it.
    virtual void showLine(const TeamForm& form) { (void)form; }
    // "Les équipes panachées sont-elles autorisées"; true for Yes.
    virtual bool askMixedTeams(int lineNumber, const TeamForm& form) = 0;
    // Message 92 for a club the clubs table does not hold; true for Yes (create it).
    virtual bool askCreateClub(int lineNumber, const QString& club) = 0;
    // Message 101 for one line; true for Yes (save it).
    virtual bool askSaveLine(int lineNumber, const TeamForm& form) = 0;
    // The table (1 = A, 2 = B) is drawn and has no free place; true for Yes (a match of its own).
    virtual bool askNewMatch(int lineNumber, const TeamForm& form, Table table) = 0;
};

// The questions as the import asks them: the line and what it is about, then the
// question of the typed flow.
QString ImportMixedTeamsQuestion(int lineNumber, const TeamForm& form);
QString ImportCreateClubQuestion(int lineNumber, const QString& club);
QString ImportSaveLineQuestion(int lineNumber, const TeamForm& form);
QString ImportNewMatchQuestion(int lineNumber, const TeamForm& form, Table table);

struct ImportSettings {
    int competition = 0;
    int players = 0;              // players per team of the competition
    bool tableA = true;           // the table boxes as the operator left them: they hold
    bool tableB = true;           // for every line of the file
    bool saveWithoutAsking = false;   // Yes to message 100
    bool mixedTeamsAllowed = false;   // the window's answer to the mixed-teams question so far
};

struct PlannedTeam {
    int lineNumber = 0;           // 1 for the first line of the file
    TeamForm form;
    SaveAnswers answers;
    QString fileClub;             // the club and players as the line gave them, before
    QVector<TeamPlayer> filePlayers;   // the licence look-ups replaced them
};

// What the team of the line stores instead of what the file says (the names and club of
// the players already known under their licences), as the summary says it; empty when
// the team is stored as the file gives it.
QString StoredInsteadText(const PlannedTeam& team);

// Why a line is not saved. A line with any refusal is not saved at all, and once a
// line is refused nothing more is asked about it.
enum class ImportRefusal {
    Unreadable,          // `status` says why
    DuplicateLicence,    // a licence held in the competition, by a team of the file or twice on
                         // the line; detail: the licences; held: where each one is held
    MixedTeamRefused,    // No to the mixed-team question
    ClubNotCreated,      // No to message 92; detail: the club
    NoClub,              // the club field is empty
    NotSaved,            // No to message 101
    TableHasResult,      // detail: the table's letter (message 83)
    NewMatchRefused,     // No to message 126 or 128; detail: the table's letter
};

struct SkippedLine {
    int lineNumber = 0;
    ImportRefusal refusal = ImportRefusal::Unreadable;
    ImportLineStatus status = ImportLineStatus::Ok;   // Unreadable: why
    QString detail;
    QStringList held;   // DuplicateLicence: one text per licence of detail
};

struct ImportPlan {
    QStringList newClubs;         // clubs to create, in the order they were accepted
    QVector<PlannedTeam> teams;   // teams to save, in file order, with their numbers
    QVector<SkippedLine> skipped; // lines not saved, in file order (blank lines excluded)
    bool mixedTeamsAllowed = false;   // the answer after the questions: the settings' one,
                                      // or true once the operator allowed mixed teams
};

// Reads every line and asks every question; writes nothing. Starts from the settings'
// mixed-team permission and updates it (in the plan) as the typed flow does. A team entered
// for both tables enters a drawn table A only (it reaches table B as a loser).
ImportPlan PlanTeamImport(const QStringList& lines, const ImportSettings& settings, ImportAsker& asker);

struct PlacedTeam {
    int lineNumber = 0;
    int team = 0;
    Table table = Table::A;
    LateEntryOutcome placement;
};

struct ImportResult {
    bool committed = false;
    int saved = 0;
    QVector<PlacedTeam> placed;   // the teams that took a free place of a drawn round 1
    QString error;                // why nothing was written
};

// Writes the plan in one transaction: every club and team, or nothing.
ImportResult CommitTeamImport(const ImportPlan& plan);

// Why a line was not saved, as the summary says it.
QString SkippedLineReason(const SkippedLine& line);

// The one report at the end of an import: the teams saved, the lines saved with other
// names or another club than the file's, the lines not saved with their numbers and
// reasons, and the late teams that took a free place.
QString ImportSummaryText(const ImportPlan& plan, const ImportResult& result);
