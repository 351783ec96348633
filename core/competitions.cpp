#include "core/competitions.h"
#include "core/changeevents.h"
#include "core/codes.h"
#include "core/competitionstate.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/teamcounts.h"
#include "platform/database.h"
#include "platform/textclean.h"

#include <limits>

const char* const kNothingLoadedGuard = "RAB";
const char* const kInvalidDateText = "La date saisie n'est pas valide";
const char* const kTablesRequiredText = "Vous devez cocher l'une des cases  : Concours A ou Concours A+B";
const char* const kSelectExistingText = "Vous devez selectionner un concours existant ";
const char* const kDuplicatedText = "Concours dupliqué sous le numéro ";
const char* const kNoNumberLeftText =
    "Le plus grand numéro de concours que le fichier peut tenir (2 147 483 647) est déjà donné : "
    "aucun nouveau concours ne peut être créé dans cette base de données. Rien n'a été enregistré.";

namespace {

// The code of a discipline text: what stands before its first " - "; empty when none.
QString disciplineCode(const QString& text)
{
    const int dash = text.indexOf(QStringLiteral(" - "));
    return dash > 0 ? text.left(dash) : QString();
}

// "code - label" of the discipline with that code, or nullopt.
std::optional<QString> storedDiscipline(const QString& code)
{
    SqlRows q = exec("SELECT type, Libelle FROM typconcours WHERE type = ? ORDER BY rowid LIMIT 1", {code});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
}

QString disciplineChangeRefusal() { return msg(116) + QStringLiteral(" : ") + msg(87); }

CompetitionSaveOutcome refusal(const QString& message, CompetitionBox focus, bool warning = false)
{
    CompetitionSaveOutcome o;
    o.status = CompetitionSaveOutcome::Status::Refused;
    o.message = message;
    o.focus = focus;
    o.warning = warning;
    return o;
}

// True when the next competition number would pass the largest the field holds
// (the file's counter goes on from the largest number ever given).
bool noCompetitionNumberLeft()
{
    const qint64 last = scalar("SELECT max(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'concours'), 0),"
                               " COALESCE((SELECT max(concours) FROM concours), 0))").toLongLong();
    return last >= qint64(std::numeric_limits<int>::max());
}

} // namespace

QStringList DisciplineChoices()
{
    QStringList list;
    SqlRows q = exec("SELECT type, Libelle FROM typconcours WHERE lang = 1 ORDER BY rowid");
    while (q.next())
        list << q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
    return list;
}

QStringList CategoryChoices()
{
    QStringList list;
    SqlRows q = exec("SELECT Libelle FROM \"catégories\" WHERE lang = 1 ORDER BY Libelle COLLATE FOLD, Libelle");
    while (q.next())
        list << q.value(0).toString();
    return list;
}

QString CompetitionNumberText(int number) { return ZeroPad(number, 6); }

std::optional<CompetitionSaveOutcome> CheckCompetition(const CompetitionInput& in, const QDate& today)
{
    const QDate date = ParseDate(in.date);
    if (!date.isValid())
        return refusal(QString::fromUtf8(kInvalidDateText), CompetitionBox::Date);

    const std::optional<CompetitionRecord> stored = ReadCompetition(in.editing);
    // A past date is refused for a new competition and for a date being moved;
    // a competition already held keeps its own date.
    if (date < today && (!stored || stored->date != date))
        return refusal(msg(53), CompetitionBox::Date);

    // Once teams are registered, their number of players is tied to the discipline.
    if (stored && in.discipline != stored->type && CountCompetitionTeams(stored->number) > 0)
        return refusal(disciplineChangeRefusal(), CompetitionBox::Discipline);

    const QString code = disciplineCode(in.discipline);
    if (code.isEmpty() || !storedDiscipline(code)) {
        CompetitionSaveOutcome o = refusal(msg(52), CompetitionBox::Discipline);
        o.disciplineRefused = true;
        return o;
    }

    if (!in.tableA && !in.tableAB)
        return refusal(QString::fromUtf8(kTablesRequiredText), CompetitionBox::None, true);
    return std::nullopt;
}

CompetitionSaveOutcome SaveCompetition(CompetitionState& state, const CompetitionInput& typed, const QDate& today)
{
    // The texts as they are stored: what shows nothing, or breaks the line, is not kept.
    CompetitionInput in = typed;
    in.place = CleanText(typed.place);
    in.organiser = CleanText(typed.organiser);
    in.category = CleanText(typed.category);
    if (std::optional<CompetitionSaveOutcome> refused = CheckCompetition(in, today))
        return *refused;

    const QString date = DateToStorage(ParseDate(in.date));
    // The table boxes exclude each other; a ticked A+B box wins over the others.
    const int tables = in.tableAB ? TablesAAndB : TableAOnly;
    CompetitionSaveOutcome o;
    o.focus = CompetitionBox::Date;

    Transaction t;
    if (ReadCompetition(in.editing)) {
        exec("UPDATE concours SET date = ?, lieu = ?, organisateur = ?, type = ?, categorie = ?, abc = ?, zub = 1 "
             "WHERE concours = ?",
             {date, in.place, in.organiser, in.discipline, in.category, tables, in.editing});
        o.status = CompetitionSaveOutcome::Status::Updated;
        o.number = in.editing;
    } else {
        if (noCompetitionNumberLeft())
            return refusal(QString::fromUtf8(kNoNumberLeftText), CompetitionBox::None, true);
        exec("INSERT INTO concours (date, lieu, organisateur, type, categorie, abc, zub, tourpri, tourcom, "
             "nbtours_a, nbtours_b) VALUES (?, ?, ?, ?, ?, ?, 1, 0, 0, 0, 0)",
             {date, in.place, in.organiser, in.discipline, in.category, tables});
        o.status = CompetitionSaveOutcome::Status::Created;
        o.number = int(lastInsertId());
    }
    t.commit();

    state.load(o.number);
    // Once state holds it, so that a listener reads the competition as saved.
    ChangeEvents::announce({Change::Kind::CompetitionSaved, o.number});
    return o;
}

DisciplineOutcome ValidateDiscipline(int competition, const QString& text, const QString& storedType,
                                     QString& typeGuard)
{
    DisciplineOutcome o;
    o.text = text;
    if (competition > 0 && text != storedType && CountCompetitionTeams(competition) > 0) {
        o.status = DisciplineOutcome::Status::ChangeRefused;
        o.message = disciplineChangeRefusal();
        return o;
    }
    const QString code = disciplineCode(text);
    if (!code.isEmpty()) {
        if (const std::optional<QString> stored = storedDiscipline(code)) {
            o.status = DisciplineOutcome::Status::Accepted;
            o.text = *stored;
        } else {
            o.status = DisciplineOutcome::Status::UnknownCode;
            o.text.clear();
            o.message = msg(52);
        }
        return o;
    }
    if (typeGuard == QLatin1String(kNothingLoadedGuard)) {
        typeGuard.clear();
        o.status = DisciplineOutcome::Status::PassedEmpty;
        return o;
    }
    o.status = DisciplineOutcome::Status::UnknownCode;
    o.text.clear();
    o.message = msg(52);
    return o;
}

QString DeleteQuestion() { return msg(54) + QStringLiteral(" ") + msg(55) + QStringLiteral("\n") + msg(96); }

DeleteOutcome DeleteCompetition(CompetitionState& state, int competition)
{
    DeleteOutcome o;
    if (!ReadCompetition(competition))
        return o;
    Transaction t;
    exec("DELETE FROM equipes WHERE concours = ?", {competition});
    exec("DELETE FROM evolution WHERE concours = ?", {competition});
    exec("DELETE FROM scores WHERE concours = ?", {competition});
    exec("DELETE FROM tnequipes WHERE concours = ?", {competition});
    exec("DELETE FROM tirages_zub WHERE concours = ?", {competition});
    exec("DELETE FROM concours WHERE concours = ?", {competition});
    t.commit();
    o.deleted = true;
    if (state.holds(competition)) {
        o.wasCurrent = true;
        state.clear();
    }
    // Once state no longer holds it; within a caller's transaction, once that one commits.
    ChangeEvents::announce({Change::Kind::CompetitionDeleted, competition});
    return o;
}

namespace {
// One round figure of a table: its column of the competition's row, and state's
// field through set when state holds the competition, in one transaction.
void storeRoundFigure(CompetitionState& state, int competition, Table table, const char* column, int value,
                      void (CompetitionState::*set)(Table, int))
{
    Transaction t;
    // The column comes from the fixed mapping of the tables (core/codes.h), not from data.
    exec(QStringLiteral("UPDATE concours SET %1 = ? WHERE concours = ?").arg(column), {value, competition});
    if (state.holds(competition))
        (state.*set)(table, value);
    t.commit();
}
} // namespace

void StoreCurrentRound(CompetitionState& state, int competition, Table table, int round)
{
    storeRoundFigure(state, competition, table, ColumnsOf(table).currentRound, round,
                     &CompetitionState::setCurrentRound);
}

void StoreRoundCount(CompetitionState& state, int competition, Table table, int count)
{
    storeRoundFigure(state, competition, table, ColumnsOf(table).roundCount, count, &CompetitionState::setRoundCount);
}

QString DuplicateOrganiser(int source)
{
    // A number too long for six digits is written whole rather than cut.
    const QString number = source > 999999 ? QString::number(source) : ZeroPad(source, 6);
    return QStringLiteral("(duplicata du ") + number + QStringLiteral(")");
}

int DuplicateCompetition(int source)
{
    if (!ReadCompetition(source))
        return 0;
    Transaction t;
    if (noCompetitionNumberLeft())
        return -1;
    exec("INSERT INTO concours (date, lieu, organisateur, type, categorie, abc, zub, tourpri, tourcom, "
         "nbtours_a, nbtours_b) SELECT date, lieu, ?, type, categorie, abc, zub, 0, 0, 0, 0 "
         "FROM concours WHERE concours = ?",
         {DuplicateOrganiser(source), source});
    const int copy = int(lastInsertId());
    exec("INSERT INTO equipes (concours, equipe, doublon, societe, nom, prenom, licence, sexe, ne, tableau, engage) "
         "SELECT ?, equipe, doublon, societe, nom, prenom, licence, sexe, ne, tableau, engage "
         "FROM equipes WHERE concours = ? ORDER BY equipe, doublon",
         {copy, source});
    // One evolution row per team, from the tables its first player's row is entered for.
    exec("INSERT INTO evolution (concours, equipe, principal, complement) "
         "SELECT ?, e.equipe, CASE WHEN e.engage IN (?, ?) THEN ? ELSE ? END, "
         "CASE WHEN e.engage = ? THEN ? ELSE ? END "
         "FROM equipes e WHERE e.concours = ? AND e.doublon = "
         "(SELECT min(f.doublon) FROM equipes f WHERE f.concours = e.concours AND f.equipe = e.equipe) "
         "ORDER BY e.equipe",
         {copy, EngagedA, EngagedBoth, EnteredTable, NotInTable, EngagedBOnly, LeftOutOfTableB, NotInTable, copy});
    ChangeEvents::announce({Change::Kind::CompetitionSaved, copy});
    t.commit();
    return copy;
}
