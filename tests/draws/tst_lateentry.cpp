#include "draws/lateentry.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QTest>

namespace {
struct Row { int e1, e2; QVariant s1, s2; };
Row matchRow(int c, int table, int match)
{
    SqlRows q = exec("SELECT Equipe_1, Equipe_2, score_1, score_2 FROM scores"
                       " WHERE concours = ? AND tableau = ? AND rencontre = ?", {c, table, match});
    if (!q.next())
        return {-1, -1, {}, {}};
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2), q.value(3)};
}
int count(const QString& sql, const QVariantList& v) { return scalar(sql, v).toInt(); }
}

class TestLateEntry : public QObject {
    Q_OBJECT
private slots:
    void notDrawnWritesNothing();
    void takesFirstFreePlaceInMatchOrder_data();
    void takesFirstFreePlaceInMatchOrder();
    void addsNewMatchAfterEveryNumberOfTheTable();
    void refusedOnceTheTableHasAResult_data();
    void refusedOnceTheTableHasAResult();
    void tableBEntrySetsComplement();
    void teamAlreadyInRoundOneIsNotPlacedTwice();
    void joinsTheCallersTransaction();
};

void TestLateEntry::notDrawnWritesNothing()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 3);
    const auto out = PlaceLateEntry(c, 1, 3);
    QCOMPARE(out.kind, LateEntryKind::NotDrawn);
    QCOMPARE(count("SELECT COUNT(*) FROM scores", {}), 0);
    QCOMPARE(count("SELECT principal FROM evolution WHERE concours = ? AND equipe = 3", {c}), 1);
}

void TestLateEntry::takesFirstFreePlaceInMatchOrder_data()
{
    QTest::addColumn<int>("secondSide");
    QTest::addColumn<QVariant>("score1");
    QTest::newRow("bye") << 0 << QVariant();
    QTest::newRow("cadrage bye") << 0 << QVariant(0);
    QTest::newRow("waiting place") << -9 << QVariant(-9);
}

void TestLateEntry::takesFirstFreePlaceInMatchOrder()
{
    QFETCH(int, secondSide);
    QFETCH(QVariant, score1);
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 8, 3);
    // Inserted out of order: match 4 comes before match 3 in the table's rows.
    AddMatch(c, 2, 1, 1, 1, 2);
    AddMatch(c, 2, 1, 2, 3, 4);
    AddMatch(c, 2, 1, 4, 6, secondSide, score1, secondSide == -9 ? QVariant(-9) : QVariant());
    AddMatch(c, 2, 1, 3, 5, secondSide, score1, secondSide == -9 ? QVariant(-9) : QVariant());
    const auto preview = PreviewLateEntry(c, 2, 7);
    const auto out = PlaceLateEntry(c, 2, 7);
    QCOMPARE(out.kind, LateEntryKind::PlacedInFreePlace);
    QCOMPARE(out.match, 3);
    QCOMPARE(out.opponent, 5);
    QCOMPARE(preview.kind, out.kind);
    QCOMPARE(preview.match, out.match);
    const Row r = matchRow(c, 2, 3);
    QCOMPARE(r.e1, 5);
    QCOMPARE(r.e2, 7);
    QVERIFY(r.s1.isNull());
    QVERIFY(r.s2.isNull());
    QCOMPARE(matchRow(c, 2, 4).e2, secondSide);
    QCOMPARE(count("SELECT COUNT(*) FROM scores WHERE concours = ? AND tableau = 2", {c}), 4);
}

void TestLateEntry::addsNewMatchAfterEveryNumberOfTheTable()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 5, 1);
    AddMatch(c, 1, 1, 1, 1, 2);
    AddMatch(c, 1, 1, 2, 3, 4);
    // Table B numbers do not count for table A.
    AddMatch(c, 2, 1, 9, 1, 2);
    // A round-1 row with no real first team is no free place; its number (after a
    // gap) still counts, so a count of the rows plus 1 would collide with it.
    AddMatch(c, 1, 1, 4, -9, 0, -9, -9);
    const auto out = PlaceLateEntry(c, 1, 5);
    QCOMPARE(out.kind, LateEntryKind::NewMatch);
    QCOMPARE(out.match, 5);
    const Row r = matchRow(c, 1, 5);
    QCOMPARE(r.e1, 5);
    QCOMPARE(r.e2, 0);
    QVERIFY(r.s1.isNull() && r.s2.isNull());
    QCOMPARE(count("SELECT tour FROM scores WHERE concours = ? AND tableau = 1 AND rencontre = 5", {c}), 1);
    QCOMPARE(count("SELECT score_reel + lancee FROM scores WHERE concours = ? AND tableau = 1 AND rencontre = 5",
                   {c}), 0);
}

void TestLateEntry::refusedOnceTheTableHasAResult_data()
{
    QTest::addColumn<int>("e2");
    QTest::addColumn<QVariant>("s1");
    QTest::addColumn<QVariant>("s2");
    QTest::addColumn<bool>("refused");
    QTest::newRow("played") << 2 << QVariant(13) << QVariant(7) << true;
    QTest::newRow("special result") << 2 << QVariant(-1) << QVariant(13) << true;
    QTest::newRow("waiting row") << -9 << QVariant(-9) << QVariant(-9) << false;
    QTest::newRow("cadrage bye") << 0 << QVariant(0) << QVariant() << false;
    QTest::newRow("one score only") << 2 << QVariant(13) << QVariant() << false;
}

void TestLateEntry::refusedOnceTheTableHasAResult()
{
    QFETCH(int, e2);
    QFETCH(QVariant, s1);
    QFETCH(QVariant, s2);
    QFETCH(bool, refused);
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 6, 3);
    AddMatch(c, 2, 1, 1, 3, 4);
    AddMatch(c, 2, 1, 2, 1, e2, s1, s2);
    QCOMPARE(TableHasResult(c, 2), refused);
    QVERIFY(!TableHasResult(c, 1));
    const int before = count("SELECT COUNT(*) FROM scores", {});
    const auto out = PlaceLateEntry(c, 2, 6);
    if (refused) {
        QCOMPARE(out.kind, LateEntryKind::RefusedTableHasResult);
        QCOMPARE(count("SELECT COUNT(*) FROM scores", {}), before);
        QCOMPARE(count("SELECT COUNT(*) FROM scores WHERE Equipe_1 = 6 OR Equipe_2 = 6", {}), 0);
        QCOMPARE(count("SELECT complement FROM evolution WHERE concours = ? AND equipe = 6", {c}), 1);
    } else {
        QVERIFY(out.kind == LateEntryKind::PlacedInFreePlace || out.kind == LateEntryKind::NewMatch);
    }
}

void TestLateEntry::tableBEntrySetsComplement()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 3, 1);
    exec("UPDATE evolution SET principal = 2, complement = -1 WHERE concours = ? AND equipe = 3", {c});
    AddMatch(c, 2, 1, 1, 1, 2);
    const auto out = PlaceLateEntry(c, 2, 3);
    QCOMPARE(out.kind, LateEntryKind::NewMatch);
    QCOMPARE(out.match, 2);
    QCOMPARE(count("SELECT complement FROM evolution WHERE concours = ? AND equipe = 3", {c}), 1);
    QCOMPARE(count("SELECT principal FROM evolution WHERE concours = ? AND equipe = 3", {c}), 2);
}

void TestLateEntry::teamAlreadyInRoundOneIsNotPlacedTwice()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 3, 1);
    AddMatch(c, 1, 1, 1, 1, 2);
    AddMatch(c, 1, 1, 2, 3, 0);
    const auto out = PlaceLateEntry(c, 1, 3);
    QCOMPARE(out.kind, LateEntryKind::AlreadyInRoundOne);
    QCOMPARE(matchRow(c, 1, 2).e2, 0);
    QCOMPARE(count("SELECT COUNT(*) FROM scores", {}), 2);
}

void TestLateEntry::joinsTheCallersTransaction()
{
    TestDatabase db;
    const int c = InsertCompetition();
    InsertTeams(c, 3, 1);
    AddMatch(c, 1, 1, 1, 1, 2);
    {
        Transaction t;
        QCOMPARE(PlaceLateEntry(c, 1, 3).kind, LateEntryKind::NewMatch);
        // The caller gives up: the placement goes with it.
    }
    QCOMPARE(count("SELECT COUNT(*) FROM scores", {}), 1);
}

QTEST_MAIN(TestLateEntry)
#include "tst_lateentry.moc"
