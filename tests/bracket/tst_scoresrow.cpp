// The one reader of a scores row: every column lands in its own field, whichever
// statement selected the row, and a row of neither table or a deleted one is told.
#include "bracket/scoresrow.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QTest>

// Checks that ReadScoresRow, which reads by rowid, and ScoresRowOf, which reads a positioned
// query, fill the same fields, and that ReadScoresRow tells a deleted row from one whose table
// code is neither table.
class TestScoresRow : public QObject {
    Q_OBJECT
private slots:
    void readsEveryColumn_data();
    void readsEveryColumn();
    void rowsOfNoTableOrDeleted();
};

// The rows cover a called match with no scores, a typed result with a negative score, a bye with
// team 0, and a waiting place whose team 2 and both scores hold WaitingTeam. Codes 1 and 2 are
// both used.
void TestScoresRow::readsEveryColumn_data()
{
    QTest::addColumn<int>("tableCode");
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("match");
    QTest::addColumn<int>("team1");
    QTest::addColumn<int>("team2");
    QTest::addColumn<QVariant>("score1");
    QTest::addColumn<QVariant>("score2");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("called");
    QTest::newRow("unplayed, called") << 1 << 1 << 3 << 5 << 6 << QVariant() << QVariant() << false << true;
    QTest::newRow("typed result") << 2 << 4 << 17 << 9 << 12 << QVariant(13) << QVariant(-2) << true << false;
    QTest::newRow("bye") << 1 << 2 << 8 << 7 << 0 << QVariant() << QVariant() << false << false;
    QTest::newRow("waiting place") << 2 << 3 << 21 << 4 << WaitingTeam << QVariant(WaitingTeam)
                                   << QVariant(WaitingTeam) << false << false;
}

void TestScoresRow::readsEveryColumn()
{
    TestDatabase db;
    QFETCH(int, tableCode);
    QFETCH(int, round);
    QFETCH(int, match);
    QFETCH(int, team1);
    QFETCH(int, team2);
    QFETCH(QVariant, score1);
    QFETCH(QVariant, score2);
    QFETCH(bool, typed);
    QFETCH(bool, called);
    const Table table = *TableFromCode(tableCode);
    // Reading by rowid must pass over this earlier row of competition 1, so a mix-up shows in the
    // competition and team checks.
    AddMatch(1, table, 1, 1, 1, 2);   // another row before it
    AddMatch(7, table, round, match, team1, team2, score1, score2, typed, called);
    const qint64 rowid = scalar("SELECT max(rowid) FROM scores").toLongLong();

    // Null-ness and value are compared apart because a null QVariant gives 0 from toInt and would
    // pass for a score of 0. The waiting-place row therefore counts as having a result.
    const auto check = [&](const ScoresRow& r) {
        QCOMPARE(r.rowid, rowid);
        QCOMPARE(r.competition, 7);
        QCOMPARE(r.table, table);
        QCOMPARE(r.round, round);
        QCOMPARE(r.match, match);
        QCOMPARE(r.team1, team1);
        QCOMPARE(r.team2, team2);
        QCOMPARE(r.score1.isNull(), score1.isNull());
        QCOMPARE(r.score2.isNull(), score2.isNull());
        QCOMPARE(r.score1.toInt(), score1.toInt());
        QCOMPARE(r.score2.toInt(), score2.toInt());
        QCOMPARE(r.hasResult(), !score1.isNull() && !score2.isNull());
        QCOMPARE(r.typed, typed);
        QCOMPARE(r.called, called);
    };
    std::optional<ScoresRow> byId;
    QVERIFY(ReadScoresRow(rowid, &byId));
    QVERIFY(byId);
    check(*byId);
    // A statement of its own, with more conditions and an order, reads it alike.
    SqlRows q = exec("SELECT " SCORES_ROW_COLUMNS " FROM scores WHERE concours = ? AND tableau = ? ORDER BY tour",
                     {7, tableCode});
    // SCORES_ROW_COLUMNS fixes the column order that ScoresRowOf reads, whatever WHERE and ORDER
    // BY follow. Competition 7 has one row, so the first next lands on it.
    QVERIFY(q.next());
    const std::optional<ScoresRow> selected = ScoresRowOf(q);
    QVERIFY(selected);
    check(*selected);
}

void TestScoresRow::rowsOfNoTableOrDeleted()
{
    TestDatabase db;
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (1, 3, 1, 1, 1, 2)");
    const qint64 rowid = scalar("SELECT max(rowid) FROM scores").toLongLong();
    // The optional starts filled, so the checks show that ReadScoresRow empties it. It returns
    // true because the row exists, but gives no value because the table is unknown.
    std::optional<ScoresRow> row = ScoresRow{};
    QVERIFY(ReadScoresRow(rowid, &row));
    QVERIFY(!row);   // a row, but of neither table

    // Once the row is gone the call returns false and still leaves the optional empty.
    exec("DELETE FROM scores WHERE rowid = ?", {rowid});
    row = ScoresRow{};
    QVERIFY(!ReadScoresRow(rowid, &row));
    QVERIFY(!row);
}

QTEST_MAIN(TestScoresRow)
#include "tst_scoresrow.moc"
