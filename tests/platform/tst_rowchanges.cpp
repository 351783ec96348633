// The refresh rule every cache follows: the rows written since its position, or
// false (read everything again) when they cannot all be told or are more than the
// cache would read one by one; either way the position moves on to now.
#include "platform/database.h"
#include "platform/rowchanges.h"
#include "tests/support/testsupport.h"

#include <QtTest>
#include <memory>
#include <vector>

class TestRowChanges : public QObject {
    Q_OBJECT
private slots:
    // One file for every case: a connection opened where the one before stood, after
    // as many writes, would be taken for it until its first write, and every case
    // would then start by reading everything again.
    void initTestCase() { db_ = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { db_.reset(); }
    void rowsSince_data();
    void rowsSince();

private:
    std::unique_ptr<TestDatabase> db_;
};

void TestRowChanges::rowsSince_data()
{
    QTest::addColumn<int>("written");      // rows inserted since the position
    QTest::addColumn<int>("rewritten");    // of those, rows updated again (told once)
    QTest::addColumn<int>("mostReread");
    QTest::addColumn<bool>("emptied");     // a DELETE without WHERE, which the hook does not report
    QTest::addColumn<bool>("told");
    QTest::newRow("nothing written") << 0 << 0 << 0 << false << true;
    QTest::newRow("fewer than the most") << 3 << 0 << 4 << false << true;
    QTest::newRow("as many as the most") << 4 << 0 << 4 << false << true;
    QTest::newRow("one more than the most") << 5 << 0 << 4 << false << false;
    QTest::newRow("a row written twice counts once") << 4 << 2 << 4 << false << true;
    QTest::newRow("any row when the most is none") << 1 << 0 << 0 << false << false;
    QTest::newRow("a table emptied") << 2 << 0 << 100 << true << false;
}

void TestRowChanges::rowsSince()
{
    QFETCH(int, written);
    QFETCH(int, rewritten);
    QFETCH(int, mostReread);
    QFETCH(bool, emptied);
    QFETCH(bool, told);
    RowChanges& changes = RowChanges::of(QStringLiteral("societes"));
    quint64 position = changes.position();
    std::vector<qint64> expected;
    for (int k = 0; k < written; ++k) {
        exec("INSERT INTO societes (societe, codesoc) VALUES (?, ?)", {QStringLiteral("Club %1").arg(k), k + 1});
        expected.push_back(lastInsertId());
    }
    for (int k = 0; k < rewritten; ++k)
        exec("UPDATE societes SET codesoc = codesoc + 100 WHERE rowid = ?", {expected[size_t(k)]});
    if (emptied)
        exec("DELETE FROM societes");
    std::vector<qint64> rows{-1};   // what the call does not fill must not stay
    QCOMPARE(changes.rowsSince(&position, size_t(mostReread), &rows), told);
    if (told)
        QCOMPARE(QList<qint64>(rows.begin(), rows.end()), QList<qint64>(expected.begin(), expected.end()));
    else
        QVERIFY(rows.empty());
    // The position is now: nothing more was written since.
    QVERIFY(changes.rowsSince(&position, 0, &rows));
    QVERIFY(rows.empty());
}

QTEST_MAIN(TestRowChanges)
#include "tst_rowchanges.moc"
