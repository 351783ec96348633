// Where a winner goes next: the template row that names its match, read from the
// stored template and taken from the template just built alike.
#include "bracket/bracket.h"
#include "bracket/nextmatch.h"
#include "core/competitionstate.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QTest>
#include <algorithm>
#include <set>
#include <utility>

class TestNextMatch : public QObject {
    Q_OBJECT
private slots:
    void placeInTemplateRow_data();
    void placeInTemplateRow();
    void storedAndBuiltAgree_data();
    void storedAndBuiltAgree();
};

void TestNextMatch::placeInTemplateRow_data()
{
    QTest::addColumn<int>("side1");
    QTest::addColumn<int>("side2");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("side");   // 0: not named
    QTest::addColumn<bool>("facesBye");
    QTest::newRow("first side") << 3 << 4 << 3 << 1 << false;
    QTest::newRow("second side") << 3 << 4 << 4 << 2 << false;
    QTest::newRow("first side, bye beside") << 5 << 0 << 5 << 1 << true;
    QTest::newRow("second side, bye beside") << 0 << 5 << 5 << 2 << true;
    QTest::newRow("not named") << 3 << 4 << 6 << 0 << false;
}

void TestNextMatch::placeInTemplateRow()
{
    QFETCH(int, side1);
    QFETCH(int, side2);
    QFETCH(int, source);
    QFETCH(int, side);
    QFETCH(bool, facesBye);
    const std::optional<NextMatch> n = NextMatchIn({4, 17, side1, side2}, source);
    QCOMPARE(n.has_value(), side != 0);
    if (n)
        QCOMPARE(*n, (NextMatch{4, 17, side, facesBye}));
}

void TestNextMatch::storedAndBuiltAgree_data()
{
    QTest::addColumn<int>("full");      // round-1 matches of two teams
    QTest::addColumn<int>("lacking");   // round-1 rows of one team (a bye)
    // Shapes of every kind the build places (2 full and 3 lacking is one it refuses).
    for (const auto& [full, lacking] : {std::pair{1, 0}, {1, 1}, {1, 3}, {2, 0}, {2, 1}, {2, 6}, {5, 0}, {5, 3},
                                        {5, 6}, {8, 0}, {8, 1}, {8, 6}, {13, 1}, {13, 3}, {13, 6}})
        QTest::addRow("%d full, %d lacking", full, lacking) << full << lacking;
}

// Every match but the final's has one next match, the same in the stored template
// and in the rows the build returned, one round up, in a row that names it.
void TestNextMatch::storedAndBuiltAgree()
{
    TestDatabase db;
    QFETCH(int, full);
    QFETCH(int, lacking);
    const int c = DrawnCompetition(1);
    exec("DELETE FROM scores WHERE concours = ?", {c});
    int team = 1;
    for (int m = 1; m <= full + lacking; ++m, team += 2)
        AddMatch(c, Table::A, 1, m, team, m <= full ? team + 1 : 0);
    const BracketResult built = BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 2, true);
    QCOMPARE(built.status, BracketStatus::Built);

    std::vector<TemplateMatch> rounds = built.matches;
    for (int m = 1; m <= full + lacking; ++m)
        rounds.push_back({1, m, 0, 0});   // round 1's rows as sources
    std::set<int> reached;
    for (const TemplateMatch& m : rounds) {
        const std::optional<NextMatch> stored = ReadNextMatch(c, Table::A, m.match);
        const QHash<int, NextMatch> fromBuilt = NextMatchesFrom(built.matches, m.round);
        if (m.round == built.roundCount - 1) {   // the final
            QVERIFY(!stored);
            QVERIFY(!fromBuilt.contains(m.match));
            continue;
        }
        QVERIFY2(stored, qPrintable(QStringLiteral("match %1 of round %2").arg(m.match).arg(m.round)));
        QCOMPARE(fromBuilt.value(m.match), *stored);
        QCOMPARE(stored->round, m.round + 1);
        const auto row = std::find_if(built.matches.begin(), built.matches.end(),
                                      [&](const TemplateMatch& t) { return t.match == stored->match; });
        QVERIFY(row != built.matches.end());
        QCOMPARE(stored->side == 1 ? row->side1 : row->side2, m.match);
        QCOMPARE(stored->facesBye, row->side1 == 0 || row->side2 == 0);
        QVERIFY(reached.insert(m.match).second);
    }
}

QTEST_MAIN(TestNextMatch)
#include "tst_nextmatch.moc"
