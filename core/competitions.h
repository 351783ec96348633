#pragma once
// Competitions: reading them for the windows, checking and saving the record,
// deleting and duplicating. No widget here: the competition record window reads
// its boxes into a CompetitionInput and shows what comes back.
#include "core/codes.h"
#include "core/competitionrecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class CompetitionState;

// The disciplines of language 1 ("code - label"), in the table's order.
QStringList DisciplineChoices();
// The categories of language 1, ordered by their text.
QStringList CategoryChoices();

// A competition number as the windows show it: six digits, zero-padded.
QString CompetitionNumberText(int number);

// The boxes of the competition record.
enum class CompetitionBox { None, Number, Date, Place, Organiser, Discipline, Category, Tables };

// The record as typed.
struct CompetitionInput {
    int editing = 0;        // the competition loaded into the fields; 0 = a new one
    QString date;           // as typed, in the format of message 117
    QString place;
    QString organiser;
    QString discipline;
    QString category;
    bool tableA = false;    // Check1
    bool tableAB = false;   // Check2
    bool tableABC = false;  // Check3 (only ever ticked by loading such a competition)
};

struct CompetitionSaveOutcome {
    enum class Status { Created, Updated, Refused };
    Status status = Status::Refused;
    QString message;        // to show (OK button); empty when nothing is to be shown
    bool warning = false;   // the message is shown with the exclamation icon
    CompetitionBox focus = CompetitionBox::None;
    bool disciplineRefused = false;   // unknown discipline code: the box is emptied
    int number = 0;         // the competition created or rewritten
};

// The checks of the save, in their order; nullopt when the record may be saved.
std::optional<CompetitionSaveOutcome> CheckCompetition(const CompetitionInput& in, const QDate& today);

// Checks, then creates the competition (editing = 0 or no longer there) or
// rewrites the descriptive fields of the edited one, in one transaction; the place,
// organiser and category are stored cleaned (CleanText). A new
// one past the largest number the field holds is refused (kNoNumberLeftText). Either
// way the saved competition becomes state's competition, loaded in full.
CompetitionSaveOutcome SaveCompetition(CompetitionState& state, const CompetitionInput& in,
                                       const QDate& today = QDate::currentDate());

// The check of the discipline box when it is left (or validated with Enter).
struct DisciplineOutcome {
    enum class Status { Accepted, ChangeRefused, UnknownCode, PassedEmpty };
    Status status = Status::Accepted;
    QString text;           // the box's text from now on
    QString message;        // to show (OK button); empty when none
};
// competition: the competition loaded into the fields (0 = none); storedType:
// its stored discipline; typeGuard: the window's guard ("RAB" while nothing was
// loaded since the last activation), updated here.
DisciplineOutcome ValidateDiscipline(int competition, const QString& text, const QString& storedType,
                                     QString& typeGuard);
extern const char* const kNothingLoadedGuard;   // "RAB"

// The question asked before a deletion.
QString DeleteQuestion();

struct DeleteOutcome {
    bool deleted = false;       // false: no such competition
    bool wasCurrent = false;    // it was the current competition, whose state is now cleared
};
// Deletes every row of the competition (teams, evolution, matches, round
// structure and bracket template, then the competition) in one transaction.
// Ask the operator first. Pre-registered players are never touched. When state
// holds the competition, it is cleared.
DeleteOutcome DeleteCompetition(CompetitionState& state, int competition);

// The table's current round (tourpri / tourcom) and round count (nbtours_a /
// nbtours_b) of the competition's row, written inside the caller's transaction
// (one is opened when none runs), and state's with it when state holds the
// competition: a rollback puts both back.
void StoreCurrentRound(CompetitionState& state, int competition, Table table, int round);
void StoreRoundCount(CompetitionState& state, int competition, Table table, int count);

// Copies the competition and its registered teams under a new number, nothing
// drawn, in one transaction. Returns the new number, 0 when the source does not
// exist, -1 (writing nothing) when no competition number is left (kNoNumberLeftText).
int DuplicateCompetition(int source);
// The organiser text of a copy of that competition.
QString DuplicateOrganiser(int source);

// Literal texts of these windows.
extern const char* const kInvalidDateText;        // "La date saisie n'est pas valide"
extern const char* const kTablesRequiredText;     // "Vous devez cocher l'une des cases  : ..."
extern const char* const kSelectExistingText;     // "Vous devez selectionner un concours existant "
extern const char* const kDuplicatedText;         // "Concours dupliqué sous le numéro "
extern const char* const kNoNumberLeftText;       // "Le plus grand numéro de concours ... est déjà donné ..."
