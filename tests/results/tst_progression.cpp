// The progression and the score save, case by case: winner advancement, the final,
// losers towards table B, corrections, refusals, rollback of a failed result.
#include "core/messages.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "platform/database.h"
#include "results/matchentry.h"
#include "results/progression.h"
#include "tests/support/testsupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {

void addTemplate(int c, Table table, int tour, int match, int a, int b)
{
    exec("INSERT INTO tirages_zub (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, ?, ?, ?, ?, ?)",
         {c, TableCode(table), tour, match, a, b});
}

struct Row {
    int tour = -1, e1 = -1, e2 = -1;
    QVariant s1, s2;
};
Row row(int c, Table table, int match)
{
    SqlRows q = exec("SELECT tour, Equipe_1, Equipe_2, score_1, score_2 FROM scores"
                       " WHERE concours = ? AND tableau = ? AND rencontre = ?", {c, TableCode(table), match});
    if (!q.next())
        return {};
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3), q.value(4)};
}

int principal(int c, int team)
{
    return scalar("SELECT principal FROM evolution WHERE concours = ? AND equipe = ?", {c, team}).toInt();
}
int complement(int c, int team)
{
    return scalar("SELECT complement FROM evolution WHERE concours = ? AND equipe = ?", {c, team}).toInt();
}
void setComplement(int c, int team, int v)
{
    exec("UPDATE evolution SET complement = ? WHERE concours = ? AND equipe = ?", {v, c, team});
}

// Every row of the competition's matches, as text, to see that nothing else moved.
QStringList allRows(int c)
{
    QStringList out;
    SqlRows q = exec("SELECT tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2, score_reel FROM scores"
                       " WHERE concours = ? ORDER BY tableau, rencontre", {c});
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < 8; ++i)
            f << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        out << f.join(',');
    }
    SqlRows e = exec("SELECT equipe, principal, complement FROM evolution WHERE concours = ? ORDER BY equipe", {c});
    while (e.next())
        out << QStringLiteral("evo %1 %2 %3").arg(e.value(0).toInt()).arg(e.value(1).toInt()).arg(e.value(2).toInt());
    return out;
}

// confirm: the operator says Oui to replacing a stored result.
ResultSaveOutcome save(int c, Table table, int match, const QString& s1, const QString& s2,
                 TableBAnswer answer = TableBAnswer::NotAsked, bool confirm = true)
{
    const auto r = ReadMatch(c, table, match);
    SaveRequest req;
    req.competition = c;
    req.table = table;
    req.match = match;
    req.team1 = r ? r->team1 : 0;
    req.team2 = r ? r->team2 : 0;
    req.score1 = s1;
    req.score2 = s2;
    req.typed = true;
    req.tableB = answer;
    req.replaceConfirmed = confirm;
    return SaveMatchResult(CompetitionState::instance(), req);
}

// DrawnCompetition (table B empty), loaded as the current competition.
int drawnCompetition(int teams, int registered = 0)
{
    const int c = DrawnCompetition(teams, registered);
    CompetitionState::instance().load(c);
    return c;
}

// Table A with a fixed template: matches 1..3 in round 1 (teams 1-2, 3-4, 5-6),
// round 2: match 4 = winner of 1 with a bye, match 5 = winners of 2 and 3,
// round 3 (final): match 6 = winners of 4 and 5.
int fixedBracket()
{
    const int c = drawnCompetition(6);
    addTemplate(c, Table::A, 2, 4, 1, 0);
    addTemplate(c, Table::A, 2, 5, 2, 3);
    addTemplate(c, Table::A, 3, 6, 4, 5);
    exec("UPDATE concours SET nbtours_a = 4 WHERE concours = ?", {c});
    CompetitionState::instance().setRoundCount(Table::A, 4);
    return c;
}

} // namespace

class TestProgression : public QObject {
    Q_OBJECT
private slots:
    void advanceWinnerWalksTheTemplate();
    void advanceWinnerNeverOverwritesAMatch();
    void failedProgressionKeepsNothing();
    void unansweredQuestionRollsBack();
    void firstResultMovesTheByesOnAndTheFinalEndsThere();
    void currentRoundFollowsTheFirstCountedResult();
    void failedFirstResultOfARoundKeepsTheRound();
    void loserTowardsTableB_data();
    void loserTowardsTableB();
    void correctionWithTheSameWinnerChangesOnlyTheFigures();
    void correctionBeforeTableBBegins();
    void correctionOnceTableBHasBegun_data();
    void correctionOnceTableBHasBegun();
    void correctionInTableB();
    void waitingPlaceBecomesAByeAtTableBFirstResult();
    void withoutZubOnlyTheRowIsWritten();
    void progressionFlagReadUnderTheWriteLock();
    void saveRefusals_data();
    void saveRefusals();
    void pairTypedByHandAndShownMatch();
    void actsOnTheChosenCompetition();
    void findTeamMatch();
    void remainingMatchesText();
    void figures_data();
    void figures();
};

void TestProgression::advanceWinnerWalksTheTemplate()
{
    TestDatabase db;
    const int c = fixedBracket();
    AdvanceWinner(c, Table::A, 2, 3);
    Row r = row(c, Table::A, 5);
    QCOMPARE(r.tour, 2);
    QCOMPARE(r.e1, 3);
    QCOMPARE(r.e2, WaitingTeam);
    QCOMPARE(r.s1.toInt(), WaitingTeam);
    QCOMPARE(r.s2.toInt(), WaitingTeam);
    QCOMPARE(principal(c, 3), 2);

    AdvanceWinner(c, Table::A, 3, 5);   // the second qualifier completes the waiting row
    r = row(c, Table::A, 5);
    QCOMPARE(r.e1, 3);
    QCOMPARE(r.e2, 5);
    QVERIFY(r.s1.isNull() && r.s2.isNull());

    AdvanceWinner(c, Table::A, 1, 1);   // through the bye of match 4 into the final
    r = row(c, Table::A, 4);
    QCOMPARE(r.e1, 1);
    QCOMPARE(r.e2, 0);
    QVERIFY(r.s1.isNull() && r.s2.isNull());
    r = row(c, Table::A, 6);
    QCOMPARE(r.tour, 3);
    QCOMPARE(r.e1, 1);
    QCOMPARE(r.e2, WaitingTeam);
    QCOMPARE(principal(c, 1), 3);
    QCOMPARE(complement(c, 1), 0);

    // Table B: the round reached goes into complement, principal stays.
    AddMatch(c, Table::B, 1, 1, 7, 8);
    AddMatch(c, Table::B, 1, 2, 9, 10);
    addTemplate(c, Table::B, 2, 3, 1, 2);
    exec("UPDATE evolution SET principal = 1, complement = 1 WHERE concours = ? AND equipe = 2", {c});
    exec("UPDATE concours SET nbtours_b = 3 WHERE concours = ?", {c});
    AdvanceWinner(c, Table::B, 1, 2);
    QCOMPARE(complement(c, 2), 2);
    QCOMPARE(principal(c, 2), 1);
}

void TestProgression::advanceWinnerNeverOverwritesAMatch()
{
    TestDatabase db;
    const int c = fixedBracket();
    AddMatch(c, Table::A, 2, 5, 3, 5, 13, 7);   // already played
    const QStringList before = allRows(c);
    {
        Transaction t;
        QVERIFY_THROWS_EXCEPTION(ProgressionError, AdvanceWinner(c, Table::A, 2, 4));
    }
    QCOMPARE(allRows(c), before);
    // The final's winner has no next match: refused, never a silent stop.
    QVERIFY_THROWS_EXCEPTION(ProgressionError, AdvanceWinner(c, Table::A, 6, 1));
    // A team that already stands in its next match is not placed twice.
    AdvanceWinner(c, Table::A, 3, 5);
    QCOMPARE(allRows(c).size(), before.size());
    QCOMPARE(row(c, Table::A, 5).s1.toInt(), 13);
}

void TestProgression::failedProgressionKeepsNothing()
{
    TestDatabase db;
    const int c = drawnCompetition(8);
    // Every round-2 match number already holds two other teams: the winner cannot go on.
    for (int m = 5; m <= 8; ++m)
        AddMatch(c, Table::A, 2, m, 90 + m, 80 + m);
    const QStringList before = allRows(c);
    const int roundA = CompetitionState::instance().currentRound(Table::A);
    const ResultSaveOutcome out = save(c, Table::A, 1, "13", "4");
    QCOMPARE(out.status, ResultSaveStatus::Failed);
    QVERIFY(!out.text.isEmpty());
    QCOMPARE(allRows(c), before);
    QCOMPARE(scalar("SELECT count(*) FROM tnequipes WHERE concours = ?", {c}).toInt(), 0);
    QCOMPARE(scalar("SELECT count(*) FROM tirages_zub WHERE concours = ?", {c}).toInt(), 0);
    QCOMPARE(scalar("SELECT nbtours_a FROM concours WHERE concours = ?", {c}).toInt(), 0);
    QCOMPARE(CompetitionState::instance().roundCount(Table::A), 0);
    QCOMPARE(CompetitionState::instance().currentRound(Table::A), roundA);

    // Once the bad rows are gone the same entry is a first result, not a correction.
    exec("DELETE FROM scores WHERE concours = ? AND tour = 2", {c});
    const ResultSaveOutcome again = save(c, Table::A, 1, "13", "4");
    QCOMPARE(again.status, ResultSaveStatus::Saved);
    QCOMPARE(again.correction, 0);
    QCOMPARE(CompetitionState::instance().roundCount(Table::A), 4);
    QCOMPARE(principal(c, 1), 2);
}

void TestProgression::unansweredQuestionRollsBack()
{
    TestDatabase db;
    const int c = drawnCompetition(4, 8);
    AddMatch(c, Table::B, 1, 1, 5, 6);
    const QStringList before = allRows(c);
    {
        Transaction t;
        exec("UPDATE scores SET score_1 = 13, score_2 = 5 WHERE concours = ? AND tableau = 1 AND rencontre = 1", {c});
        QVERIFY_THROWS_EXCEPTION(TableBQuestionNeeded, ProcessMatchResult(CompetitionState::instance(), c, 1, Table::A, 1, 1, 2, 0));
        QCOMPARE(CompetitionState::instance().roundCount(Table::A), 3);   // built inside the action...
    }
    QCOMPARE(CompetitionState::instance().roundCount(Table::A), 0);       // ...and put back with it
    QCOMPARE(allRows(c), before);
    QCOMPARE(scalar("SELECT count(*) FROM tirages_zub WHERE concours = ?", {c}).toInt(), 0);
}

void TestProgression::firstResultMovesTheByesOnAndTheFinalEndsThere()
{
    TestDatabase db;
    BoxScript boxes;
    const int c = drawnCompetition(3);   // match 1: 1-2, match 2: team 3 with a bye
    QCOMPARE(save(c, Table::A, 1, "6", "13").status, ResultSaveStatus::Saved);
    QCOMPARE(CompetitionState::instance().roundCount(Table::A), 3);
    Row f = row(c, Table::A, 3);   // the final, fed by the winner first and the bye team second
    QCOMPARE(f.tour, 2);
    QCOMPARE(f.e1, 2);
    QCOMPARE(f.e2, 3);
    QVERIFY(f.s1.isNull() && f.s2.isNull());
    QCOMPARE(principal(c, 3), 2);
    QCOMPARE(complement(c, 1), -1);   // table B not drawn: a candidate, no question

    const QStringList beforeFinal = allRows(c);
    QCOMPARE(save(c, Table::A, 3, "13", "11").status, ResultSaveStatus::Saved);
    QCOMPARE(complement(c, 3), 0);    // the final's loser is not offered to table B
    QCOMPARE(CompetitionState::instance().currentRound(Table::A), 2);             // the final is the current round now
    const ResultSaveOutcome again = save(c, Table::A, 3, "8", "13");   // re-entered with the other winner
    QCOMPARE(again.correction, 1);
    QStringList after = allRows(c);
    QCOMPARE(after.size(), beforeFinal.size());
    QCOMPARE(principal(c, 2), 2);
    QCOMPARE(principal(c, 3), 2);
    QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND tour > 2", {c}).toInt(), 0);
    QVERIFY(boxes.texts.isEmpty());
}

// The current round follows the highest round that a result has reached, whatever
// the result's kind, and never moves back.
void TestProgression::currentRoundFollowsTheFirstCountedResult()
{
    TestDatabase db;
    const int c = fixedBracket();
    CompetitionState::instance().setCurrentRound(Table::A, 1);
    const auto stored = [c] { return scalar("SELECT tourpri FROM concours WHERE concours = ?", {c}).toInt(); };
    QCOMPARE(save(c, Table::A, 2, "13", "0").status, ResultSaveStatus::Saved);
    QCOMPARE(save(c, Table::A, 3, "13", "-1").status, ResultSaveStatus::Saved);
    QCOMPARE(stored(), 1);
    // 13-0 in round 2 makes round 2 current.
    QCOMPARE(save(c, Table::A, 5, "0", "13").status, ResultSaveStatus::Saved);
    QCOMPARE(CompetitionState::instance().currentRound(Table::A), 2);
    QCOMPARE(stored(), 2);
    // The first counted result of round 1 does not take the round back.
    QCOMPARE(save(c, Table::A, 1, "13", "5").status, ResultSaveStatus::Saved);
    QCOMPARE(CompetitionState::instance().currentRound(Table::A), 2);
    QCOMPARE(stored(), 2);
    // A correction of round 1 leaves it too.
    QCOMPARE(save(c, Table::A, 1, "13", "8").status, ResultSaveStatus::Saved);
    QCOMPARE(stored(), 2);
}

// The first counted result of round 2 makes round 2 current, then its winner
// cannot go on: the cached round and the stored one both stay at 1.
void TestProgression::failedFirstResultOfARoundKeepsTheRound()
{
    TestDatabase db;
    const int c = fixedBracket();
    CompetitionState& state = CompetitionState::instance();
    QCOMPARE(save(c, Table::A, 2, "13", "5").status, ResultSaveStatus::Saved);
    QCOMPARE(save(c, Table::A, 3, "13", "4").status, ResultSaveStatus::Saved);
    QCOMPARE(row(c, Table::A, 5).e2, 5);
    QCOMPARE(state.currentRound(Table::A), 1);
    AddMatch(c, Table::A, 3, 6, 90, 91);   // the final already holds two other teams
    const QStringList before = allRows(c);
    const ResultSaveOutcome out = save(c, Table::A, 5, "13", "4");
    QCOMPARE(out.status, ResultSaveStatus::Failed);
    QCOMPARE(state.currentRound(Table::A), 1);
    QCOMPARE(scalar("SELECT tourpri FROM concours WHERE concours = ?", {c}).toInt(), 1);
    QCOMPARE(state.roundCount(Table::A), 4);
    QCOMPARE(allRows(c), before);
    // Once the final is free the same result goes through and round 2 is current.
    exec("DELETE FROM scores WHERE concours = ? AND rencontre = 6", {c});
    QCOMPARE(save(c, Table::A, 5, "13", "4").status, ResultSaveStatus::Saved);
    QCOMPARE(state.currentRound(Table::A), 2);
    QCOMPARE(scalar("SELECT tourpri FROM concours WHERE concours = ?", {c}).toInt(), 2);
}

void TestProgression::loserTowardsTableB_data()
{
    QTest::addColumn<QString>("tableB");     // how table B stands before the result
    QTest::addColumn<int>("complementBefore");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("answer");         // 0 = Yes, 1 = No
    QTest::addColumn<int>("complementAfter");
    QTest::addColumn<int>("placedIn");       // table-B match holding the loser, 0 = none
    QTest::addColumn<int>("placedSide");

    QTest::newRow("not drawn") << "none" << 0 << false << 0 << -1 << 0 << 0;
    QTest::newRow("not drawn, already taking part") << "none" << 1 << false << 0 << 1 << 0 << 0;
    QTest::newRow("drawn, Yes, first bye in match order") << "byes" << 0 << true << 0 << 1 << 2 << 2;
    QTest::newRow("drawn, Yes, waiting place") << "waiting" << 0 << true << 0 << 1 << 2 << 2;
    QTest::newRow("drawn, Yes, new match") << "full" << 0 << true << 0 << 1 << 3 << 1;
    QTest::newRow("drawn, No") << "byes" << 0 << true << 1 << -1 << 0 << 0;
    QTest::newRow("loser already in round 1") << "holds loser" << 1 << false << 0 << 1 << 1 << 1;
    QTest::newRow("begun") << "begun" << 0 << false << 0 << 0 << 0 << 0;
}

void TestProgression::loserTowardsTableB()
{
    QFETCH(QString, tableB);
    QFETCH(int, complementBefore);
    QFETCH(bool, asked);
    QFETCH(int, answer);
    QFETCH(int, complementAfter);
    QFETCH(int, placedIn);
    QFETCH(int, placedSide);
    TestDatabase db;
    const int c = drawnCompetition(4, 12);   // table A: 1-2, 3-4; teams 5.. for table B
    const int loser = 2;
    setComplement(c, loser, complementBefore);
    if (tableB == "byes") {
        AddMatch(c, Table::B, 1, 1, 5, 6);
        AddMatch(c, Table::B, 1, 2, 7, 0);
        AddMatch(c, Table::B, 1, 3, 8, 0);
    } else if (tableB == "waiting") {
        AddMatch(c, Table::B, 1, 1, 5, 6);
        AddMatch(c, Table::B, 1, 2, 7, WaitingTeam, WaitingTeam, WaitingTeam);
    } else if (tableB == "full") {
        AddMatch(c, Table::B, 1, 1, 5, 6);
        AddMatch(c, Table::B, 1, 2, 7, 8);
    } else if (tableB == "holds loser") {
        AddMatch(c, Table::B, 1, 1, loser, 6);
    } else if (tableB == "begun") {
        AddMatch(c, Table::B, 1, 1, 5, 6, 13, 2);
        AddMatch(c, Table::B, 1, 2, 7, 8);
    }
    const QStringList before = allRows(c);
    ResultSaveOutcome out = save(c, Table::A, 1, "13", "3");
    if (asked) {
        QCOMPARE(out.status, ResultSaveStatus::AskTableB);
        QCOMPARE(out.text, TableBQuestionText());
        QCOMPARE(allRows(c), before);   // asked before anything is written
        out = save(c, Table::A, 1, "13", "3", answer == 0 ? TableBAnswer::Yes : TableBAnswer::No);
    }
    QCOMPARE(out.status, ResultSaveStatus::Saved);
    QCOMPARE(complement(c, loser), complementAfter);
    if (placedIn) {
        const Row r = row(c, Table::B, placedIn);
        QCOMPARE(r.tour, 1);
        QCOMPARE(placedSide == 1 ? r.e1 : r.e2, loser);
        if (tableB == "full")
            QCOMPARE(r.e2, 0);
        QVERIFY(r.s1.isNull() && r.s2.isNull());
    }
    const int standing = scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2"
                                " AND (Equipe_1 = ? OR Equipe_2 = ?)", {c, loser, loser}).toInt();
    QCOMPARE(standing, placedIn ? 1 : 0);
    if (tableB == "byes" && answer == 0)
        QCOMPARE(row(c, Table::B, 3).e2, 0);   // the later bye stays free
}

void TestProgression::correctionWithTheSameWinnerChangesOnlyTheFigures()
{
    TestDatabase db;
    const int c = drawnCompetition(8);
    QCOMPARE(save(c, Table::A, 1, "13", "4").status, ResultSaveStatus::Saved);
    QCOMPARE(save(c, Table::A, 2, "13", "4").status, ResultSaveStatus::Saved);
    QStringList before = allRows(c);
    // Unconfirmed, a stored result is not replaced: the question comes first.
    const ResultSaveOutcome asked = save(c, Table::A, 1, "13", "11", TableBAnswer::NotAsked, false);
    QCOMPARE(asked.status, ResultSaveStatus::AskReplace);
    QCOMPARE(asked.text, QStringLiteral("Ce match a déjà un résultat (13:4). Voulez-vous le remplacer ?"));
    QCOMPARE(allRows(c), before);
    const ResultSaveOutcome out = save(c, Table::A, 1, "13", "11");
    QCOMPARE(out.correction, 1);
    QStringList after = allRows(c);
    QCOMPARE(after.size(), before.size());
    int changed = 0;
    for (int i = 0; i < after.size(); ++i)
        changed += after[i] != before[i] ? 1 : 0;
    QCOMPARE(changed, 1);
    QCOMPARE(row(c, Table::A, 1).s2.toInt(), 11);
}

void TestProgression::correctionBeforeTableBBegins()
{
    TestDatabase db;
    const int c = drawnCompetition(8, 12);
    AddMatch(c, Table::B, 1, 1, 9, 10);
    AddMatch(c, Table::B, 1, 2, 11, 0);
    for (int t = 9; t <= 11; ++t)
        setComplement(c, t, 1);
    // 1 beats 2; 2 goes to table B (Yes) into the bye of match 2.
    QCOMPARE(save(c, Table::A, 1, "13", "5").status, ResultSaveStatus::AskTableB);
    QCOMPARE(save(c, Table::A, 1, "13", "5", TableBAnswer::Yes).status, ResultSaveStatus::Saved);
    QCOMPARE(row(c, Table::B, 2).e2, 2);
    // 1 goes on: it wins round 2 as well when its opponent arrives.
    QCOMPARE(save(c, Table::A, 2, "13", "5", TableBAnswer::No).status, ResultSaveStatus::Saved);
    QCOMPARE(complement(c, 4), -1);
    int round2 = scalar("SELECT rencontre FROM scores WHERE concours = ? AND tableau = 1 AND tour = 2"
                        " AND (Equipe_1 = 1 OR Equipe_2 = 1)", {c}).toInt();
    QVERIFY(round2 > 0);
    const int principal1 = principal(c, 1);
    QCOMPARE(principal1, 2);

    // The result of match 1 is re-entered with 2 winning.
    const ResultSaveOutcome out = save(c, Table::A, 1, "9", "13");
    QCOMPARE(out.status, ResultSaveStatus::Saved);
    QCOMPARE(out.correction, 1);
    const Row r2 = row(c, Table::A, round2);
    QVERIFY(r2.e1 == 2 || r2.e2 == 2);
    QVERIFY(r2.e1 != 1 && r2.e2 != 1);
    // Table B's round 1: the new loser stands where the old one stood.
    QCOMPARE(row(c, Table::B, 2).e2, 1);
    QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2 AND (Equipe_1 = 2 OR"
                    " Equipe_2 = 2)", {c}).toInt(), 0);
    QCOMPARE(principal(c, 2), 2);
    QCOMPARE(principal(c, 1), 1);
    QCOMPARE(complement(c, 1), 1);
    QCOMPARE(complement(c, 2), 0);
}

void TestProgression::correctionOnceTableBHasBegun_data()
{
    QTest::addColumn<bool>("played");
    QTest::newRow("old loser not played in table B yet") << false;
    QTest::newRow("old loser already played in table B") << true;
}

// Table B has begun. A table-A correction with another winner hands the old loser's
// table-B place to the new loser as long as the old loser has played no table-B
// match; once it has, table B stays as it stands and the question says so.
void TestProgression::correctionOnceTableBHasBegun()
{
    QFETCH(bool, played);
    TestDatabase db;
    const int c = drawnCompetition(8, 12);
    AddMatch(c, Table::B, 1, 1, 9, 10);
    AddMatch(c, Table::B, 1, 2, 11, WaitingTeam, WaitingTeam, WaitingTeam);
    for (int t = 9; t <= 11; ++t)
        setComplement(c, t, 1);
    QCOMPARE(save(c, Table::A, 1, "13", "5", TableBAnswer::Yes).status, ResultSaveStatus::Saved);   // 2 into the waiting place
    QCOMPARE(row(c, Table::B, 2).e2, 2);
    QCOMPARE(save(c, Table::B, 1, "13", "7").status, ResultSaveStatus::Saved);   // table B begins
    if (played)
        QCOMPARE(save(c, Table::B, 2, "13", "4").status, ResultSaveStatus::Saved);   // 11 beats 2
    const QStringList tableBBefore = allRows(c).filter(QRegularExpression("^2,"));
    const int c1 = complement(c, 1), c2 = complement(c, 2);

    const ResultSaveOutcome asked = save(c, Table::A, 1, "10", "13", TableBAnswer::NotAsked, false);
    QCOMPARE(asked.status, ResultSaveStatus::AskReplace);
    const QString base = QStringLiteral("Ce match a déjà un résultat (13:5). Voulez-vous le remplacer ?");
    QCOMPARE(asked.text, played ? base + QStringLiteral("\r\nL'équipe 2 a déjà joué au tableau B : le tableau B "
                                                       "restera tel qu'il est.")
                                : base);

    QCOMPARE(save(c, Table::A, 1, "10", "13").status, ResultSaveStatus::Saved);
    QCOMPARE(principal(c, 2), 2);
    QCOMPARE(principal(c, 1), 1);
    if (played) {
        QCOMPARE(allRows(c).filter(QRegularExpression("^2,")), tableBBefore);
        QCOMPARE(complement(c, 1), c1);
        QCOMPARE(complement(c, 2), c2);
    } else {
        // Team 1 plays team 11 in table B in team 2's place; team 2 is in table B no more.
        QCOMPARE(row(c, Table::B, 2).e1, 11);
        QCOMPARE(row(c, Table::B, 2).e2, 1);
        QCOMPARE(complement(c, 1), c2);
        QCOMPARE(complement(c, 2), c1);
        QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2"
                        " AND (Equipe_1 = 2 OR Equipe_2 = 2)", {c}).toInt(), 0);
    }
}

void TestProgression::correctionInTableB()
{
    TestDatabase db;
    const int c = drawnCompetition(2, 8);
    AddMatch(c, Table::B, 1, 1, 5, 6);
    AddMatch(c, Table::B, 1, 2, 7, 8);
    for (int t = 5; t <= 8; ++t)
        setComplement(c, t, 1);
    exec("UPDATE evolution SET principal = 3 WHERE concours = ? AND equipe IN (5, 6)", {c});
    QCOMPARE(save(c, Table::B, 1, "13", "2").status, ResultSaveStatus::Saved);
    QCOMPARE(complement(c, 5), 2);
    QCOMPARE(save(c, Table::B, 1, "4", "13").status, ResultSaveStatus::Saved);
    QCOMPARE(complement(c, 6), 2);
    QCOMPARE(complement(c, 5), 1);
    QCOMPARE(principal(c, 5), 3);   // table A progress untouched
    QCOMPARE(principal(c, 6), 3);
    const Row r = row(c, Table::B, 3);
    QVERIFY(r.e1 == 6 || r.e2 == 6);
}

void TestProgression::waitingPlaceBecomesAByeAtTableBFirstResult()
{
    TestDatabase db;
    const int c = drawnCompetition(2, 8);
    AddMatch(c, Table::B, 1, 1, 5, 6);
    AddMatch(c, Table::B, 1, 2, 7, WaitingTeam, WaitingTeam, WaitingTeam);
    for (int t = 5; t <= 7; ++t)
        setComplement(c, t, 1);
    QCOMPARE(save(c, Table::B, 1, "13", "2").status, ResultSaveStatus::Saved);
    const Row bye = row(c, Table::B, 2);
    QCOMPARE(bye.e2, 0);
    QVERIFY(bye.s1.isNull() && bye.s2.isNull());
    QCOMPARE(CompetitionState::instance().roundCount(Table::B), 3);   // 3 teams: a final in round 2
    const Row f = row(c, Table::B, 3);
    QCOMPARE(f.e1, 5);
    QCOMPARE(f.e2, 7);
    QCOMPARE(complement(c, 7), 2);
    QCOMPARE(RemainingMatches(c, Table::B), 1);
}

void TestProgression::withoutZubOnlyTheRowIsWritten()
{
    TestDatabase db;
    const int c = drawnCompetition(4);
    exec("UPDATE concours SET zub = 0 WHERE concours = ?", {c});
    int n = c;
    CompetitionState::instance().load(n);
    QStringList before = allRows(c);
    QCOMPARE(save(c, Table::A, 1, "13", "6").status, ResultSaveStatus::Saved);
    QStringList after = allRows(c);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(row(c, Table::A, 1).s2.toInt(), 6);
    QCOMPARE(CompetitionState::instance().roundCount(Table::A), 0);
    QCOMPARE(complement(c, 2), 0);
}

// The flag that runs the progression is set by another program between the question and
// the write: the save reads it under the write lock and stores what a save with the flag
// set all along stores.
void TestProgression::progressionFlagReadUnderTheWriteLock()
{
    TestDatabase db;
    const int reference = drawnCompetition(4);
    QCOMPARE(save(reference, Table::A, 1, "13", "6", TableBAnswer::No).status, ResultSaveStatus::Saved);
    const QStringList expected = allRows(reference);

    const int c = drawnCompetition(4);
    exec("UPDATE concours SET zub = 0 WHERE concours = ?", {c});
    const QStringList before = allRows(c);
    QVERIFY(before != expected);
    ResultSaveStatus status = ResultSaveStatus::Failed;
    QString error;
    QVERIFY2(CommitElsewhereWhileLocked(QStringLiteral("UPDATE concours SET zub = 1 WHERE concours = %1").arg(c),
                                        [&] { status = save(c, Table::A, 1, "13", "6", TableBAnswer::No).status; }, &error),
             qPrintable(error));
    QCOMPARE(status, ResultSaveStatus::Saved);
    QCOMPARE(allRows(c), expected);
}

void TestProgression::saveRefusals_data()
{
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("s1");
    QTest::addColumn<QString>("s2");
    QTest::addColumn<int>("status");
    QTest::newRow("bye") << 3 << "13" << "5" << int(ResultSaveStatus::NotRealMatch);
    QTest::newRow("waiting row") << 4 << "13" << "5" << int(ResultSaveStatus::NotRealMatch);
    QTest::newRow("fraction") << 1 << "13" << "5.5" << int(ResultSaveStatus::InvalidFigures);
    QTest::newRow("-9") << 1 << "-9" << "13" << int(ResultSaveStatus::InvalidFigures);
    QTest::newRow("overflow") << 1 << "13" << "99999999999" << int(ResultSaveStatus::InvalidFigures);
    QTest::newRow("no winner") << 1 << "12" << "11" << int(ResultSaveStatus::InvalidFigures);
    QTest::newRow("two winners") << 1 << "13" << "13" << int(ResultSaveStatus::InvalidFigures);
    QTest::newRow("unknown match") << 9 << "13" << "5" << int(ResultSaveStatus::NoMatch);
}

void TestProgression::saveRefusals()
{
    QFETCH(int, match);
    QFETCH(QString, s1);
    QFETCH(QString, s2);
    QFETCH(int, status);
    TestDatabase db;
    const int c = drawnCompetition(5);   // 1-2, 3-4, 5 bye (match 3)
    AddMatch(c, Table::A, 2, 4, 1, WaitingTeam, WaitingTeam, WaitingTeam);
    const QStringList before = allRows(c);
    SaveRequest req;
    req.competition = c;
    req.table = Table::A;
    req.match = match;
    const auto r = ReadMatch(c, Table::A, match);
    req.team1 = r ? r->team1 : 1;
    req.team2 = r ? r->team2 : 2;
    req.score1 = s1;
    req.score2 = s2;
    const ResultSaveOutcome out = SaveMatchResult(CompetitionState::instance(), req);
    QCOMPARE(int(out.status), status);
    QVERIFY(!out.text.isEmpty());
    QCOMPARE(allRows(c), before);

    req.competition = c + 100;   // no such competition
    QCOMPARE(SaveMatchResult(CompetitionState::instance(), req).status, ResultSaveStatus::NoCompetition);
}

void TestProgression::pairTypedByHandAndShownMatch()
{
    TestDatabase db;
    const int c = drawnCompetition(4, 8);
    AddMatch(c, Table::B, 1, 1, 1, 2);   // the same pair stands in table B too
    AddMatch(c, Table::B, 1, 2, 5, 6);
    SaveRequest req;
    req.competition = c;
    req.team1 = 1;
    req.team2 = 2;
    req.score1 = "13";
    req.score2 = "3";
    QCOMPARE(SaveMatchResult(CompetitionState::instance(), req).status, ResultSaveStatus::AmbiguousPair);
    // The match shown is the one saved, whatever the order of the tables.
    req.table = Table::B;
    req.match = 1;
    req.from = SaveFrom::Score2;
    QCOMPARE(SaveMatchResult(CompetitionState::instance(), req).status, ResultSaveStatus::Saved);
    QVERIFY(row(c, Table::B, 1).s1.toInt() == 13);
    QVERIFY(row(c, Table::A, 1).s1.isNull());
    // A pair typed by hand that stands in one table only is found there.
    SaveRequest hand;
    hand.competition = c;
    hand.team1 = 3;
    hand.team2 = 4;
    hand.score1 = "2";
    hand.score2 = "13";
    const ResultSaveOutcome out = SaveMatchResult(CompetitionState::instance(), hand);
    QCOMPARE(out.status, ResultSaveStatus::Saved);
    QCOMPARE(out.row.table, Table::A);
    QCOMPARE(out.winner, 4);
    // A shown match whose teams no longer match the boxes is not saved.
    SaveRequest stale = req;
    stale.team1 = 5;
    QCOMPARE(SaveMatchResult(CompetitionState::instance(), stale).status, ResultSaveStatus::NoMatch);
}

void TestProgression::actsOnTheChosenCompetition()
{
    TestDatabase db;
    const int first = drawnCompetition(4);
    const int second = drawnCompetition(4);
    CompetitionState& state = CompetitionState::instance();
    state.load(first);   // another window made the first one current
    QCOMPARE(save(second, Table::A, 1, "13", "2").status, ResultSaveStatus::Saved);
    // The first stays current, its cached figures untouched by the second's progression.
    QCOMPARE(state.competition(), first);
    QCOMPARE(state.roundCount(Table::A), 0);
    QCOMPARE(state.currentRound(Table::A), 1);
    QCOMPARE(scalar("SELECT nbtours_a FROM concours WHERE concours = ?", {second}).toInt(), 3);
    QCOMPARE(scalar("SELECT nbtours_a FROM concours WHERE concours = ?", {first}).toInt(), 0);
    QCOMPARE(principal(second, 1), 2);
    QCOMPARE(principal(first, 1), 1);
}

void TestProgression::findTeamMatch()
{
    TestDatabase db;
    const int c = drawnCompetition(6, 12);
    // Team 2 is the second team of match 1: the row comes back in its stored order.
    auto r = FindTeamMatch(c, 2);
    QVERIFY(r);
    QCOMPARE(r->team1, 1);
    QCOMPARE(r->team2, 2);
    // Team 1 has played and waits for its next opponent: its scored match shows.
    exec("UPDATE scores SET score_1 = 13, score_2 = 4, score_reel = 1 WHERE concours = ? AND rencontre = 1", {c});
    AddMatch(c, Table::A, 2, 4, 1, WaitingTeam, WaitingTeam, WaitingTeam);
    r = FindTeamMatch(c, 1);
    QVERIFY(r);
    QCOMPARE(r->match, 1);
    QVERIFY(r->typed);
    // Scored in both tables: the table-B match, whatever the rounds.
    AddMatch(c, Table::B, 1, 1, 2, 8, 13, 6);
    AddMatch(c, Table::A, 3, 9, 2, 11, 13, 1);
    r = FindTeamMatch(c, 2);
    QVERIFY(r);
    QCOMPARE(r->table, Table::B);
    // Only a bye and a waiting row: nothing.
    AddMatch(c, Table::A, 1, 7, 12, 0);
    AddMatch(c, Table::A, 2, 8, 12, WaitingTeam, WaitingTeam, WaitingTeam);
    QVERIFY(!FindTeamMatch(c, 12));
    QVERIFY(!FindTeamMatch(c, 0));
    QVERIFY(!FindTeamMatch(c, -9));
}

void TestProgression::remainingMatchesText()
{
    TestDatabase db;
    const int c = drawnCompetition(5);   // two matches and a bye
    AddMatch(c, Table::A, 2, 4, 1, WaitingTeam, WaitingTeam, WaitingTeam);
    QCOMPARE(RemainingMatches(c, Table::A), 2);
    QCOMPARE(RemainingMatchesText(c, Table::A), QStringLiteral(" %1 2 %2").arg(msg(109), msg(4)));
    exec("UPDATE scores SET score_1 = 13, score_2 = 0 WHERE concours = ? AND rencontre = 1", {c});
    QCOMPARE(RemainingMatchesText(c, Table::A), QStringLiteral(" %1 1 %2").arg(msg(109), msg(108)));
    QCOMPARE(RemainingMatchesText(c, Table::A, 2), QStringLiteral(" %1 0 %2").arg(msg(109), msg(108)));
    AddMatch(c, Table::A, 2, 5, 3, 4);
    QCOMPARE(RemainingMatches(c, Table::A, 2), 1);
    QCOMPARE(RemainingMatches(c, Table::A), 2);
}

void TestProgression::figures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << "" << int(FigureKind::NotANumber) << 0;
    QTest::newRow("letters") << "abc" << int(FigureKind::NotANumber) << 0;
    QTest::newRow("0") << "0" << int(FigureKind::LoserFigure) << 0;
    QTest::newRow("12") << " 12 " << int(FigureKind::LoserFigure) << 12;
    QTest::newRow("-3") << "-3" << int(FigureKind::LoserFigure) << -3;
    QTest::newRow("13") << "13" << int(FigureKind::WinnerFigure) << 13;
    QTest::newRow("15") << "15" << int(FigureKind::WinnerFigure) << 15;
    QTest::newRow("fraction") << "7.5" << int(FigureKind::Invalid) << 0;
    QTest::newRow("-9") << "-9" << int(FigureKind::Invalid) << 0;
    QTest::newRow("-4") << "-4" << int(FigureKind::Invalid) << 0;
    QTest::newRow("overflow") << "123456789012" << int(FigureKind::Invalid) << 0;
}

void TestProgression::figures()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, value);
    int v = 0;
    QCOMPARE(int(ClassifyFigure(text, &v)), kind);
    if (kind == int(FigureKind::LoserFigure) || kind == int(FigureKind::WinnerFigure))
        QCOMPARE(v, value);
}

QTEST_MAIN(TestProgression)
#include "tst_progression.moc"
