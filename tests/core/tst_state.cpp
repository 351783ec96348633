#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QtTest>

namespace {
void insertCompetition(int number, const QString& type, int abc, const QVariant& category,
                       const QString& date = QStringLiteral("2026-12-20"))
{
    exec("INSERT INTO concours (concours, date, lieu, organisateur, type, categorie, abc, tourpri, tourcom, "
         "nbtours_a, nbtours_b, zub, Tour_verser) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, 1, ?)",
         {number, date, QStringLiteral("Lieu %1").arg(number), type, category, abc, number % 5, number % 3,
          number % 7, number % 4, 2});
}
}

class TestState : public QObject {
    Q_OBJECT
private slots:
    void loadZeroGivesTheHighest();
    void loadUnknownChangesNothing();
    void loadEmptyTable();
    void categoryTextAndDiscipline_data();
    void categoryTextAndDiscipline();
    void zeroPad_data();
    void zeroPad();
    void dates();
    void clearState();
};

void TestState::loadZeroGivesTheHighest()
{
    TestDatabase db;
    for (int n : {3, 12, 7})
        insertCompetition(n, QStringLiteral("2 - Triplettes"), 2, QStringLiteral("Open"));
    int number = 0;
    QCOMPARE(LoadCompetition(number), 12);
    QCOMPARE(number, 12);
    QCOMPARE(gCurrentCompetition, 12);
    QCOMPARE(gCompetitionDate, FormatDate(QDate(2026, 12, 20)));
    QCOMPARE(gCompetitionPlace, QStringLiteral("Lieu 12"));
    QCOMPARE(gCategoryText, QStringLiteral("Open AB"));
    QCOMPARE(gTables, 2);
    QCOMPARE(gRoundA, 2);
    QCOMPARE(gRoundB, 0);
    QCOMPARE(gRoundCountA, 5);
    QCOMPARE(gRoundCountB, 0);
    QCOMPARE(gTransferRound, 2);
    QVERIFY(gZub);
    QCOMPARE(gDiscipline, 3);
    // Callers pass the current competition itself.
    gCurrentCompetition = 3;
    QCOMPARE(LoadCompetition(gCurrentCompetition), 3);
    QCOMPARE(gCompetitionPlace, QStringLiteral("Lieu 3"));
}

void TestState::loadUnknownChangesNothing()
{
    TestDatabase db;
    insertCompetition(3, QStringLiteral("1 - Doublettes"), 1, QStringLiteral("Open"));
    int three = 3;
    QCOMPARE(LoadCompetition(three), 3);
    for (int missing : {9, -4}) {
        int number = missing;
        QCOMPARE(LoadCompetition(number), -1);
        QCOMPARE(number, missing);
        QCOMPARE(gCurrentCompetition, 3);
        QCOMPARE(gCompetitionPlace, QStringLiteral("Lieu 3"));
        QCOMPARE(gCategoryText, QStringLiteral("Open A"));
        QCOMPARE(gDiscipline, 2);
    }
}

void TestState::loadEmptyTable()
{
    TestDatabase db;
    int number = 0;
    QCOMPARE(LoadCompetition(number), -1);
    QCOMPARE(number, 0);
    QCOMPARE(gCurrentCompetition, 0);
}

void TestState::categoryTextAndDiscipline_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("abc");
    QTest::addColumn<QVariant>("category");
    QTest::addColumn<QString>("categoryText");
    QTest::addColumn<int>("discipline");
    QTest::newRow("two tables") << "1 - Doublettes" << 2 << QVariant("Vétérans") << "Vétérans AB" << 2;
    QTest::newRow("empty category") << "3 - Tête à tête" << 2 << QVariant("") << " AB" << 1;
    QTest::newRow("null category") << "2 - x" << 1 << QVariant() << " A" << 3;
    QTest::newRow("other tables value") << "2 - x" << 3 << QVariant("Open") << "Open" << 3;
    // A code other than 1, 2 or 3 keeps the previous players per team (set to 7 here).
    QTest::newRow("unknown code") << "X - ?" << 1 << QVariant("Open") << "Open A" << 7;
}

void TestState::categoryTextAndDiscipline()
{
    QFETCH(QString, type);
    QFETCH(int, abc);
    QFETCH(QVariant, category);
    QFETCH(QString, categoryText);
    QFETCH(int, discipline);
    TestDatabase db;
    insertCompetition(4, type, abc, category);
    gDiscipline = 7;
    int number = 4;
    QCOMPARE(LoadCompetition(number), 4);
    QCOMPARE(gCategoryText, categoryText);
    QCOMPARE(gDiscipline, discipline);
}

void TestState::zeroPad_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << QVariant(42) << 6 << "000042";
    QTest::newRow("cut to its last digits") << QVariant(123) << 2 << "23";
    QTest::newRow("empty text") << QVariant(QString()) << 4 << "0000";
    QTest::newRow("exact width") << QVariant(1234) << 4 << "1234";
    QTest::newRow("text value") << QVariant("7") << 4 << "0007";
    QTest::newRow("seven digits in six") << QVariant(1000005) << 6 << "000005";
}

void TestState::zeroPad()
{
    QFETCH(QVariant, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(ZeroPad(value, width), expected);
}

void TestState::dates()
{
    TestDatabase db;
    const QDate d(2026, 3, 1);
    QCOMPARE(DateToStorage(d), QStringLiteral("2026-03-01"));
    QCOMPARE(DateFromStorage(QStringLiteral("2026-03-01")), d);
    QCOMPARE(FormatDate(d), d.toString(msg(117)));
    QCOMPARE(ParseDate(FormatDate(d)), d);
    QVERIFY(!ParseDate(QStringLiteral("31/02/2026")).isValid());
    QVERIFY(!ParseDate(QStringLiteral("demain")).isValid());
    QVERIFY(!ParseDate(QString()).isValid());
}

void TestState::clearState()
{
    TestDatabase db;
    insertCompetition(5, QStringLiteral("1 - Doublettes"), 2, QStringLiteral("Open"));
    int number = 5;
    QCOMPARE(LoadCompetition(number), 5);
    ClearCompetitionState();
    QCOMPARE(gCurrentCompetition, 0);
    QVERIFY(gCompetitionPlace.isEmpty());
    QVERIFY(gCategoryText.isEmpty());
    QCOMPARE(gRoundA, 0);
    QCOMPARE(gTables, 0);
    QVERIFY(!gZub);
    QVERIFY(!CompetitionExists(6));
    QVERIFY(CompetitionExists(5));
}

QTEST_MAIN(TestState)
#include "tst_state.moc"
