// The lines of the missing-results and recorded-results grids and of the team
// picker, read from a small competition.
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "results/resultgrids.h"
#include "tests/support/testsupport.h"

#include <QTest>

namespace {

QStringList missingTexts(int c, Table table)
{
    QStringList out;
    for (const MissingLine& l : MissingResultLines(c, table))
        out << QStringLiteral("%1:%2-%3%4").arg(RoundLabel(l.round)).arg(l.team1).arg(l.team2)
                   .arg(l.called ? QStringLiteral("*") : QString());
    return out;
}

} // namespace

class TestResultGrids : public QObject {
    Q_OBJECT
private slots:
    void roundLabels_data();
    void roundLabels();
    void missingLinesAndCalls();
    void recordedLinesAndColours();
    void currentRoundMatchOfAPickedTeam();
    void pickerListsFirstPlayers();
    void columnUnderPointer();
};

void TestResultGrids::roundLabels_data()
{
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("label");
    QTest::newRow("first") << 1 << "1";
    QTest::newRow("cadrage") << 2 << "C";
    QTest::newRow("third") << 3 << "2";
    QTest::newRow("fifth") << 5 << "4";
}

void TestResultGrids::roundLabels()
{
    QFETCH(int, round);
    QFETCH(QString, label);
    QCOMPARE(RoundLabel(round), label);
}

void TestResultGrids::missingLinesAndCalls()
{
    TestDatabase db;
    const int c = InsertCompetition(1);
    const int other = InsertCompetition(2);
    AddMatch(c, Table::A, 3, 9, 11, 12);                     // round 3, not called
    AddMatch(c, Table::A, 1, 1, 7, 8);                       // round 1, not called
    AddMatch(c, Table::A, 1, 2, 1, 2, {}, {}, true, true);   // called
    AddMatch(c, Table::A, 1, 3, 3, 4, {}, 13, true);         // score_2 alone: still missing
    AddMatch(c, Table::A, 1, 4, 5, 0);                       // bye
    AddMatch(c, Table::A, 2, 5, 6, WaitingTeam, -9, -9, true); // waiting place
    AddMatch(c, Table::A, 2, 6, 9, 10, 13, 4, true);         // played
    AddMatch(c, Table::A, 2, 7, 14, 13);                     // cadrage, not called
    AddMatch(other, Table::A, 1, 1, 20, 21);                 // another competition
    QCOMPARE(missingTexts(c, Table::A), (QStringList{"1:3-4", "1:7-8", "C:14-13", "2:11-12", "1:1-2*"}));
    QVERIFY(missingTexts(c, Table::B).isEmpty());
    QCOMPARE(MissingResultsFormat(), QStringLiteral("<Tour|%1|%2|    |    ")
                                         .arg(PadOrCut(msg(24), 10), PadOrCut(msg(25), 10)));
    QCOMPARE(PadOrCut(msg(24), 10).size(), 10);

    // A call and its undoing: the flag comes back, only that pair's rows change.
    // A called match is stored as the file format stores True: -1.
    const QString called = QStringLiteral("SELECT lancee FROM scores WHERE concours = ? AND tableau = 1 AND rencontre = 1");
    QCOMPARE(ToggleMatchCalled(c, Table::A, 7, 8), 1);
    QCOMPARE(missingTexts(c, Table::A).last(), QStringLiteral("1:7-8*"));
    QCOMPARE(scalar(called, {c}).toInt(), -1);
    QCOMPARE(ToggleMatchCalled(c, Table::A, 7, 8), 1);
    QCOMPARE(missingTexts(c, Table::A).at(1), QStringLiteral("1:7-8"));
    QCOMPARE(scalar(called, {c}).toInt(), 0);
    QCOMPARE(scalar("SELECT lancee FROM scores WHERE concours = ? AND rencontre = 1", {other}).toInt(), 0);
    QCOMPARE(ToggleMatchCalled(c, Table::B, 7, 8), 0);
}

void TestResultGrids::recordedLinesAndColours()
{
    TestDatabase db;
    const int c = InsertCompetition(2);
    AddMatch(c, Table::A, 1, 1, 1, 2, 13, 7, true);           // typed
    AddMatch(c, Table::A, 1, 2, 3, 4, 9, 13, false);          // double-clicked: figures not shown
    AddMatch(c, Table::A, 1, 3, 5, 0);                        // bye
    AddMatch(c, Table::A, 1, 4, 6, 8);                        // not played: absent
    AddMatch(c, Table::A, 2, 5, 2, WaitingTeam, -9, -9, false);
    AddMatch(c, Table::A, 4, 7, 9, 10, -2, 13, true);         // special result
    AddMatch(c, Table::A, 3, 6, 11, 12, 13, 0, true);

    const std::vector<RecordedResultLine> lines = RecordedResultLines(c, Table::A);
    QCOMPARE(int(lines.size()), 6);
    QStringList order;
    for (const RecordedResultLine& l : lines)
        order << l.texts.join(QLatin1Char(','));
    QCOMPARE(order, (QStringList{"3,9,10," + msg(44) + ",13", "2,11,12,13,0", "C,2,attente,,", "1,1,2,13,7",
                                 "1,3,4,,", "1,5," + msg(42) + ",,"}));
    const CellColour green = CellColour::Winner, red = CellColour::Loser, cyan = CellColour::Waiting;
    // Special result: its cell keeps the grid's colour, the 13 goes green on the winner's side.
    QCOMPARE(lines[0].colours[1], red);
    QCOMPARE(lines[0].colours[2], green);
    QCOMPARE(lines[0].colours[3], CellColour::Grid);
    QCOMPARE(lines[0].colours[4], green);
    QCOMPARE(lines[1].colours[4], red);                // a 0 on the loser's colour
    QCOMPARE(lines[2].colours[1], cyan);
    QCOMPARE(lines[2].colours[2], cyan);
    QVERIFY(!lines[2].loadable());
    QCOMPARE(lines[3].colours[1], green);
    QCOMPARE(lines[3].colours[3], green);
    QCOMPARE(lines[4].colours[1], red);                // not typed: winner and loser still coloured
    QCOMPARE(lines[4].colours[2], green);
    QCOMPARE(lines[4].colours[3], CellColour::Grid);
    QCOMPARE(lines[5].colours[1], green);              // bye: team 1 wins
    QCOMPARE(lines[5].colours[2], red);
    QVERIFY(!lines[5].loadable());
    QVERIFY(RecordedResultLines(c, Table::B).empty());
    QCOMPARE(RecordedResultsFormat(), QStringLiteral("<Tour|Equ 1   |Equ 2   |    |    "));
}

void TestResultGrids::currentRoundMatchOfAPickedTeam()
{
    TestDatabase db;
    const int c = InsertCompetition(2);
    AddMatch(c, Table::A, 1, 1, 1, 2, 13, 5, true);
    AddMatch(c, Table::A, 2, 3, 3, 1);          // team 1 as team 2 of round 2
    AddMatch(c, Table::A, 2, 4, 5, 0);          // bye
    AddMatch(c, Table::B, 1, 1, 1, 6);          // team 1 in table B as well
    AddMatch(c, Table::B, 1, 2, 7, 8);
    auto found = FindCurrentRoundMatch(c, 1, 2, 1);
    QVERIFY(found);
    QCOMPARE(found->table, Table::A);
    QCOMPARE(found->match, 3);
    QCOMPARE(found->team1, 3);
    found = FindCurrentRoundMatch(c, 7, 2, 1);
    QVERIFY(found);
    QCOMPARE(found->table, Table::B);
    QCOMPARE(found->match, 2);
    found = FindCurrentRoundMatch(c, 5, 2, 1);
    QVERIFY(found);
    QCOMPARE(found->team2, 0);
    // Table B not drawn: a team absent from table A's current round has no match.
    QVERIFY(!FindCurrentRoundMatch(c, 7, 2, 0));
    // The round decides: team 2 has only a round-1 match.
    QVERIFY(!FindCurrentRoundMatch(c, 2, 2, 0));
    QVERIFY(FindCurrentRoundMatch(c, 2, 1, 0));
}

void TestResultGrids::pickerListsFirstPlayers()
{
    TestDatabase db;
    const int c = InsertCompetition(2, QStringLiteral("2 - Triplettes"));
    InsertTeams(c, 3);
    const int other = InsertCompetition(2);
    InsertTeams(other, 5);
    const std::vector<PickerLine> lines = TeamPickerLines(c);
    QCOMPARE(int(lines.size()), 3);
    QCOMPARE(lines[0].team, 1);
    QCOMPARE(lines[2].team, 3);
    SqlRows q = exec("SELECT nom || ' ' || prenom, societe FROM equipes WHERE concours = ? AND equipe = 2"
                       " AND doublon = 0", {c});
    QVERIFY(q.next());
    QCOMPARE(lines[1].name, q.value(0).toString());
    QCOMPARE(lines[1].club, q.value(1).toString());
    const QStringList heads = TeamPickerFormat().split(QLatin1Char('|'));
    QCOMPARE(heads.size(), 3);
    QCOMPARE(heads[0], PadOrCut(msg(17), 8));
    QCOMPARE(heads[1], QLatin1Char('<') + PadOrCut(msg(19) + QLatin1Char('-') + msg(20), 30));
    QCOMPARE(heads[2].size(), 41);
}

void TestResultGrids::columnUnderPointer()
{
    const QList<int> widths{10, 20, 30};
    QCOMPARE(ColumnUnderPointer(widths, 0), 0);
    QCOMPARE(ColumnUnderPointer(widths, 10), 1);          // on an edge: the column on its right
    QCOMPARE(ColumnUnderPointer(widths, 10, true), 0);    // or on its left
    QCOMPARE(ColumnUnderPointer(widths, 59), 2);
    QCOMPARE(ColumnUnderPointer(widths, 60), 3);          // past the last column
    QCOMPARE(ColumnUnderPointer(widths, 60, true), 2);
}

QTEST_MAIN(TestResultGrids)
#include "tst_resultgrids.moc"
