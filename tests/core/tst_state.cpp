/*
 * Tests CompetitionState against a fresh TestDatabase in each test. load picks a row of the
 * concours table (0 picks the highest number) and exposes its fields, while clear empties the
 * fields without touching the row. Changes made inside a Transaction are undone when it ends
 * uncommitted, and nested transactions share the outer copy. An uncommitted inner transaction
 * makes the outer commit throw. competitionChanged is checked to fire only after the outermost
 * commit, once, and only when the number really changed; the padding, date, players-per-team and
 * table-code helpers are checked alongside.
 */
#include "core/codes.h"
#include "core/messages.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QtTest>
#include <utility>

namespace {
void insertCompetition(int number, const QString& type, int abc, const QVariant& category,
                       const QString& date = QStringLiteral("2026-12-20"))
{
    // The round columns are derived from the number so expectations can be worked out: for 12,
    // tourpri 12%5=2, tourcom 12%3=0, nbtours_a 12%7=5 and nbtours_b 12%4=0. zub is always 1 and
    // Tour_verser always 2.
    exec("INSERT INTO concours (concours, date, lieu, organisateur, type, categorie, abc, tourpri, tourcom, "
         "nbtours_a, nbtours_b, zub, Tour_verser) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, 1, ?)",
         {number, date, QStringLiteral("Lieu %1").arg(number), type, category, abc, number % 5, number % 3,
          number % 7, number % 4, 2});
}
}

// QtTest runs each private slot as a test, and each _data slot feeds rows to the slot of the same
// name.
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
    void rollbackPutsTheWholeStateBack();
    void eachTransactionKeepsItsOwnCopy();
    void loadAndClearFollowTheCompetitionChosen();
    void anotherCompetitionIsAnnouncedOnceSettled();
    void tableCodes_data();
    void tableCodes();
};

void TestState::loadZeroGivesTheHighest()
{
    TestDatabase db;
    for (int n : {3, 12, 7})
        insertCompetition(n, QStringLiteral("2 - Triplettes"), 2, QStringLiteral("Open"));
    CompetitionState state;
    // load(0) picks 12, the highest of 3, 12 and 7, and returns it. The expected fields below are
    // row 12's: two tables give AB, 12%5=2 is table A's current round, 12%7=5 is its round count,
    // and Triplettes gives three players.
    QCOMPARE(state.load(0), 12);
    QCOMPARE(state.competition(), 12);
    QVERIFY(state.holds(12));
    QVERIFY(!state.holds(3));
    QCOMPARE(state.date(), FormatDate(QDate(2026, 12, 20)));
    QCOMPARE(state.place(), QStringLiteral("Lieu 12"));
    QCOMPARE(state.categoryText(), QStringLiteral("Open AB"));
    QCOMPARE(state.tables(), 2);
    QCOMPARE(state.currentRound(Table::A), 2);
    QCOMPARE(state.currentRound(Table::B), 0);
    QCOMPARE(state.roundCount(Table::A), 5);
    QCOMPARE(state.roundCount(Table::B), 0);
    QCOMPARE(state.transferRound(), 2);
    QVERIFY(state.zub());
    QCOMPARE(state.discipline(), 3);
    // Reloading the competition held reads its row again.
    QCOMPARE(state.load(3), 3);
    // The row is changed behind the state's back; reloading the number already held must show the
    // new place, so load does not skip a repeated number.
    exec("UPDATE concours SET lieu = 'Ailleurs' WHERE concours = 3");
    QCOMPARE(state.load(state.competition()), 3);
    QCOMPARE(state.place(), QStringLiteral("Ailleurs"));
}

void TestState::loadUnknownChangesNothing()
{
    TestDatabase db;
    insertCompetition(3, QStringLiteral("1 - Doublettes"), 1, QStringLiteral("Open"));
    CompetitionState state;
    QCOMPARE(state.load(3), 3);
    for (int missing : {9, -4}) {
        // A missing positive number and a negative one both return -1 and leave every field of
        // competition 3 as it was.
        QCOMPARE(state.load(missing), -1);
        QCOMPARE(state.competition(), 3);
        QCOMPARE(state.place(), QStringLiteral("Lieu 3"));
        QCOMPARE(state.categoryText(), QStringLiteral("Open A"));
        QCOMPARE(state.discipline(), 2);
    }
}

void TestState::loadEmptyTable()
{
    TestDatabase db;
    CompetitionState state;
    // With no rows, load(0) fails with -1 and competition stays 0.
    QCOMPARE(state.load(0), -1);
    QCOMPARE(state.competition(), 0);
    QVERIFY(!state.holds(0));
}

void TestState::categoryTextAndDiscipline_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("abc");
    QTest::addColumn<QVariant>("category");
    QTest::addColumn<QString>("categoryText");
    QTest::addColumn<int>("discipline");
    // The text is the category, a space, then A for one table or AB for two; any other table count
    // leaves the category alone, and an empty or null category still keeps the leading space.
    QTest::newRow("two tables") << "1 - Doublettes" << 2 << QVariant("Vétérans") << "Vétérans AB" << 2;
    QTest::newRow("empty category") << "3 - Tête à tête" << 2 << QVariant("") << " AB" << 1;
    QTest::newRow("null category") << "2 - x" << 1 << QVariant() << " A" << 3;
    QTest::newRow("other tables value") << "2 - x" << 3 << QVariant("Open") << "Open" << 3;
    // The players per team come from the disciplines table: a discipline added
    // there counts, a code it does not hold gives 0 (never another competition's).
    QTest::newRow("added discipline") << "4 - Quadrettes" << 1 << QVariant("Open") << "Open A" << 4;
    QTest::newRow("unknown code") << "X - ?" << 1 << QVariant("Open") << "Open A" << 0;
}

void TestState::categoryTextAndDiscipline()
{
    QFETCH(QString, type);
    QFETCH(int, abc);
    QFETCH(QVariant, category);
    QFETCH(QString, categoryText);
    QFETCH(int, discipline);
    TestDatabase db;
    // Adds discipline 4 to typconcours so the added-discipline row can find its player count.
    exec("INSERT INTO typconcours (type, Libelle, lang, Nbjoueurs) VALUES ('4', 'Quadrettes', 1, 4)");
    insertCompetition(4, type, abc, category);
    insertCompetition(5, QStringLiteral("2 - Triplettes"), 1, QStringLiteral("Open"));
    CompetitionState state;
    // Competition 5 (three players) is loaded first, so a type code unknown to typconcours must
    // reset the discipline to 0 rather than keep 3.
    QCOMPARE(state.load(5), 5);
    QCOMPARE(state.load(4), 4);
    QCOMPARE(state.categoryText(), categoryText);
    QCOMPARE(state.discipline(), discipline);
    // PlayersPerTeam on the raw type text must agree with the discipline load stored.
    QCOMPARE(PlayersPerTeam(type), discipline);
}

void TestState::zeroPad_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << QVariant(42) << 6 << "000042";
    // Only the last width digits are kept, so 123 in width 2 gives 23 and 1000005 in width 6 gives
    // 000005.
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
    // Storage uses yyyy-MM-dd text, display uses the format text msg(117), and ParseDate must read
    // FormatDate's own output back.
    QCOMPARE(DateToStorage(d), QStringLiteral("2026-03-01"));
    QCOMPARE(DateFromStorage(QStringLiteral("2026-03-01")), d);
    QCOMPARE(FormatDate(d), d.toString(msg(117)));
    QCOMPARE(ParseDate(FormatDate(d)), d);
    // An impossible day, a plain word and an empty string each give an invalid QDate.
    QVERIFY(!ParseDate(QStringLiteral("31/02/2026")).isValid());
    QVERIFY(!ParseDate(QStringLiteral("demain")).isValid());
    QVERIFY(!ParseDate(QString()).isValid());
}

void TestState::clearState()
{
    TestDatabase db;
    insertCompetition(5, QStringLiteral("1 - Doublettes"), 2, QStringLiteral("Open"));
    CompetitionState state;
    QCOMPARE(state.load(5), 5);
    state.clear();
    QCOMPARE(state.competition(), 0);
    QVERIFY(state.date().isEmpty());
    QVERIFY(state.place().isEmpty());
    QVERIFY(state.categoryText().isEmpty());
    for (Table table : {Table::A, Table::B}) {
        QCOMPARE(state.currentRound(table), 0);
        QCOMPARE(state.roundCount(table), 0);
    }
    QCOMPARE(state.tables(), 0);
    QCOMPARE(state.transferRound(), 0);
    QCOMPARE(state.discipline(), 0);
    QVERIFY(!state.zub());
    // clear leaves the concours row in place: 5 still exists, while 6 was never inserted.
    QVERIFY(!CompetitionExists(6));
    QVERIFY(CompetitionExists(5));
}

namespace {
// The fields a rollback must put back, as one comparable text.
QString fields(const CompetitionState& s)
{
    // The three strings in one arg fill %2 to %4 at once; %6/%7 are the current rounds of tables A
    // and B, and %8/%9 their round counts.
    return QStringLiteral("%1|%2|%3|%4|%5|%6/%7|%8/%9|%10|%11|%12")
        .arg(s.competition())
        .arg(s.date(), s.place(), s.categoryText())
        .arg(s.tables())
        .arg(s.currentRound(Table::A))
        .arg(s.currentRound(Table::B))
        .arg(s.roundCount(Table::A))
        .arg(s.roundCount(Table::B))
        .arg(s.zub())
        .arg(s.transferRound())
        .arg(s.discipline());
}
}

void TestState::rollbackPutsTheWholeStateBack()
{
    TestDatabase db;
    insertCompetition(3, QStringLiteral("1 - Doublettes"), 1, QStringLiteral("Open"));
    insertCompetition(8, QStringLiteral("3 - Tête à tête"), 2, QStringLiteral("Dames"));
    CompetitionState state;
    QCOMPARE(state.load(3), 3);
    const QString before = fields(state);
    {
        Transaction t;
        state.setCurrentRound(Table::A, 4);
        state.setRoundCount(Table::B, 6);
        {
            Transaction inner;   // joins: the same copy serves
            state.setRoundCount(Table::A, 9);
            inner.commit();
        }
        // Loading another competition inside the transaction is also undone, so the saved copy
        // covers the number and every field, not only the rounds.
        QCOMPARE(state.load(8), 8);
        state.setCurrentRound(Table::B, 2);
        QCOMPARE(state.currentRound(Table::B), 2);
    }   // rolled back
    QCOMPARE(fields(state), before);
    {
        Transaction t;
        // A clear inside a transaction that ends uncommitted is undone as well.
        state.clear();
        QCOMPARE(state.competition(), 0);
    }
    QCOMPARE(fields(state), before);
    // Outside a transaction a change simply stays.
    state.setCurrentRound(Table::A, 2);
    QCOMPARE(state.currentRound(Table::A), 2);
}

void TestState::eachTransactionKeepsItsOwnCopy()
{
    TestDatabase db;
    insertCompetition(3, QStringLiteral("1 - Doublettes"), 2, QStringLiteral("Open"));
    CompetitionState state;
    state.load(3);
    {
        Transaction t;
        state.setCurrentRound(Table::A, 2);
        // After this commit, 2 is the value a later rollback returns to.
        t.commit();
    }
    QCOMPARE(state.currentRound(Table::A), 2);
    {
        Transaction t;
        state.setCurrentRound(Table::A, 3);
        state.setCurrentRound(Table::B, 1);
    }
    // Back to what the committed transaction left, not to the first values.
    QCOMPARE(state.currentRound(Table::A), 2);
    QCOMPARE(state.currentRound(Table::B), 0);
    // An inner rollback dooms the action: the outer commit fails and restores.
    const QString committed = fields(state);
    {
        Transaction t;
        state.setRoundCount(Table::A, 7);
        {
            Transaction inner;
            state.setRoundCount(Table::B, 7);
        }
        // The inner transaction ended without a commit, so the outer commit throws DbError and
        // both round-count changes are undone.
        QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
    }
    QCOMPARE(fields(state), committed);
    QCOMPARE(state.roundCount(Table::A), 3);   // as stored (nbtours_a of competition 3)
}

void TestState::loadAndClearFollowTheCompetitionChosen()
{
    TestDatabase db;
    insertCompetition(3, QStringLiteral("1 - Doublettes"), 1, QStringLiteral("Open"));
    insertCompetition(4, QStringLiteral("1 - Doublettes"), 1, QStringLiteral("Open"));
    CompetitionState state;
    QCOMPARE(state.load(3), 3);
    QCOMPARE(state.competition(), 3);
    const int stored = state.currentRound(Table::A);
    // This change exists only in memory; reloading the same number must drop it and read the
    // stored round again.
    state.setCurrentRound(Table::A, stored + 2);
    QCOMPARE(state.load(3), 3);   // the same competition again: read again from its row
    QCOMPARE(state.currentRound(Table::A), stored);
    QCOMPARE(state.load(4), 4);
    QCOMPARE(state.load(99), -1); // refused: nothing changes
    QCOMPARE(state.competition(), 4);
    {
        Transaction t;
        state.clear();
        QCOMPARE(state.competition(), 0);
        // holds(0) stays false even though clear set competition to 0.
        QVERIFY(!state.holds(0));
    }                             // rolled back: 4 comes back
    QCOMPARE(state.competition(), 4);
    QVERIFY(state.holds(4));
}

// The windows that show the current competition learn that another one became
// current: once, with its number, when nothing can take the change back any more.
void TestState::anotherCompetitionIsAnnouncedOnceSettled()
{
    TestDatabase db;
    insertCompetition(3, QStringLiteral("1 - Doublettes"), 1, QStringLiteral("Open"));
    insertCompetition(4, QStringLiteral("1 - Doublettes"), 1, QStringLiteral("Open"));
    CompetitionState state;
    QList<int> announced;
    // Collects every number the signal carries; take returns that list and empties it, so each
    // check sees only what happened since the previous one.
    QObject::connect(&state, &CompetitionState::competitionChanged, [&](int c) { announced << c; });
    auto take = [&] { return std::exchange(announced, {}); };

    QCOMPARE(state.load(3), 3);
    QCOMPARE(take(), QList<int>{3});
    state.load(3);                       // the same one read again
    state.setCurrentRound(Table::A, 5);
    state.load(99);                      // refused
    // Rereading the same number, changing a round and a refused load announce nothing, because
    // only a change of number counts.
    QCOMPARE(take(), QList<int>{});
    state.load(0);                       // the highest: 4
    QCOMPARE(take(), QList<int>{4});
    state.clear();
    // clear announces 0, the number it leaves behind.
    QCOMPARE(take(), QList<int>{0});
    state.load(4);
    take();
    {
        Transaction t;
        state.load(3);
        {
            Transaction inner;
            state.clear();
            state.load(3);
            inner.commit();
        }
        // Inside the transaction the number went 3, 0 and 3 again, and nothing is announced yet.
        QCOMPARE(take(), QList<int>{});  // not before the commit
        // Only this outermost commit sends the announcement, carrying the final 3 and not the 0 in
        // between.
        t.commit();
    }
    QCOMPARE(take(), QList<int>{3});     // once, with the number it ends with
    {
        Transaction t;
        state.load(4);
    }                                    // rolled back: 3 stays, nothing said
    QCOMPARE(state.competition(), 3);
    QCOMPARE(take(), QList<int>{});
    {
        Transaction t;
        state.load(4);
        state.load(3);                   // put back before the commit
        t.commit();
    }
    // The number ends where it began, so the commit has nothing to announce.
    QCOMPARE(take(), QList<int>{});
    {
        Transaction t;
        state.clear();
        t.commit();
    }
    // A committed clear announces 0.
    QCOMPARE(take(), QList<int>{0});
}

void TestState::tableCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("index");
    QTest::newRow("A") << 1 << true << 0;
    QTest::newRow("B") << 2 << true << 1;
    // Values a file from elsewhere (or a missing row, read as 0) may hold.
    QTest::newRow("C") << 3 << false << -1;
    QTest::newRow("none") << 0 << false << -1;
    QTest::newRow("negative") << -1 << false << -1;
    // WaitingTeam is a stored code that does not name a table.
    QTest::newRow("waiting code") << WaitingTeam << false << -1;
}

// A stored tableau names a table only when it is 1 or 2; a table's code is the value stored.
void TestState::tableCodes()
{
    QFETCH(int, code);
    QFETCH(bool, known);
    QFETCH(int, index);
    // Each known code must come back unchanged from TableCode, and A and B map to indexes 0 and 1.
    const std::optional<Table> table = TableFromCode(code);
    QCOMPARE(table.has_value(), known);
    if (table) {
        QCOMPARE(TableCode(*table), code);
        QCOMPARE(TableIndex(*table), index);
    }
}

// The moc include is needed because TestState is a Q_OBJECT declared in this .cpp file.
QTEST_MAIN(TestState)
#include "tst_state.moc"
