/*
 * Qt Test cases for team registration. Each case opens a fresh TestDatabase, inserts a competition
 * and teams through the test-support helpers, and calls SaveTeam or DeleteTeam. It then checks the
 * rows that call left in equipes, evolution, scores and concours. The local helpers build a
 * TeamForm and read back a team's evolution pair and row counts. Data-driven cases list their
 * inputs and expected outcomes in the matching _data slot. lateEntry covers saving into tables
 * already drawn, where SaveTeam may ask a question, take a free place or open a new match,
 * depending on the answers passed in.
 */
#include "registration/teams.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QTest>

namespace {
// Builds a form with `players` players: licences "LIC<team>-<slot>", names "Nom<slot>" and first
// names "Prenom<slot>". For example, team 1 with three players gets LIC1-0, LIC1-1 and LIC1-2. a
// and b are the table ticks, and club defaults to "Club X".
TeamForm form(int c, int team, bool a, bool b, const QString& club = QStringLiteral("Club X"), int players = 2)
{
    TeamForm f;
    f.competition = c;
    f.team = team;
    f.club = club;
    f.tableA = a;
    f.tableB = b;
    for (int i = 0; i < players; ++i)
        f.players.push_back({QStringLiteral("LIC%1-%2").arg(team).arg(i), QStringLiteral("Nom%1").arg(i),
                             QStringLiteral("Prenom%1").arg(i)});
    return f;
}

// Returns the stored principal/complement pair of one team. When no evolution row exists it
// returns -99/-99, so a missing row never equals a real expected pair.
QPair<int, int> evolution(int c, int team)
{
    SqlRows q = exec("SELECT principal, complement FROM evolution WHERE concours = ? AND equipe = ?", {c, team});
    if (!q.next())
        return {-99, -99};
    return {q.value(0).toInt(), q.value(1).toInt()};
}
// Counts the equipes rows of one team, which is one per player slot in the cases below.
int rowsOfTeam(int c, int team) { return ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ? AND equipe = ?", {c, team}); }
int scoresCount(int c) { return ScalarInt("SELECT COUNT(*) FROM scores WHERE concours = ?", {c}); }
}

class TestTeams : public QObject {
    Q_OBJECT
private slots:
    void newTeamRowsForEachTableCombination_data();
    void newTeamRowsForEachTableCombination();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void storesLicencesAndClubTrimmedAndBound();
    void duplicateLicenceRefusedAtSave_data();
    void duplicateLicenceRefusedAtSave();
    void editKeepsEvolutionUnlessATableChanges_data();
    void editKeepsEvolutionUnlessATableChanges();
    void editLeavingADrawnTableIsRefused();
    void editRewritesTheTeamAsExactlyItsPlayers();
    void saveNeverChangesCurrentRounds();
    void lateEntry_data();
    void lateEntry();
    void deleteRemovesRowsAndRefusesATeamWithAMatch();
    void deletedHighestNumberIsProposedAgain();
};

// The rows are read below as a, b, tableau, engage, principal and complement, one row per
// combination of the two table ticks.
void TestTeams::newTeamRowsForEachTableCombination_data()
{
    TableChoiceRows();
}

void TestTeams::newTeamRowsForEachTableCombination()
{
    QFETCH(bool, a);
    QFETCH(bool, b);
    QFETCH(QString, tableau);
    QFETCH(int, engage);
    QFETCH(int, principal);
    QFETCH(int, complement);
    TestDatabase db;
    const int c = InsertCompetition(2, "2 - Triplettes");
    // A brand-new team 1 with three players; isNew must be true because the team did not exist
    // before.
    const SaveOutcome out = SaveTeam(form(c, 1, a, b, "Club X", 3));
    QCOMPARE(out.status, SaveStatus::Saved);
    QVERIFY(out.isNew);
    SqlRows q = exec("SELECT doublon, nom, prenom, licence, societe, tableau, engage FROM equipes"
                       " WHERE concours = ? AND equipe = 1 ORDER BY doublon", {c});
    // One row per player, with doublon numbering the slots 0, 1, 2 in form order. Every row
    // repeats the club, tableau and engage of the team.
    for (int slot = 0; slot < 3; ++slot) {
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), slot);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Nom%1").arg(slot));
        QCOMPARE(q.value(2).toString(), QStringLiteral("Prenom%1").arg(slot));
        QCOMPARE(q.value(3).toString(), QStringLiteral("LIC1-%1").arg(slot));
        QCOMPARE(q.value(4).toString(), QStringLiteral("Club X"));
        QCOMPARE(q.value(5).toString(), tableau);
        QCOMPARE(q.value(6).toInt(), engage);
    }
    // Exactly three rows: no row beyond the players in the form.
    QVERIFY(!q.next());
    QCOMPARE(evolution(c, 1), qMakePair(principal, complement));
    // The next proposed number is one past the highest saved team: team 1 saved gives 2.
    QCOMPARE(NextTeamNumber(c), 2);
    // Registering a team writes no match into scores.
    QCOMPARE(scoresCount(c), 0);
}

void TestTeams::refusalsWriteNothing_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("status");
    QTest::newRow("no competition") << 0 << int(SaveStatus::NoCompetition);
    QTest::newRow("empty club") << 1 << int(SaveStatus::NoClub);
    QTest::newRow("blank club") << 2 << int(SaveStatus::NoClub);
    QTest::newRow("no players") << 3 << int(SaveStatus::NoPlayers);
    QTest::newRow("team 0") << 4 << int(SaveStatus::InvalidTeamNumber);
}

// Each "what" breaks one field of an otherwise valid form. Every refusal must leave both equipes
// and evolution empty, not just return a status.
void TestTeams::refusalsWriteNothing()
{
    QFETCH(int, what);
    QFETCH(int, status);
    TestDatabase db;
    const int c = InsertCompetition();
    TeamForm f = form(c, 1, true, true);
    switch (what) {
    // c + 1 names a competition that was never inserted.
    case 0: f.competition = c + 1; break;
    case 1: f.club.clear(); break;
    // A club made only of blanks is refused like an empty one, with the same NoClub status.
    case 2: f.club = "   "; break;
    case 3: f.players.clear(); break;
    case 4: f.team = 0; break;
    }
    QCOMPARE(int(SaveTeam(f).status), status);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes"), 0);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution"), 0);
}

// Blanks around the licence and the club are dropped before storing. Values containing an
// apostrophe must come back exactly as typed.
void TestTeams::storesLicencesAndClubTrimmedAndBound()
{
    TestDatabase db;
    const int c = InsertCompetition();
    TeamForm f = form(c, 1, true, false, "  Boule d'Or  ");
    f.players[0].licence = "  123  ";
    f.players[1].nom = "O'Neil";
    f.players[1].licence = "";
    QCOMPARE(SaveTeam(f).status, SaveStatus::Saved);
    QCOMPARE(scalar("SELECT licence FROM equipes WHERE concours = ? AND doublon = 0", {c}).toString(),
             QStringLiteral("123"));
    // An empty licence reads back as an empty string.
    QCOMPARE(scalar("SELECT licence FROM equipes WHERE concours = ? AND doublon = 1", {c}).toString(), QString());
    QCOMPARE(scalar("SELECT nom FROM equipes WHERE concours = ? AND doublon = 1", {c}).toString(),
             QStringLiteral("O'Neil"));
    // Both rows carry the trimmed club, so a lookup on the trimmed text finds two rows.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE societe = ?", {"Boule d'Or"}), 2);
}

void TestTeams::duplicateLicenceRefusedAtSave_data()
{
    QTest::addColumn<bool>("inOtherTeam");
    QTest::addColumn<bool>("otherCase");   // typed in lower case: the same licence
    QTest::newRow("held by another team") << true << false;
    QTest::newRow("twice in the team") << false << false;
    QTest::newRow("held by another team, other case") << true << true;
    QTest::newRow("twice in the team, other case") << false << true;
}

void TestTeams::duplicateLicenceRefusedAtSave()
{
    QFETCH(bool, inOtherTeam);
    QFETCH(bool, otherCase);
    TestDatabase db;
    const int c = InsertCompetition();
    // Team 3 is then saved with its slot-1 licence copied either from team 2's slot 0 (with blanks
    // around it) or from its own slot 0.
    InsertTeams(c, 2);   // licences L<c>-<team>-<slot>, clubs "Club 1", "Club 2"
    TeamForm f = form(c, 3, true, false);
    f.players[1].licence = inOtherTeam ? QStringLiteral(" L%1-2-0 ").arg(c) : f.players[0].licence;
    if (otherCase)
        f.players[1].licence = f.players[1].licence.toLower();
    // The trimmed text as typed, case kept, is what the message quotes.
    const QString typed = f.players[1].licence.trimmed();
    const SaveOutcome out = SaveTeam(f);
    QCOMPARE(out.status, SaveStatus::DuplicateLicence);
    // slot is the position in the form being saved. team is the holder: team 2 when another team
    // has the licence, or 3 when the form repeats itself.
    QCOMPARE(out.duplicate.slot, 1);
    QCOMPARE(out.duplicate.team, inOtherTeam ? 2 : 3);
    // A refused save writes no row of the new team.
    QCOMPARE(rowsOfTeam(c, 3), 0);
    // The message joins message texts with CRLF. It names the licence, the holder's name and club,
    // and the holder's team number. In the in-team case, the holder is the form's own slot 0.
    const QString expected = inOtherTeam
        ? msg(103) + " : " + typed + "\r\n" + msg(19) + " : Nom2 P0(Club 2)\r\n"
              + msg(104) + " " + msg(17) + " 2\r\n\r\n" + msg(105)
        : msg(103) + " : " + typed + "\r\n" + msg(19) + " : Nom0 Prenom0(Club X)\r\n" + msg(104) + " " + msg(17)
              + " 3\r\n\r\n" + msg(105);
    QCOMPARE(DuplicateLicenceText(out.duplicate), expected);
}

// Each row edits team 2, which was inserted with oldEngage and then given progress 3/-1. A pair
// that differs from 3/-1 was recomputed. For example, in "neither to B only" table A stays
// unticked, so principal keeps 3 while complement becomes 1.
void TestTeams::editKeepsEvolutionUnlessATableChanges_data()
{
    QTest::addColumn<int>("oldEngage");
    QTest::addColumn<bool>("a");
    QTest::addColumn<bool>("b");
    QTest::addColumn<int>("principal");
    QTest::addColumn<int>("complement");
    // Stored progress 3 / -1 (round reached, left out of B) survives any edit that
    // leaves the field's table alone.
    QTest::newRow("same boxes") << 3 << true << true << 3 << -1;
    QTest::newRow("A+B to A: B field unchanged") << 3 << true << false << 3 << -1;
    QTest::newRow("A to A+B") << 1 << true << true << 3 << -1;
    QTest::newRow("B only to B only") << 2 << false << true << 3 << -1;
    QTest::newRow("A+B to B only: both recomputed") << 3 << false << true << 0 << 1;
    QTest::newRow("B only to A+B") << 2 << true << true << 1 << 0;
    QTest::newRow("A to neither") << 1 << false << false << 0 << -1;
    QTest::newRow("neither to B only") << 0 << false << true << 3 << 1;
}

void TestTeams::editKeepsEvolutionUnlessATableChanges()
{
    QFETCH(int, oldEngage);
    QFETCH(bool, a);
    QFETCH(bool, b);
    QFETCH(int, principal);
    QFETCH(int, complement);
    TestDatabase db;
    const int c = InsertCompetition();
    // InsertTeams writes one evolution row per team; the following UPDATE makes team 2's values
    // distinguishable from any freshly computed pair.
    InsertTeams(c, 2, oldEngage);
    exec("UPDATE evolution SET principal = 3, complement = -1 WHERE concours = ? AND equipe = 2", {c});
    TeamForm f = form(c, 2, a, b);
    f.players[0].nom = "Changed";
    const SaveOutcome out = SaveTeam(f);
    QCOMPARE(out.status, SaveStatus::Saved);
    QVERIFY(!out.isNew);
    QCOMPARE(evolution(c, 2), qMakePair(principal, complement));
    QCOMPARE(scalar("SELECT nom FROM equipes WHERE concours = ? AND equipe = 2 AND doublon = 0", {c}).toString(),
             QStringLiteral("Changed"));
    // engage of every slot follows the new ticks, checked here on slot 1.
    QCOMPARE(ScalarInt("SELECT engage FROM equipes WHERE concours = ? AND equipe = 2 AND doublon = 1", {c}),
             EngageValue(a, b));
    // An edit neither adds nor removes evolution rows: still one per inserted team.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ?", {c}), 2);
}

void TestTeams::editLeavingADrawnTableIsRefused()
{
    TestDatabase db;
    const int c = InsertCompetition();
    // Team 3 is drawn into a table-A match, and the edit tries to move it to table B only.
    InsertTeams(c, 4, 1);
    AddMatch(c, Table::A, 1, 1, 1, 2);
    AddMatch(c, Table::A, 1, 2, 3, 4);
    TeamForm f = form(c, 3, false, true);
    const SaveOutcome out = SaveTeam(f);
    // The refusal names table A. Nothing is written: engage stays 1 and evolution stays at the
    // inserted 1/0.
    QCOMPARE(out.status, SaveStatus::EntryChangeRefused);
    QCOMPARE(out.table, Table::A);
    QCOMPARE(ScalarInt("SELECT engage FROM equipes WHERE concours = ? AND equipe = 3", {c}), 1);
    QCOMPARE(evolution(c, 3), qMakePair(1, 0));
    QVERIFY(!EntryChangeRefusedText(Table::A).isEmpty());
}

// The edit must leave exactly the form's slots. The rows are rearranged so that an in-place update
// of existing rows would leave the stray slot 2 and miss slot 1.
void TestTeams::editRewritesTheTeamAsExactlyItsPlayers()
{
    TestDatabase db;
    const int c = InsertCompetition();   // doublettes
    InsertTeams(c, 1);
    // A third row left from another discipline, and slot 1 missing.
    exec("DELETE FROM equipes WHERE concours = ? AND equipe = 1 AND doublon = 1", {c});
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, societe, engage) VALUES (?, 1, 2, 'Extra', 'Club 1', 1)",
         {c});
    // The form has slots 0 and 1, so slot 1 must be recreated and slot 2 removed.
    QCOMPARE(SaveTeam(form(c, 1, true, false)).status, SaveStatus::Saved);
    SqlRows q = exec("SELECT doublon, nom FROM equipes WHERE concours = ? AND equipe = 1 ORDER BY doublon", {c});
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QStringLiteral("Nom0"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QStringLiteral("Nom1"));
    QVERIFY(!q.next());
}

void TestTeams::saveNeverChangesCurrentRounds()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 4, 2);
    // Current rounds are set by hand to 2 and 1 so that any change made by SaveTeam shows.
    exec("UPDATE concours SET tourpri = 2, tourcom = 1 WHERE concours = ?", {c});
    AddMatch(c, Table::B, 1, 1, 1, 2);
    AddMatch(c, Table::B, 1, 2, 3, 0);
    SaveAnswers yes;
    // Both new-match answers are yes, so neither save stops at a question.
    yes.newMatchA = yes.newMatchB = true;
    QCOMPARE(SaveTeam(form(c, 5, false, true), yes).status, SaveStatus::Saved);   // new, late into B
    QCOMPARE(SaveTeam(form(c, 1, false, true), yes).status, SaveStatus::Saved);   // edit
    // Neither a new team nor an edit touches tourpri or tourcom.
    QCOMPARE(ScalarInt("SELECT tourpri FROM concours WHERE concours = ?", {c}), 2);
    QCOMPARE(ScalarInt("SELECT tourcom FROM concours WHERE concours = ?", {c}), 1);
}

// A team saved into tables already drawn: what it is told, what it is given, every
// match of the competition afterwards and the rows it stores. Teams 1..teams are
// registered for the engage value given; the saved team has licences of its own.
void TestTeams::lateEntry_data()
{
    // Matches are given as slash-separated fields, one match per space-separated group, and
    // compared in the same form afterwards.
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("engage");
    QTest::addColumn<QString>("matches");
    QTest::addColumn<QStringList>("before");   // statements run first, with the competition bound
    QTest::addColumn<int>("team");
    QTest::addColumn<bool>("a");
    QTest::addColumn<bool>("b");
    QTest::addColumn<bool>("newMatchA");       // the answer given to table A's question
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("table");            // the table the outcome names; -1: not looked at
    QTest::addColumn<bool>("askedA");          // table A's new-match question is asked
    QTest::addColumn<int>("placedA");
    QTest::addColumn<int>("placedB");
    QTest::addColumn<int>("match");            // the placed side's match; -1: not looked at
    QTest::addColumn<int>("opponent");         // the placed side's opponent; -1: not looked at
    QTest::addColumn<QString>("announced");    // what the operator is told of the free place taken
    QTest::addColumn<QString>("matchesAfter");
    QTest::addColumn<QString>("evolutionAfter");   // principal/complement, or none
    QTest::addColumn<int>("teamRows");
    QTest::addColumn<int>("engageAfter");      // -1: not looked at

    // The enums are kept as ints so that they fit the int columns.
    const int saved = int(SaveStatus::Saved);
    const int ask = int(SaveStatus::AskNewMatch);
    const int hasResult = int(SaveStatus::TableHasResult);
    const int notDrawn = int(LateEntryKind::NotDrawn);
    const int free = int(LateEntryKind::PlacedInFreePlace);
    const int newMatch = int(LateEntryKind::NewMatch);

    // Match 3 of table A holds team 7 against 0. New team 12, ticked for A, takes that place:
    // match 3 becomes 7/12, placedA reports match 3 against opponent 7, and the announcement text
    // names both teams.
    const QString withBye = QStringLiteral("1/1/1/1/2/-/- 1/1/2/3/4/-/- 1/1/3/7/0/-/-");
    QTest::newRow("into a bye")
        << 11 << 1 << withBye << QStringList() << 12 << true << false << false
        << saved << -1 << false << free << notDrawn << 3 << 7
        << QStringLiteral("La rencontre 12 contre 7 peut être lancée")
        << "1/1/1/1/2/-/- 1/1/2/3/4/-/- 1/1/3/7/12/-/-" << "1/0" << 2 << 1;

    const QString full = QStringLiteral("1/1/1/1/2/-/- 1/1/2/3/4/-/-");
    // With no free place in the drawn table A, new team 5 gets AskNewMatch naming table code 1.
    // Nothing is written: no rows and no evolution row.
    QTest::newRow("new match, not answered yet")
        << 4 << 1 << full << QStringList() << 5 << true << false << false
        << ask << 1 << true << notDrawn << notDrawn << -1 << -1 << QString()
        << full << "none" << 0 << -1;
    // Answered yes, a new match 3 of team 5 against 0 is appended, with evolution 1/0 and engage 1
    // on its two rows.
    QTest::newRow("new match, answered yes")
        << 4 << 1 << full << QStringList() << 5 << true << false << true
        << saved << -1 << false << newMatch << notDrawn << 3 << 0 << QString()
        << full + " 1/1/3/5/0/-/-" << "1/0" << 2 << 1;

    // An edit that ticks a drawn table is a late entry like a new team's.
    const QStringList outOfBoth{"UPDATE equipes SET engage = 0, tableau = '.' WHERE concours = ? AND equipe = 5",
                                "UPDATE evolution SET principal = 0 WHERE concours = ? AND equipe = 5"};
    // outOfBoth first takes team 5 out of both tables, so ticking A in an edit is a late entry.
    // Unanswered, its two rows stay and its evolution stays 0/0.
    QTest::newRow("edit joining a drawn table, not answered yet")
        << 5 << 1 << full << outOfBoth << 5 << true << false << false
        << ask << 1 << true << notDrawn << notDrawn << -1 << -1 << QString()
        << full << "0/0" << 2 << 0;
    QTest::newRow("edit joining a drawn table, answered yes")
        << 5 << 1 << full << outOfBoth << 5 << true << false << true
        << saved << -1 << false << newMatch << notDrawn << 3 << 0 << QString()
        << full + " 1/1/3/5/0/-/-" << "1/0" << 2 << 1;

    const QString played = QStringLiteral("1/1/1/1/2/13/5 1/1/2/3/0/-/-");
    // Once match 1 has a score, a new team is refused with TableHasResult naming table 1, before
    // any question, and nothing is written.
    QTest::newRow("refused once the table has a result")
        << 4 << 1 << played << QStringList() << 5 << true << true << false
        << hasResult << 1 << false << notDrawn << notDrawn << -1 << -1 << QString()
        << played << "none" << 0 << -1;

    // A team of both tables enters table A only: table B's result refuses nothing; a
    // table-B-only team is refused by that same result, and writes nothing.
    const QString bPlayed = QStringLiteral("1/1/1/1/2/-/- 1/1/2/3/4/-/- 2/1/1/1/3/13/2");
    // A team ticked for both tables is asked table A's question even though table B already has a
    // result.
    QTest::newRow("both tables, table A's question first")
        << 4 << 3 << bPlayed << QStringList() << 5 << true << true << false
        << ask << 1 << true << notDrawn << notDrawn << -1 << -1 << QString()
        << bPlayed << "none" << 0 << -1;
    // After yes, the new table-A match 3 sorts before table B's match in the stored list, and
    // engage keeps both tables (3).
    QTest::newRow("both tables, table A's question answered yes")
        << 4 << 3 << bPlayed << QStringList() << 5 << true << true << true
        << saved << -1 << false << newMatch << notDrawn << 3 << 0 << QString()
        << "1/1/1/1/2/-/- 1/1/2/3/4/-/- 1/1/3/5/0/-/- 2/1/1/1/3/13/2" << "1/0" << 2 << 3;
    // Team 6, ticked for B only, is refused by table B's result and the outcome names table 2,
    // even though newMatchA is yes.
    QTest::newRow("table B only, refused by table B's result")
        << 4 << 3 << bPlayed << QStringList() << 6 << false << true << true
        << hasResult << 2 << false << notDrawn << notDrawn << -1 << -1 << QString()
        << bPlayed << "none" << 0 << -1;

    // Table B's match 2 holds team 3 with -9 as its second team and scores. Team 4 for B only
    // takes it as a free place: the -9 scores are cleared, evolution becomes 0/1 and engage 2.
    const QString waiting = QStringLiteral("2/1/1/1/2/-/- 2/1/2/3/-9/-9/-9");
    QTest::newRow("table B with only waiting scores")
        << 3 << 2 << waiting << QStringList() << 4 << false << true << false
        << saved << -1 << false << notDrawn << free << 2 << 3 << QString()
        << "2/1/1/1/2/-/- 2/1/2/3/4/-/-" << "0/1" << 2 << 2;

    // Ticked for both tables, a late team plays table A and reaches B only by losing
    // there; the same for an edit that adds the B box to a team of the drawn table A;
    // a table-B-only late team still enters table B.
    const QString both = QStringLiteral("1/1/1/1/2/-/- 1/1/2/3/0/-/- 2/1/1/1/2/-/- 2/1/2/3/0/0/-");
    // Team 4, ticked for both, takes table A's bye in match 2 against team 3. Table B's match 2,
    // which already has a first score, is left as it was.
    QTest::newRow("both tables drawn, ticked for both")
        << 3 << 3 << both << QStringList() << 4 << true << true << false
        << saved << -1 << false << free << notDrawn << 2 << 3
        << QStringLiteral("La rencontre 4 contre 3 peut être lancée")
        << "1/1/1/1/2/-/- 1/1/2/3/4/-/- 2/1/1/1/2/-/- 2/1/2/3/0/0/-" << "1/0" << 2 << 3;
    // Team 3, already in table A's match 2, has only the B box added. Nothing is placed, the
    // matches are unchanged and engage becomes 3.
    QTest::newRow("both tables drawn, the B box added by an edit")
        << 3 << 3 << both
        << QStringList{"UPDATE equipes SET engage = 1 WHERE concours = ? AND equipe = 3",
                       "UPDATE evolution SET principal = 1, complement = 0 WHERE concours = ? AND equipe = 3"}
        << 3 << true << true << false
        << saved << -1 << false << notDrawn << notDrawn << -1 << -1 << QString()
        << both << "1/0" << 2 << 3;
    // Team 5, ticked for B only, takes table B's free place in match 2 beside team 3, leaving
    // table A unchanged.
    QTest::newRow("both tables drawn, table B only")
        << 3 << 3 << both << QStringList() << 5 << false << true << false
        << saved << -1 << false << notDrawn << free << 2 << 3 << QString()
        << "1/1/1/1/2/-/- 1/1/2/3/0/-/- 2/1/1/1/2/-/- 2/1/2/3/5/-/-" << "0/1" << 2 << 2;
}

void TestTeams::lateEntry()
{
    QFETCH(int, teams);
    QFETCH(int, engage);
    QFETCH(QString, matches);
    QFETCH(QStringList, before);
    QFETCH(int, team);
    QFETCH(bool, a);
    QFETCH(bool, b);
    QFETCH(bool, newMatchA);
    QFETCH(int, status);
    QFETCH(int, table);
    QFETCH(bool, askedA);
    QFETCH(int, placedA);
    QFETCH(int, placedB);
    QFETCH(int, match);
    QFETCH(int, opponent);
    QFETCH(QString, announced);
    QFETCH(QString, matchesAfter);
    QFETCH(QString, evolutionAfter);
    QFETCH(int, teamRows);
    QFETCH(int, engageAfter);
    TestDatabase db;
    const int c = InsertCompetition();
    // Teams 1..teams, then the given matches, then the `before` statements, each bound to the
    // competition number.
    InsertTeams(c, teams, engage);
    AddMatches(c, matches);
    for (const QString& sql : before)
        exec(sql, {c});

    SaveAnswers answers;
    answers.newMatchA = newMatchA;
    const SaveOutcome out = SaveTeam(form(c, team, a, b), answers);
    QCOMPARE(int(out.status), status);
    // A table of -1 means the outcome's table is not checked for this row.
    if (table >= 0)
        QCOMPARE(TableCode(out.table), table);
    if (askedA)
        QCOMPARE(NewMatchQuestionText(out.table), QStringLiteral("Le tableau A a déjà été lancé, \r\n") + msg(126));
    QCOMPARE(int(out.placedA.kind), placedA);
    QCOMPARE(int(out.placedB.kind), placedB);
    // The side that was placed, A first. When neither was placed, placedB is read and its match
    // and opponent are skipped by -1.
    const LateEntryOutcome& placed = out.placedA.kind != LateEntryKind::NotDrawn ? out.placedA : out.placedB;
    if (match >= 0)
        QCOMPARE(placed.match, match);
    if (opponent >= 0)
        QCOMPARE(placed.opponent, opponent);
    if (!announced.isEmpty())
        QCOMPARE(MatchCanStartText(team, placed.opponent), announced);

    QCOMPARE(StoredMatches(c), matchesAfter);
    QCOMPARE(rowsOfTeam(c, team), teamRows);
    // "none" means the refused or unanswered new team left no evolution row. Otherwise the text is
    // "principal/complement".
    if (evolutionAfter == QLatin1String("none"))
        QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ? AND equipe = ?", {c, team}), 0);
    else
        QCOMPARE(evolution(c, team), qMakePair(evolutionAfter.section('/', 0, 0).toInt(),
                                               evolutionAfter.section('/', 1, 1).toInt()));
    if (engageAfter >= 0)
        QCOMPARE(ScalarInt("SELECT engage FROM equipes WHERE concours = ? AND equipe = ? AND doublon = 0", {c, team}),
                 engageAfter);
}

void TestTeams::deleteRemovesRowsAndRefusesATeamWithAMatch()
{
    TestDatabase db;
    const int c = InsertCompetition();
    // Three teams; team 2 plays a table-A match.
    InsertTeams(c, 3, 1);
    AddMatch(c, Table::A, 1, 1, 1, 2);
    // A team with a match cannot be deleted: its two rows and its 1/0 evolution remain.
    QCOMPARE(DeleteTeam(c, 2), DeleteStatus::HasMatch);
    QCOMPARE(rowsOfTeam(c, 2), 2);
    QCOMPARE(evolution(c, 2), qMakePair(1, 0));
    QCOMPARE(DeleteTeam(c, 3), DeleteStatus::Deleted);
    QCOMPARE(rowsOfTeam(c, 3), 0);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ? AND equipe = 3", {c}), 0);
    // Deleting again reports NotFound, and an unknown competition reports NoCompetition.
    QCOMPARE(DeleteTeam(c, 3), DeleteStatus::NotFound);
    QCOMPARE(DeleteTeam(c + 1, 1), DeleteStatus::NoCompetition);
    // Teams 1 and 2 remain after team 3's deletion.
    QCOMPARE(TeamNumbers(c), (QList<int>{1, 2}));
}

void TestTeams::deletedHighestNumberIsProposedAgain()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 10);
    // Deleting a middle number leaves the proposal at the highest plus one: 11.
    QCOMPARE(DeleteTeam(c, 5), DeleteStatus::Deleted);
    QCOMPARE(NextTeamNumber(c), 11);
    // Once 10 itself is gone, the highest is 9, so 10 is proposed again.
    QCOMPARE(DeleteTeam(c, 10), DeleteStatus::Deleted);
    QCOMPARE(NextTeamNumber(c), 10);
    // The new team 10 starts clean.
    QCOMPARE(SaveTeam(form(c, 10, false, true)).status, SaveStatus::Saved);
    // The reused number gets fresh progress from its ticks (B only: 0/1), not values left by the
    // deleted team.
    QCOMPARE(evolution(c, 10), qMakePair(0, 1));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestTeams)
#include "tst_teams.moc"
