#include "registration/teams.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QTest>

namespace {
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

QPair<int, int> evolution(int c, int team)
{
    SqlRows q = exec("SELECT principal, complement FROM evolution WHERE concours = ? AND equipe = ?", {c, team});
    if (!q.next())
        return {-99, -99};
    return {q.value(0).toInt(), q.value(1).toInt()};
}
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
    void editJoiningADrawnTableIsALateEntry();
    void editRewritesTheTeamAsExactlyItsPlayers();
    void saveNeverChangesCurrentRounds();
    void lateEntryIntoABye();
    void lateEntryIntoANewMatchNeedsTheAnswer();
    void lateEntryRefusedOnceTableHasResult();
    void tableAQuestionThenTableBRefusalLeavesNothing();
    void tableBWithOnlyWaitingScoresAcceptsLateEntry();
    void lateEntryIntoBothTables();
    void deleteRemovesRowsAndRefusesATeamWithAMatch();
    void deletedHighestNumberIsProposedAgain();
};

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
    const SaveOutcome out = SaveTeam(form(c, 1, a, b, "Club X", 3));
    QCOMPARE(out.status, SaveStatus::Saved);
    QVERIFY(out.isNew);
    SqlRows q = exec("SELECT doublon, nom, prenom, licence, societe, tableau, engage FROM equipes"
                       " WHERE concours = ? AND equipe = 1 ORDER BY doublon", {c});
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
    QVERIFY(!q.next());
    QCOMPARE(evolution(c, 1), qMakePair(principal, complement));
    QCOMPARE(NextTeamNumber(c), 2);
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

void TestTeams::refusalsWriteNothing()
{
    QFETCH(int, what);
    QFETCH(int, status);
    TestDatabase db;
    const int c = InsertCompetition();
    TeamForm f = form(c, 1, true, true);
    switch (what) {
    case 0: f.competition = c + 1; break;
    case 1: f.club.clear(); break;
    case 2: f.club = "   "; break;
    case 3: f.players.clear(); break;
    case 4: f.team = 0; break;
    }
    QCOMPARE(int(SaveTeam(f).status), status);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes"), 0);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution"), 0);
}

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
    QCOMPARE(scalar("SELECT licence FROM equipes WHERE concours = ? AND doublon = 1", {c}).toString(), QString());
    QCOMPARE(scalar("SELECT nom FROM equipes WHERE concours = ? AND doublon = 1", {c}).toString(),
             QStringLiteral("O'Neil"));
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
    InsertTeams(c, 2);   // licences L<c>-<team>-<slot>, clubs "Club 1", "Club 2"
    TeamForm f = form(c, 3, true, false);
    f.players[1].licence = inOtherTeam ? QStringLiteral(" L%1-2-0 ").arg(c) : f.players[0].licence;
    if (otherCase)
        f.players[1].licence = f.players[1].licence.toLower();
    const QString typed = f.players[1].licence.trimmed();
    const SaveOutcome out = SaveTeam(f);
    QCOMPARE(out.status, SaveStatus::DuplicateLicence);
    QCOMPARE(out.duplicate.slot, 1);
    QCOMPARE(out.duplicate.team, inOtherTeam ? 2 : 3);
    QCOMPARE(rowsOfTeam(c, 3), 0);
    const QString expected = inOtherTeam
        ? msg(103) + " : " + typed + "\r\n" + msg(19) + " : Nom2 P0(Club 2)\r\n"
              + msg(104) + " " + msg(17) + " 2\r\n\r\n" + msg(105)
        : msg(103) + " : " + typed + "\r\n" + msg(19) + " : Nom0 Prenom0(Club X)\r\n" + msg(104) + " " + msg(17)
              + " 3\r\n\r\n" + msg(105);
    QCOMPARE(DuplicateLicenceText(out.duplicate), expected);
}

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
    QCOMPARE(ScalarInt("SELECT engage FROM equipes WHERE concours = ? AND equipe = 2 AND doublon = 1", {c}),
             EngageValue(a, b));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ?", {c}), 2);
}

void TestTeams::editLeavingADrawnTableIsRefused()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 4, 1);
    AddMatch(c, 1, 1, 1, 1, 2);
    AddMatch(c, 1, 1, 2, 3, 4);
    TeamForm f = form(c, 3, false, true);
    const SaveOutcome out = SaveTeam(f);
    QCOMPARE(out.status, SaveStatus::EntryChangeRefused);
    QCOMPARE(out.table, 1);
    QCOMPARE(ScalarInt("SELECT engage FROM equipes WHERE concours = ? AND equipe = 3", {c}), 1);
    QCOMPARE(evolution(c, 3), qMakePair(1, 0));
    QVERIFY(!EntryChangeRefusedText(1).isEmpty());
}

void TestTeams::editJoiningADrawnTableIsALateEntry()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 5, 1);
    exec("UPDATE equipes SET engage = 0, tableau = '.' WHERE concours = ? AND equipe = 5", {c});
    exec("UPDATE evolution SET principal = 0 WHERE concours = ? AND equipe = 5", {c});
    AddMatch(c, 1, 1, 1, 1, 2);
    AddMatch(c, 1, 1, 2, 3, 4);
    TeamForm f = form(c, 5, true, false);
    QCOMPARE(SaveTeam(f).status, SaveStatus::AskNewMatch);
    QCOMPARE(scoresCount(c), 2);
    SaveAnswers yes;
    yes.newMatchA = true;
    const SaveOutcome out = SaveTeam(f, yes);
    QCOMPARE(out.status, SaveStatus::Saved);
    QCOMPARE(out.placedA.kind, LateEntryKind::NewMatch);
    QCOMPARE(out.placedA.match, 3);
    QCOMPARE(evolution(c, 5), qMakePair(1, 0));
}

void TestTeams::editRewritesTheTeamAsExactlyItsPlayers()
{
    TestDatabase db;
    const int c = InsertCompetition();   // doublettes
    InsertTeams(c, 1);
    // A third row left from another discipline, and slot 1 missing.
    exec("DELETE FROM equipes WHERE concours = ? AND equipe = 1 AND doublon = 1", {c});
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, societe, engage) VALUES (?, 1, 2, 'Extra', 'Club 1', 1)",
         {c});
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
    exec("UPDATE concours SET tourpri = 2, tourcom = 1 WHERE concours = ?", {c});
    AddMatch(c, 2, 1, 1, 1, 2);
    AddMatch(c, 2, 1, 2, 3, 0);
    SaveAnswers yes;
    yes.newMatchA = yes.newMatchB = true;
    QCOMPARE(SaveTeam(form(c, 5, false, true), yes).status, SaveStatus::Saved);   // new, late into B
    QCOMPARE(SaveTeam(form(c, 1, false, true), yes).status, SaveStatus::Saved);   // edit
    QCOMPARE(ScalarInt("SELECT tourpri FROM concours WHERE concours = ?", {c}), 2);
    QCOMPARE(ScalarInt("SELECT tourcom FROM concours WHERE concours = ?", {c}), 1);
}

void TestTeams::lateEntryIntoABye()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 11, 1);
    AddMatch(c, 1, 1, 1, 1, 2);
    AddMatch(c, 1, 1, 2, 3, 4);
    AddMatch(c, 1, 1, 3, 7, 0);
    const SaveOutcome out = SaveTeam(form(c, 12, true, false));
    QCOMPARE(out.status, SaveStatus::Saved);
    QCOMPARE(out.placedA.kind, LateEntryKind::PlacedInFreePlace);
    QCOMPARE(out.placedA.opponent, 7);
    QCOMPARE(ScalarInt("SELECT Equipe_2 FROM scores WHERE concours = ? AND tableau = 1 AND rencontre = 3", {c}), 12);
    QCOMPARE(scoresCount(c), 3);
    QCOMPARE(MatchCanStartText(12, out.placedA.opponent), QStringLiteral("La rencontre 12 contre 7 peut être lancée"));
    QCOMPARE(rowsOfTeam(c, 12), 2);
    QCOMPARE(evolution(c, 12), qMakePair(1, 0));
}

void TestTeams::lateEntryIntoANewMatchNeedsTheAnswer()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 4, 1);
    AddMatch(c, 1, 1, 1, 1, 2);
    AddMatch(c, 1, 1, 2, 3, 4);
    const SaveOutcome ask = SaveTeam(form(c, 5, true, false));
    QCOMPARE(ask.status, SaveStatus::AskNewMatch);
    QCOMPARE(ask.table, 1);
    QCOMPARE(rowsOfTeam(c, 5), 0);
    QCOMPARE(NewMatchQuestionText(1), QStringLiteral("Le tableau A a déjà été lancé, \r\n") + msg(126));
    SaveAnswers yes;
    yes.newMatchA = true;
    const SaveOutcome out = SaveTeam(form(c, 5, true, false), yes);
    QCOMPARE(out.status, SaveStatus::Saved);
    QCOMPARE(out.placedA.kind, LateEntryKind::NewMatch);
    SqlRows q = exec("SELECT tour, rencontre, Equipe_2, score_1 FROM scores WHERE concours = ? AND Equipe_1 = 5", {c});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 3);
    QCOMPARE(q.value(2).toInt(), 0);
    QVERIFY(q.value(3).isNull());
}

void TestTeams::lateEntryRefusedOnceTableHasResult()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 4, 1);
    AddMatch(c, 1, 1, 1, 1, 2, 13, 5);
    AddMatch(c, 1, 1, 2, 3, 0);
    const SaveOutcome out = SaveTeam(form(c, 5, true, true));
    QCOMPARE(out.status, SaveStatus::TableHasResult);
    QCOMPARE(out.table, 1);
    QCOMPARE(rowsOfTeam(c, 5), 0);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ? AND equipe = 5", {c}), 0);
    QCOMPARE(ScalarInt("SELECT Equipe_2 FROM scores WHERE concours = ? AND rencontre = 2", {c}), 0);
}

void TestTeams::tableAQuestionThenTableBRefusalLeavesNothing()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 4, 3);
    AddMatch(c, 1, 1, 1, 1, 2);
    AddMatch(c, 1, 1, 2, 3, 4);
    AddMatch(c, 2, 1, 1, 1, 3, 13, 2);
    // A team of both tables enters table A only: table B's result refuses nothing.
    const SaveOutcome asked = SaveTeam(form(c, 5, true, true));
    QCOMPARE(asked.status, SaveStatus::AskNewMatch);
    QCOMPARE(asked.table, 1);
    QCOMPARE(rowsOfTeam(c, 5), 0);
    SaveAnswers yes;
    yes.newMatchA = true;
    const SaveOutcome out = SaveTeam(form(c, 5, true, true), yes);
    QCOMPARE(out.status, SaveStatus::Saved);
    QCOMPARE(out.placedA.kind, LateEntryKind::NewMatch);
    QCOMPARE(out.placedB.kind, LateEntryKind::NotDrawn);
    QCOMPARE(scoresCount(c), 4);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM scores WHERE concours = ? AND tableau = 2", {c}), 1);
    QCOMPARE(evolution(c, 5), qMakePair(1, 0));

    // A table-B-only team is refused by that same result, and writes nothing.
    const SaveOutcome bOnly = SaveTeam(form(c, 6, false, true), yes);
    QCOMPARE(bOnly.status, SaveStatus::TableHasResult);
    QCOMPARE(bOnly.table, 2);
    QCOMPARE(rowsOfTeam(c, 6), 0);
}

void TestTeams::tableBWithOnlyWaitingScoresAcceptsLateEntry()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 3, 2);
    AddMatch(c, 2, 1, 1, 1, 2);
    AddMatch(c, 2, 1, 2, 3, -9, -9, -9);
    const SaveOutcome out = SaveTeam(form(c, 4, false, true));
    QCOMPARE(out.status, SaveStatus::Saved);
    QCOMPARE(out.placedB.kind, LateEntryKind::PlacedInFreePlace);
    QCOMPARE(out.placedB.match, 2);
    QCOMPARE(ScalarInt("SELECT Equipe_2 FROM scores WHERE concours = ? AND tableau = 2 AND rencontre = 2", {c}), 4);
    QVERIFY(scalar("SELECT score_1 FROM scores WHERE concours = ? AND tableau = 2 AND rencontre = 2", {c}).isNull());
    QCOMPARE(evolution(c, 4), qMakePair(0, 1));
}

void TestTeams::lateEntryIntoBothTables()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 3, 3);
    AddMatch(c, 1, 1, 1, 1, 2);
    AddMatch(c, 1, 1, 2, 3, 0);
    AddMatch(c, 2, 1, 1, 1, 2);
    AddMatch(c, 2, 1, 2, 3, 0, 0);
    const SaveOutcome out = SaveTeam(form(c, 4, true, true));
    QCOMPARE(out.status, SaveStatus::Saved);
    // Ticked for both tables, the late team plays table A and reaches B only by losing there.
    QCOMPARE(out.placedA.kind, LateEntryKind::PlacedInFreePlace);
    QCOMPARE(out.placedB.kind, LateEntryKind::NotDrawn);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM scores WHERE concours = ? AND tableau = 1 AND Equipe_2 = 4", {c}), 1);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM scores WHERE concours = ? AND tableau = 2 AND (Equipe_1 = 4 OR Equipe_2 = 4)",
                 {c}), 0);
    QCOMPARE(evolution(c, 4), qMakePair(1, 0));
    QCOMPARE(ScalarInt("SELECT engage FROM equipes WHERE concours = ? AND equipe = 4", {c}), 3);

    // The same for an edit that adds the B box to a team of the drawn table A.
    exec("UPDATE equipes SET engage = 1 WHERE concours = ? AND equipe = 3", {c});
    exec("UPDATE evolution SET principal = 1, complement = 0 WHERE concours = ? AND equipe = 3", {c});
    const SaveOutcome edit = SaveTeam(form(c, 3, true, true));
    QCOMPARE(edit.status, SaveStatus::Saved);
    QCOMPARE(edit.placedB.kind, LateEntryKind::NotDrawn);
    QCOMPARE(ScalarInt("SELECT Equipe_2 FROM scores WHERE concours = ? AND tableau = 2 AND rencontre = 2", {c}), 0);
    QCOMPARE(evolution(c, 3), qMakePair(1, 0));

    // A table-B-only late team still enters table B.
    const SaveOutcome bOnly = SaveTeam(form(c, 5, false, true));
    QCOMPARE(bOnly.status, SaveStatus::Saved);
    QCOMPARE(bOnly.placedB.kind, LateEntryKind::PlacedInFreePlace);
    QCOMPARE(ScalarInt("SELECT Equipe_2 FROM scores WHERE concours = ? AND tableau = 2 AND rencontre = 2", {c}), 5);
    QCOMPARE(evolution(c, 5), qMakePair(0, 1));
}

void TestTeams::deleteRemovesRowsAndRefusesATeamWithAMatch()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 3, 1);
    AddMatch(c, 1, 1, 1, 1, 2);
    QCOMPARE(DeleteTeam(c, 2), DeleteStatus::HasMatch);
    QCOMPARE(rowsOfTeam(c, 2), 2);
    QCOMPARE(evolution(c, 2), qMakePair(1, 0));
    QCOMPARE(DeleteTeam(c, 3), DeleteStatus::Deleted);
    QCOMPARE(rowsOfTeam(c, 3), 0);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ? AND equipe = 3", {c}), 0);
    QCOMPARE(DeleteTeam(c, 3), DeleteStatus::NotFound);
    QCOMPARE(DeleteTeam(c + 1, 1), DeleteStatus::NoCompetition);
    QCOMPARE(TeamNumbers(c), (QList<int>{1, 2}));
}

void TestTeams::deletedHighestNumberIsProposedAgain()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 10);
    QCOMPARE(DeleteTeam(c, 5), DeleteStatus::Deleted);
    QCOMPARE(NextTeamNumber(c), 11);
    QCOMPARE(DeleteTeam(c, 10), DeleteStatus::Deleted);
    QCOMPARE(NextTeamNumber(c), 10);
    // The new team 10 starts clean.
    QCOMPARE(SaveTeam(form(c, 10, false, true)).status, SaveStatus::Saved);
    QCOMPARE(evolution(c, 10), qMakePair(0, 1));
}

QTEST_MAIN(TestTeams)
#include "tst_teams.moc"
