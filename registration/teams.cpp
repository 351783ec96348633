/*
 * Stores, checks and deletes the teams of a competition, kept as one equipes row per player slot
 * (doublon) plus one evolution row per team. SaveTeam cleans the typed form and turns away a
 * missing competition, no players, no club or a number below 1. Inside one transaction it then
 * looks for duplicate licences, reads the stored team and works out which evolution fields change
 * and which tables the team newly enters. It runs every late-entry check, table A before B, before
 * any write. Only after that does it write the rows, trim extra slots, set the evolution, place
 * late entries, announce and commit. DeleteTeam follows the same pattern, and the text functions
 * word each outcome for the operator.
 */
#include "registration/teams.h"
#include "core/changeevents.h"
#include "core/codes.h"
#include "core/schema.h"
#include "registration/clubs.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/textclean.h"

namespace {
// Separates the lines of the message texts built below.
const QString kLineBreak = QStringLiteral("\r\n");

// The evolution values of a team that has just been entered: a table-A team is in
// table A (and reaches table B only as a loser); a table-B-only team takes part in B.
int startPrincipal(bool tableA) { return tableA ? EnteredTable : NotInTable; }
// Both boxes give NotInTable, since such a team reaches B only by losing in A; B alone gives
// EnteredTable.
int startComplement(bool tableA, bool tableB) { return tableB && !tableA ? EnteredTable : NotInTable; }

// Stops at the first hit and fills d with the later slot index and its licence. Earlier slots of
// the same form are checked before other teams' rows in the database, so if slots 0 and 2 share a
// licence, slot 2 is reported against slot 0's names, with the form's club and team number.
bool findDuplicate(const TeamForm& form, DuplicateLicence& d)
{
    const QString club = NormaliseClubName(form.club);
    for (int i = 0; i < form.players.size(); ++i) {
        const QString l = form.players.at(i).licence;
        if (l.isEmpty())
            continue;
        for (int j = 0; j < i; ++j) {
            if (SameLicence(form.players.at(j).licence, l)) {
                d = {i, l, form.players.at(j).nom, form.players.at(j).prenom, club, form.team};
                return true;
            }
        }
        // Excluding the form's own number keeps a re-saved team from matching its stored rows.
        // NOCASE agrees with LicenceKey, and ordering by team and slot reports the lowest such
        // team's first row.
        SqlRows q = exec("SELECT equipe, nom, prenom, societe FROM equipes INDEXED BY " INDEX_EQUIPES_ENGAGE
                            " WHERE licence = ? COLLATE NOCASE AND concours = ? AND equipe <> ?"
                           " ORDER BY equipe, doublon LIMIT 1",
                           {l, form.competition, form.team});
        if (q.next()) {
            d = {i, l, q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(0).toInt()};
            return true;
        }
    }
    return false;
}

// Examines a table the team is to enter; false (with the outcome filled) when the
// save must stop there.
bool examineLateEntry(int competition, Table table, int team, bool newMatchAnswered, SaveOutcome& out)
{
    // A table that already has a result always stops the save. A new match stops it only until the
    // matching answer flag is set, and out.table tells the caller which table the question is
    // about.
    const LateEntryOutcome p = PreviewLateEntry(competition, table, team);
    if (p.kind == LateEntryKind::RefusedTableHasResult) {
        out.status = SaveStatus::TableHasResult;
        out.table = table;
        return false;
    }
    if (p.kind == LateEntryKind::NewMatch && !newMatchAnswered) {
        out.status = SaveStatus::AskNewMatch;
        out.table = table;
        return false;
    }
    return true;
}

// For an existing team it updates the slot's row and inserts only when no row matched, so a slot
// missing from storage is added. For a new team it inserts directly.
void writePlayerRow(const TeamForm& form, int slot, const QString& club, bool insert)
{
    const TeamPlayer& p = form.players.at(slot);
    // The order serves both statements: six column values, then the three keys that the UPDATE's
    // WHERE uses and the INSERT lists last.
    const QVariantList values = {p.nom, p.prenom, p.licence, club,
                                 TableauValue(form.tableA, form.tableB), EngageValue(form.tableA, form.tableB),
                                 form.competition, form.team, slot};
    if (!insert) {
        SqlRows q = exec("UPDATE equipes SET nom = ?, prenom = ?, licence = ?, societe = ?, tableau = ?, engage = ?"
                           " WHERE concours = ? AND equipe = ? AND doublon = ?", values);
        if (q.numRowsAffected() > 0)
            return;
    }
    exec("INSERT INTO equipes (nom, prenom, licence, societe, tableau, engage, concours, equipe, doublon)"
         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", values);
}
}

QString StoredLicence(const QString& typed) { return CleanText(typed).trimmed(); }

// All checks and writes in SaveTeam use this cleaned copy, so duplicates are compared on stored
// text.
TeamForm StoredTeamForm(const TeamForm& form)
{
    TeamForm stored = form;
    stored.club = NormaliseClubName(form.club);
    for (TeamPlayer& p : stored.players) {
        p.licence = StoredLicence(p.licence);
        p.nom = CleanText(p.nom);
        p.prenom = CleanText(p.prenom);
    }
    return stored;
}

// "AB12" and "ab12" give the same key, but accented capitals stay distinct, just as in SQL
// comparisons.
QString LicenceKey(const QString& licence)
{
    // NOCASE folds the 26 letters of ASCII only.
    QString key = StoredLicence(licence);
    for (QChar& c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

bool SameLicence(const QString& a, const QString& b) { return LicenceKey(a) == LicenceKey(b); }

// Ticking both boxes adds the two flags together; ticking neither gives EngagedNone.
int EngageValue(bool tableA, bool tableB)
{
    return (tableA ? EngagedA : EngagedNone) + (tableB ? EngagedBOnly : EngagedNone);
}

// A wins when both boxes are ticked; "." means neither.
QString TableauValue(bool tableA, bool tableB)
{
    return tableA ? QStringLiteral("A") : tableB ? QStringLiteral("B") : QStringLiteral(".");
}

// 0 for a competition without teams, so NextTeamNumber proposes 1.
int HighestTeamNumber(int competition)
{
    return scalar("SELECT COALESCE(MAX(equipe), 0) FROM equipes WHERE concours = ?", {competition}).toInt();
}

int NextTeamNumber(int competition) { return HighestTeamNumber(competition) + 1; }

QList<int> TeamNumbers(int competition)
{
    QList<int> numbers;
    // DISTINCT is needed because each team has one row per player slot.
    SqlRows q = exec("SELECT DISTINCT equipe FROM equipes WHERE concours = ? ORDER BY equipe", {competition});
    while (q.next())
        numbers << q.value(0).toInt();
    return numbers;
}

bool TeamExists(int competition, int team)
{
    return scalar("SELECT 1 FROM equipes WHERE concours = ? AND equipe = ? LIMIT 1", {competition, team}).isValid();
}

bool TeamHasMatch(int competition, int team)
{
    // Numbers below 1 are never looked up and count as having no match.
    return team > 0
        && scalar("SELECT 1 FROM scores WHERE concours = ? AND (Equipe_1 = ? OR Equipe_2 = ?) LIMIT 1",
                  {competition, team, team}).isValid();
}

bool TeamHasMatchInTable(int competition, Table table, int team)
{
    return team > 0
        && scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND (Equipe_1 = ? OR Equipe_2 = ?) LIMIT 1",
                  {competition, TableCode(table), team, team}).isValid();
}

// The player list has exactly the discipline's count, with a negative count clamped to 0. Club and
// engage come from the lowest stored slot, and slots without a row stay empty.
StoredTeam ReadTeam(int competition, int team, int players)
{
    StoredTeam s;
    s.players.resize(std::max(0, players));
    SqlRows q = exec("SELECT doublon, nom, prenom, licence, societe, engage FROM equipes"
                       " WHERE concours = ? AND equipe = ? ORDER BY doublon", {competition, team});
    while (q.next()) {
        if (!s.exists) {
            s.exists = true;
            s.club = q.value(4).toString();
            s.engage = q.value(5).toInt();
        }
        const int slot = q.value(0).toInt();
        // Rows from a slot outside the current player count are ignored.
        if (slot >= 0 && slot < s.players.size())
            s.players[slot] = {q.value(3).toString(), q.value(1).toString(), q.value(2).toString()};
    }
    // Read separately because an evolution row can exist without equipes rows, as DeleteTeam also
    // allows.
    s.hasEvolution = scalar("SELECT 1 FROM evolution WHERE concours = ? AND equipe = ?",
                            {competition, team}).isValid();
    return s;
}

SaveOutcome SaveTeam(const TeamForm& typed, const SaveAnswers& answers)
{
    const TeamForm form = StoredTeamForm(typed);
    SaveOutcome out;
    const int c = form.competition;
    const int n = int(form.players.size());
    if (!CompetitionExists(c)) {
        out.status = SaveStatus::NoCompetition;
        return out;
    }
    if (n == 0) {
        out.status = SaveStatus::NoPlayers;
        return out;
    }
    const QString club = form.club;
    if (club.isEmpty()) {
        out.status = SaveStatus::NoClub;
        return out;
    }
    if (form.team < 1) {
        out.status = SaveStatus::InvalidTeamNumber;
        return out;
    }

    // The duplicate search and every check read within the same transaction as the writes that
    // follow.
    Transaction t;
    if (findDuplicate(form, out.duplicate)) {
        out.status = SaveStatus::DuplicateLicence;
        return out;
    }
    const StoredTeam stored = ReadTeam(c, form.team, n);
    out.isNew = !stored.exists;

    const int newP = startPrincipal(form.tableA);
    const int newC = startComplement(form.tableA, form.tableB);
    // Which evolution fields change, and whether the team enters a table.
    bool changeP = true, changeC = true;
    if (stored.exists && stored.hasEvolution) {
        const bool oldA = stored.engage & EngagedA, oldB = stored.engage & EngagedBOnly;
        changeP = startPrincipal(oldA) != newP;
        changeC = startComplement(oldA, oldB) != newC;
    }
    // A team of both tables enters table A only: it reaches table B by losing there,
    // the same whether it is new or has the B box added.
    const bool enterA = out.isNew ? newP == EnteredTable : changeP && newP == EnteredTable;
    const bool enterB = out.isNew ? newC == EnteredTable : changeC && newC == EnteredTable;

    // Every check and question before the first write, table A first.
    if (enterA && !examineLateEntry(c, Table::A, form.team, answers.newMatchA, out))
        return out;
    // A team cannot be withdrawn from a table in which it already plays a match; an existing team
    // without a match there may be.
    if (!out.isNew && changeP && newP == NotInTable && TeamHasMatchInTable(c, Table::A, form.team)) {
        out.status = SaveStatus::EntryChangeRefused;
        out.table = Table::A;
        return out;
    }
    if (enterB && !examineLateEntry(c, Table::B, form.team, answers.newMatchB, out))
        return out;
    if (!out.isNew && changeC && newC == NotInTable && TeamHasMatchInTable(c, Table::B, form.team)) {
        out.status = SaveStatus::EntryChangeRefused;
        out.table = Table::B;
        return out;
    }

    // Each slot from 0 to n-1 is written; an existing team is updated in place.
    for (int slot = 0; slot < n; ++slot)
        writePlayerRow(form, slot, club, out.isNew);
    if (!out.isNew) // a team is exactly as many rows as its discipline has players
        exec("DELETE FROM equipes WHERE concours = ? AND equipe = ? AND doublon >= ?", {c, form.team, n});

    // This runs even for a team whose equipes rows already exist, whenever its evolution row is
    // missing.
    if (!stored.hasEvolution) {
        // A row left behind by an old deletion must not keep its values.
        exec("DELETE FROM evolution WHERE concours = ? AND equipe = ?", {c, form.team});
        exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, ?, ?, ?)",
             {c, form.team, newP, newC});
    } else {
        // Only the changed fields are rewritten, so an unchanged field keeps whatever value its
        // table's play has set.
        if (changeP)
            exec("UPDATE evolution SET principal = ? WHERE concours = ? AND equipe = ?", {newP, c, form.team});
        if (changeC)
            exec("UPDATE evolution SET complement = ? WHERE concours = ? AND equipe = ?", {newC, c, form.team});
    }
    // Placement comes after the rows and evolution are written, and its results go back to the
    // caller in the outcome.
    if (enterA)
        out.placedA = PlaceLateEntry(c, Table::A, form.team);
    if (enterB)
        out.placedB = PlaceLateEntry(c, Table::B, form.team);
    // The change is announced before the commit.
    ChangeEvents::announce({Change::Kind::TeamSaved, c});
    t.commit();
    out.status = SaveStatus::Saved;
    return out;
}

QString DuplicateLicenceText(const DuplicateLicence& d)
{
    // Made from message-table texts plus the licence, the other player's name and club, and the
    // team number, with a blank line before the last text.
    return msg(103) + " : " + d.licence + kLineBreak
         + msg(19) + " : " + d.nom + " " + d.prenom + "(" + d.societe + ")" + kLineBreak
         + msg(104) + " " + msg(17) + " " + QString::number(d.team) + kLineBreak + kLineBreak
         + msg(105);
}

QString EntryChangeRefusedText(Table table)
{
    // Only the table letter varies.
    return QStringLiteral("L'équipe a déjà une rencontre dans le tableau %1 : elle ne peut plus en être retirée.")
        .arg(table == Table::A ? QStringLiteral("A") : QStringLiteral("B"));
}

QString NewMatchQuestionText(Table table)
{
    // Table A gets an extra opening line before its message; table B uses its message alone.
    if (table == Table::A)
        return QStringLiteral("Le tableau A a déjà été lancé, ") + kLineBreak + msg(126);
    return msg(128);
}

QString MatchCanStartText(int team, int opponent)
{
    return QStringLiteral("La rencontre ") + QString::number(team) + QStringLiteral(" contre ")
         + QString::number(opponent) + QStringLiteral(" peut être lancée");
}

DeleteStatus DeleteTeam(int competition, int team)
{
    // The team counts as found if it has either player rows or an evolution row. A match in either
    // table forbids deletion, and both kinds of row are removed together.
    if (!CompetitionExists(competition))
        return DeleteStatus::NoCompetition;
    Transaction t;
    const bool hasRows = TeamExists(competition, team);
    const bool hasEvolution = scalar("SELECT 1 FROM evolution WHERE concours = ? AND equipe = ?",
                                     {competition, team}).isValid();
    if (!hasRows && !hasEvolution)
        return DeleteStatus::NotFound;
    if (TeamHasMatch(competition, team))
        return DeleteStatus::HasMatch;
    exec("DELETE FROM equipes WHERE concours = ? AND equipe = ?", {competition, team});
    exec("DELETE FROM evolution WHERE concours = ? AND equipe = ?", {competition, team});
    ChangeEvents::announce({Change::Kind::TeamDeleted, competition});
    t.commit();
    return DeleteStatus::Deleted;
}

QString DeleteTeamQuestionText(int team)
{
    // The team number is shown through ZeroPad with width 4, as in TeamHasMatchText.
    return QStringLiteral("Supprimer l'équipe ") + ZeroPad(team, 4) + QStringLiteral(" ?");
}

QString TeamHasMatchText(int team)
{
    return QStringLiteral("L'équipe ") + ZeroPad(team, 4)
         + QStringLiteral(" figure déjà dans une rencontre : elle ne peut pas être supprimée.");
}
