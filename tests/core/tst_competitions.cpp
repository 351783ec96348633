/*
 * Checks the competition functions of the core layer against a database that each case opens for
 * itself. The cases cover SaveCompetition's ordered checks and its create and update paths,
 * ValidateDiscipline and its guard, DeleteCompetition and DuplicateCompetition with their single
 * transactions, the largest-number limit, team counts, the choice lists and the round-figure
 * stores. Each case seeds rows with raw SQL or the Insert helpers, calls one function, then reads
 * the tables back through scalar and exec. Where the function updates it, the case also compares
 * CompetitionState::instance(). kToday is handed to SaveCompetition as the current day, so the
 * date checks never depend on the real clock.
 */
#include "core/competitions.h"
#include "core/competitionstate.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/teamcounts.h"
#include "platform/database.h"
#include "platform/textfold.h"
#include "tests/support/testsupport.h"

#include <QtTest>
#include <limits>

namespace {
// Fixed day passed as "today", so the yesterday, today and tomorrow rows give the same result
// whatever day the suite runs.
const QDate kToday(2026, 12, 16);

// Counts the rows of one table that belong to one competition. The table name is spliced in with
// arg because SQL cannot bind a table name, while the number is bound as a parameter.
int count(const char* table, int competition)
{
    return scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE concours = ?").arg(QString::fromLatin1(table)),
                  {competition}).toInt();
}

// Builds an input that passes every check, with table A+B ticked. A row then fails only through
// the date or discipline passed in, or through the table boxes the caller changes.
CompetitionInput input(const QString& date = FormatDate(kToday), const QString& discipline = "1 - Doublettes")
{
    CompetitionInput in;
    in.date = date;
    in.place = QStringLiteral("Varennes");
    in.organiser = QStringLiteral("Club Bouliste");
    in.discipline = discipline;
    in.category = QStringLiteral("Vétérans");
    in.tableAB = true;
    return in;
}

// Rows of every competition table for one competition, as a fixture.
void insertPlayedRows(int c)
{
    // Adds one row to each of scores, tnequipes and tirages_zub, so deletion and duplication can
    // be checked on tables other than equipes and evolution.
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2) "
         "VALUES (?, 1, 1, 1, 1, 2, 13, 5)", {c});
    exec("INSERT INTO tnequipes (concours, tableau, tour, nbequipes, jouent, exempts) VALUES (?, 1, 1, 2, 2, 0)", {c});
    exec("INSERT INTO tirages_zub (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 2, 2, 1, 0)",
         {c});
}
}

// Each slot is one QtTest case; a slot ending in _data feeds rows to the slot of the same name
// without that suffix.
class TestCompetitions : public QObject {
    Q_OBJECT
private slots:
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void createWritesRowAndMakesItCurrent();
    void updateRewritesDescriptionAndReloadsState();
    void pastCompetitionCanBeSavedAgain();
    void disciplineChangeRefusedOnceTeamsAreRegistered();
    void editOfVanishedCompetitionCreates();
    void validateDiscipline();
    void deleteRemovesEveryRow();
    void deleteCurrentClearsState();
    void deleteIsOneTransaction();
    void duplicate();
    void duplicateIsOneTransaction();
    void noNumberLeftPastTheLargest_data();
    void noNumberLeftPastTheLargest();
    void teamCounts();
    void choices();
    void storeRoundFigures_data();
    void storeRoundFigures();
};

// The rows run from the first check to the last. Most rows also carry every later fault (empty
// discipline, no table box ticked), so the expected message and focus are those of the earliest
// check that fails.
void TestCompetitions::saveChecksInOrder_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("discipline");
    QTest::addColumn<bool>("tableA");
    QTest::addColumn<bool>("tableAB");
    QTest::addColumn<QString>("message");   // "#n" stands for message n
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("disciplineRefused");
    const QString invalid = QString::fromUtf8(kInvalidDateText);
    const QString tables = QString::fromUtf8(kTablesRequiredText);
    // The focus column holds ints, so the enum values are cast here and cast back on compare.
    const int date = int(CompetitionBox::Date), disc = int(CompetitionBox::Discipline), none = int(CompetitionBox::None);
    // Every later fault is present too: the first check wins.
    QTest::newRow("no date") << "" << "" << false << false << invalid << date << false;
    QTest::newRow("date not a date") << "32/13/2026" << "" << false << false << invalid << date << false;
    QTest::newRow("yesterday") << FormatDate(kToday.addDays(-1)) << "" << false << false << "#53" << date << false;
    QTest::newRow("empty discipline") << FormatDate(kToday) << "" << false << false << "#52" << disc << true;
    // A label without a leading code and " - " is refused like an unknown code.
    QTest::newRow("no code") << FormatDate(kToday) << "Doublettes" << false << false << "#52" << disc << true;
    QTest::newRow("unknown code") << FormatDate(kToday) << "9 - Quintettes" << false << false << "#52" << disc
                                  << true;
    // With a valid date and discipline but neither table box ticked, the refusal carries no box to
    // focus.
    QTest::newRow("no table box") << FormatDate(kToday) << "1 - Doublettes" << false << false << tables << none
                                  << false;
    // An accepted save still reports the date box as its focus.
    QTest::newRow("today, table A") << FormatDate(kToday) << "1 - Doublettes" << true << false << QString() << date
                                    << false;
    // Only the code before " - " is checked: "2 - n'importe" is accepted and stored exactly as
    // typed.
    QTest::newRow("tomorrow, A+B, any label") << FormatDate(kToday.addDays(1)) << "2 - n'importe" << false << true
                                              << QString() << date << false;
}

void TestCompetitions::saveChecksInOrder()
{
    QFETCH(QString, date);
    QFETCH(QString, discipline);
    QFETCH(bool, tableA);
    QFETCH(bool, tableAB);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, disciplineRefused);
    TestDatabase db;
    // Rows written as "#n" are resolved to msg(n) before the compare.
    if (message.startsWith('#'))
        message = msg(message.mid(1).toInt());
    CompetitionInput in = input(date, discipline);
    in.tableA = tableA;
    in.tableAB = tableAB;
    const CompetitionSaveOutcome o = SaveCompetition(CompetitionState::instance(), in, kToday);
    QCOMPARE(o.message, message);
    QCOMPARE(int(o.focus), focus);
    QCOMPARE(o.disciplineRefused, disciplineRefused);
    // The row count shows that a refused save writes nothing and an accepted one writes exactly
    // one row.
    const int rows = scalar("SELECT count(*) FROM concours").toInt();
    if (message.isEmpty()) {
        QCOMPARE(o.status, CompetitionSaveOutcome::Status::Created);
        QCOMPARE(rows, 1);
        QCOMPARE(scalar("SELECT type FROM concours").toString(), discipline);   // stored as typed
        // abc is 2 when A+B is ticked and 1 for table A alone.
        QCOMPARE(scalar("SELECT abc FROM concours").toInt(), tableAB ? 2 : 1);
    } else {
        QCOMPARE(o.status, CompetitionSaveOutcome::Status::Refused);
        QCOMPARE(rows, 0);
    }
    // Only the tables-required refusal is flagged as a warning; every other row, refused or
    // accepted, has warning false.
    QCOMPARE(o.warning, message == QString::fromUtf8(kTablesRequiredText));
}

// Two creations in a row take consecutive numbers. The second one's stored row and the state it
// becomes are checked.
void TestCompetitions::createWritesRowAndMakesItCurrent()
{
    TestDatabase db;
    const CompetitionSaveOutcome first = SaveCompetition(CompetitionState::instance(), input(), kToday);
    const CompetitionSaveOutcome second = SaveCompetition(CompetitionState::instance(), input(FormatDate(kToday.addDays(3)), "3 - Tête à tête"), kToday);
    QCOMPARE(first.status, CompetitionSaveOutcome::Status::Created);
    QCOMPARE(second.number, first.number + 1);
    SqlRows q = exec("SELECT date, lieu, organisateur, type, categorie, abc, zub, tourpri, tourcom, nbtours_a, "
                       "nbtours_b FROM concours WHERE concours = ?", {second.number});
    QVERIFY(q.next());
    // The row keeps the date in DateToStorage form, while the state returns it in FormatDate form.
    QCOMPARE(q.value(0).toString(), DateToStorage(kToday.addDays(3)));
    QCOMPARE(q.value(1).toString(), QStringLiteral("Varennes"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("Club Bouliste"));
    QCOMPARE(q.value(3).toString(), QString::fromUtf8("3 - Tête à tête"));
    QCOMPARE(q.value(4).toString(), QString::fromUtf8("Vétérans"));
    // abc is 2 from the A+B input, zub is 1 on a new row, and the four round columns start at 0.
    QCOMPARE(q.value(5).toInt(), 2);
    QCOMPARE(q.value(6).toInt(), 1);
    for (int i = 7; i <= 10; ++i)
        QCOMPARE(q.value(i).toInt(), 0);
    QCOMPARE(CompetitionState::instance().competition(), second.number);
    QCOMPARE(CompetitionState::instance().date(), FormatDate(kToday.addDays(3)));
    QCOMPARE(CompetitionState::instance().place(), QStringLiteral("Varennes"));
    // categoryText is the category followed by the table letters, " AB" for abc 2.
    QCOMPARE(CompetitionState::instance().categoryText(), QString::fromUtf8("Vétérans AB"));
    // discipline() is not the typed code: "3 - Tête à tête" reads back as 1 here.
    QCOMPARE(CompetitionState::instance().discipline(), 1);
    QVERIFY(CompetitionState::instance().zub());
}

void TestCompetitions::updateRewritesDescriptionAndReloadsState()
{
    TestDatabase db;
    const int other = InsertCompetition(1, "2 - Triplettes");
    const int c = InsertCompetition(2, "1 - Doublettes", DateToStorage(kToday));
    // Non-zero round figures and zub 0 are set beforehand, so the compares below show which
    // columns an update leaves alone and which it rewrites.
    exec("UPDATE concours SET tourpri = 3, tourcom = 2, nbtours_a = 6, nbtours_b = 4, zub = 0 WHERE concours = ?", {c});
    // The state first holds another competition, so the reload onto the edited one is visible.
    int current = other;
    CompetitionState::instance().load(current);

    CompetitionInput in = input(FormatDate(kToday.addDays(7)), "3 - Tête à tête");
    in.editing = c;
    in.place = QStringLiteral("Nouveau lieu");
    in.tableAB = false;
    in.tableA = true;
    const CompetitionSaveOutcome o = SaveCompetition(CompetitionState::instance(), in, kToday);
    QCOMPARE(o.status, CompetitionSaveOutcome::Status::Updated);
    QCOMPARE(o.number, c);
    QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 2);
    SqlRows q = exec("SELECT date, lieu, type, abc, zub, tourpri, tourcom, nbtours_a, nbtours_b FROM concours "
                       "WHERE concours = ?", {c});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), DateToStorage(kToday.addDays(7)));
    QCOMPARE(q.value(1).toString(), QStringLiteral("Nouveau lieu"));
    QCOMPARE(q.value(2).toString(), QString::fromUtf8("3 - Tête à tête"));
    // Table A alone gives abc 1; zub reads 1 after the update although it was set to 0 before.
    QCOMPARE(q.value(3).toInt(), 1);
    QCOMPARE(q.value(4).toInt(), 1);
    QCOMPARE(q.value(5).toInt(), 3);   // the round fields are left as they are
    QCOMPARE(q.value(6).toInt(), 2);
    QCOMPARE(q.value(7).toInt(), 6);
    QCOMPARE(q.value(8).toInt(), 4);
    // The whole state is that of the edited competition, not only its number.
    QCOMPARE(CompetitionState::instance().competition(), c);
    QCOMPARE(CompetitionState::instance().place(), QStringLiteral("Nouveau lieu"));
    QCOMPARE(CompetitionState::instance().categoryText(), QString::fromUtf8("Vétérans A"));
    QCOMPARE(CompetitionState::instance().currentRound(Table::A), 3);
    QCOMPARE(CompetitionState::instance().roundCount(Table::A), 6);
    QCOMPARE(CompetitionState::instance().discipline(), 1);
}

void TestCompetitions::pastCompetitionCanBeSavedAgain()
{
    TestDatabase db;
    const QDate held = kToday.addDays(-30);
    const int c = InsertCompetition(2, "1 - Doublettes", DateToStorage(held));
    CompetitionInput in = input(FormatDate(held));
    in.editing = c;
    in.place = QStringLiteral("Corrigé");
    // Editing a past competition while keeping its stored date is accepted.
    QCOMPARE(SaveCompetition(CompetitionState::instance(), in, kToday).status, CompetitionSaveOutcome::Status::Updated);
    QCOMPARE(scalar("SELECT lieu FROM concours WHERE concours = ?", {c}).toString(), QString::fromUtf8("Corrigé"));
    // Moving its date to another past day is refused; to today or later is accepted.
    in.date = FormatDate(held.addDays(1));
    const CompetitionSaveOutcome moved = SaveCompetition(CompetitionState::instance(), in, kToday);
    QCOMPARE(moved.message, msg(53));
    // After message 53 the stored date is still the original past day.
    QCOMPARE(scalar("SELECT date FROM concours WHERE concours = ?", {c}).toString(), DateToStorage(held));
    in.date = FormatDate(kToday);
    QCOMPARE(SaveCompetition(CompetitionState::instance(), in, kToday).status, CompetitionSaveOutcome::Status::Updated);
    // A new competition on a past day is refused.
    QCOMPARE(SaveCompetition(CompetitionState::instance(), input(FormatDate(held)), kToday).message, msg(53));
}

void TestCompetitions::disciplineChangeRefusedOnceTeamsAreRegistered()
{
    TestDatabase db;
    const int c = InsertCompetition(2, "1 - Doublettes", DateToStorage(kToday));
    // Teams are registered, so any change of discipline must be refused.
    InsertTeams(c, 3, 2);   // table B only: still teams of two players
    CompetitionInput in = input(FormatDate(kToday), "2 - Triplettes");
    in.editing = c;
    const CompetitionSaveOutcome o = SaveCompetition(CompetitionState::instance(), in, kToday);
    QCOMPARE(o.status, CompetitionSaveOutcome::Status::Refused);
    // The refusal text is message 116, then " : ", then message 87.
    QCOMPARE(o.message, msg(116) + " : " + msg(87));
    QCOMPARE(o.focus, CompetitionBox::Discipline);
    QCOMPARE(scalar("SELECT type FROM concours WHERE concours = ?", {c}).toString(), QStringLiteral("1 - Doublettes"));
    // Its own discipline passes.
    in.discipline = QStringLiteral("1 - Doublettes");
    QCOMPARE(SaveCompetition(CompetitionState::instance(), in, kToday).status, CompetitionSaveOutcome::Status::Updated);
    // Without teams, the discipline may change.
    const int empty = InsertCompetition(2, "1 - Doublettes", DateToStorage(kToday));
    in.editing = empty;
    in.discipline = QStringLiteral("2 - Triplettes");
    QCOMPARE(SaveCompetition(CompetitionState::instance(), in, kToday).status, CompetitionSaveOutcome::Status::Updated);
}

// An editing number with no row behind it does not refuse; the save falls back to creating a
// competition under a newly given number.
void TestCompetitions::editOfVanishedCompetitionCreates()
{
    TestDatabase db;
    CompetitionInput in = input();
    in.editing = 41;
    const CompetitionSaveOutcome o = SaveCompetition(CompetitionState::instance(), in, kToday);
    QCOMPARE(o.status, CompetitionSaveOutcome::Status::Created);
    QVERIFY(o.number != 41);
    QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 1);
}

void TestCompetitions::validateDiscipline()
{
    TestDatabase db;
    using S = DisciplineOutcome::Status;
    // The guard starts as kNothingLoadedGuard. ValidateDiscipline takes it by reference and
    // empties it when it lets an empty text pass, which is why the second empty call is refused.
    QString guard = QString::fromLatin1(kNothingLoadedGuard);
    DisciplineOutcome o = ValidateDiscipline(0, "2 - n'importe quoi", QString(), guard);
    QCOMPARE(o.status, S::Accepted);
    // Unlike SaveCompetition, which stores the text as typed, ValidateDiscipline replaces the
    // label with the stored one for the code: "2 - n'importe quoi" becomes "2 - Triplettes".
    QCOMPARE(o.text, QStringLiteral("2 - Triplettes"));
    QVERIFY(o.message.isEmpty());
    o = ValidateDiscipline(0, "7 - Septettes", QString(), guard);
    QCOMPARE(o.status, S::UnknownCode);
    QVERIFY(o.text.isEmpty());
    QCOMPARE(o.message, msg(52));
    // Leaving it empty passes once after an activation, then is refused.
    o = ValidateDiscipline(0, QString(), QString(), guard);
    QCOMPARE(o.status, S::PassedEmpty);
    QVERIFY(guard.isEmpty());
    o = ValidateDiscipline(0, QString(), QString(), guard);
    QCOMPARE(o.status, S::UnknownCode);
    QCOMPARE(o.message, msg(52));
    o = ValidateDiscipline(0, QStringLiteral(" - Doublettes"), QString(), guard);   // nothing before " - "
    QCOMPARE(o.status, S::UnknownCode);

    const int c = InsertCompetition(2, "1 - Doublettes");
    InsertTeams(c, 2, 1);
    guard = QString::fromLatin1(kNothingLoadedGuard);
    // Competition c has teams and its stored text is "1 - Doublettes", so another code is refused
    // even though the guard was reset.
    o = ValidateDiscipline(c, "2 - Triplettes", "1 - Doublettes", guard);
    QCOMPARE(o.status, S::ChangeRefused);
    QCOMPARE(o.text, QStringLiteral("2 - Triplettes"));   // kept as typed
    QCOMPARE(o.message, msg(116) + " : " + msg(87));
    // The stored text passes whatever the guard holds.
    o = ValidateDiscipline(c, "1 - Doublettes", "1 - Doublettes", guard);
    QCOMPARE(o.status, S::Accepted);
}

void TestCompetitions::deleteRemovesEveryRow()
{
    TestDatabase db;
    const int keep = InsertCompetition(2);
    const int c = InsertCompetition(2);
    InsertTeams(keep, 4, 3);
    InsertTeams(c, 4, 3);
    insertPlayedRows(keep);
    insertPlayedRows(c);
    // zub is set to 0 on the deleted competition only; the kept one stays at its value.
    exec("UPDATE concours SET zub = 0 WHERE concours = ?", {c});   // its bracket rows go too
    // A row under competition number 0 must survive a delete of another number.
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, licence) VALUES (0, 1, 0, 'Pré', 'L0')");
    int current = keep;
    CompetitionState::instance().load(current);

    const DeleteOutcome o = DeleteCompetition(CompetitionState::instance(), c);
    QVERIFY(o.deleted);
    QVERIFY(!o.wasCurrent);
    // For each table, the deleted competition has no rows left while the kept one still has some,
    // so the deletes are limited to one number.
    for (const char* table : {"equipes", "evolution", "scores", "tnequipes", "tirages_zub", "concours"}) {
        QCOMPARE(count(table, c), 0);
        QVERIFY(count(table, keep) > 0);
    }
    QCOMPARE(count("equipes", 0), 1);            // the pre-registered player stays
    QCOMPARE(CompetitionState::instance().competition(), keep);          // another competition stays current
    // Deleting the same number again reports deleted false and raises nothing.
    QCOMPARE(DeleteCompetition(CompetitionState::instance(), c).deleted, false);
}

void TestCompetitions::deleteCurrentClearsState()
{
    TestDatabase db;
    const int c = InsertCompetition(2);
    int current = c;
    CompetitionState::instance().load(current);
    QVERIFY(!CompetitionState::instance().categoryText().isEmpty());
    const DeleteOutcome o = DeleteCompetition(CompetitionState::instance(), c);
    QVERIFY(o.deleted);
    QVERIFY(o.wasCurrent);
    // Deleting the loaded competition resets the state to number 0 with empty texts.
    QCOMPARE(CompetitionState::instance().competition(), 0);
    QVERIFY(CompetitionState::instance().categoryText().isEmpty());
    QVERIFY(CompetitionState::instance().place().isEmpty());
}

void TestCompetitions::deleteIsOneTransaction()
{
    TestDatabase db;
    const int c = InsertCompetition(2);
    InsertTeams(c, 3, 1);
    insertPlayedRows(c);
    // The trigger makes the delete on concours fail. The counts read after the DbError show that
    // the rows removed from the other tables came back with the rollback.
    exec("CREATE TRIGGER refuse BEFORE DELETE ON concours BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QVERIFY_THROWS_EXCEPTION(DbError, DeleteCompetition(CompetitionState::instance(), c));
    // Six equipes rows are three teams of two players; there are three evolution rows, one per
    // team.
    QCOMPARE(count("equipes", c), 6);
    QCOMPARE(count("evolution", c), 3);
    QCOMPARE(count("scores", c), 1);
    QCOMPARE(count("tirages_zub", c), 1);
}

void TestCompetitions::duplicate()
{
    TestDatabase db;
    // The source row has non-zero round figures, so the copy can be shown to reset them.
    exec("INSERT INTO concours (concours, date, lieu, organisateur, type, categorie, abc, tourpri, tourcom, "
         "nbtours_a, nbtours_b, zub) VALUES (12, '2026-12-20', 'Lieu', 'Org', '1 - Doublettes', 'Open', 2, 2, 1, "
         "5, 3, 1)");
    InsertTeams(12, 1, 1);
    // The players of team 2 are written by hand, one of them with a NULL birth date, to show that
    // NULL columns are copied too.
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, tableau, engage, ne, sexe) "
         "VALUES (12, 2, 0, 'B0', 'b', 'LB0', 'Club', 'B', 2, '1970-01-02', 'F'), "
         "(12, 2, 1, 'B1', 'b', 'LB1', 'Club', 'B', 2, NULL, 'M')");
    exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (12, 2, 0, 3)");
    exec("UPDATE evolution SET principal = 4 WHERE concours = 12 AND equipe = 1");
    insertPlayedRows(12);
    int current = 12;
    CompetitionState::instance().load(current);
    exec("INSERT INTO concours (concours, date, type, abc) VALUES (20, '2026-12-21', '1 - Doublettes', 1)");
    exec("DELETE FROM concours WHERE concours = 20");   // the database goes on numbering after 20

    // The sequence has already passed 20, so the copy does not take 13; only m > 12 is asserted.
    const int m = DuplicateCompetition(12);
    QVERIFY(m > 12);
    SqlRows q = exec("SELECT date, lieu, organisateur, type, categorie, abc, zub, tourpri, tourcom, nbtours_a, "
                       "nbtours_b FROM concours WHERE concours = ?", {m});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("2026-12-20"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("Lieu"));
    // The organiser of the copy becomes "(duplicata du " followed by the source number padded to
    // six digits.
    QCOMPARE(q.value(2).toString(), QStringLiteral("(duplicata du 000012)"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("1 - Doublettes"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("Open"));
    QCOMPARE(q.value(5).toInt(), 2);
    QCOMPARE(q.value(6).toInt(), 1);
    for (int i = 7; i <= 10; ++i)
        QCOMPARE(q.value(i).toInt(), 0);
    QCOMPARE(count("equipes", m), 4);
    // Every player row of the copy matches one source row on these columns; IS lets NULL columns
    // match.
    QCOMPARE(scalar("SELECT count(*) FROM equipes a JOIN equipes b ON b.concours = 12 AND a.equipe = b.equipe "
                    "AND a.doublon = b.doublon AND a.nom = b.nom AND a.licence = b.licence AND a.societe = b.societe "
                    "AND a.engage = b.engage AND a.tableau IS b.tableau AND a.ne IS b.ne AND a.sexe IS b.sexe "
                    "WHERE a.concours = ?", {m}).toInt(), 4);
    SqlRows e = exec("SELECT equipe, principal, complement FROM evolution WHERE concours = ? ORDER BY equipe", {m});
    QVERIFY(e.next());
    // Source team 1 at principal 4 comes out at 1 and 0; team 2, at principal 0 and complement 3,
    // comes out at 0 and -1.
    QCOMPARE(e.value(1).toInt(), 1);
    QCOMPARE(e.value(2).toInt(), 0);
    QVERIFY(e.next());
    QCOMPARE(e.value(0).toInt(), 2);
    QCOMPARE(e.value(1).toInt(), 0);
    QCOMPARE(e.value(2).toInt(), -1);
    QVERIFY(!e.next());
    // Score, count and draw rows are never copied.
    for (const char* table : {"scores", "tnequipes", "tirages_zub"})
        QCOMPARE(count(table, m), 0);
    QCOMPARE(CompetitionState::instance().competition(), 12);   // the copy is not made current
    // An unknown source gives 0 and writes nothing: only the source and its one copy remain.
    QCOMPARE(DuplicateCompetition(99), 0);
    QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 2);
}

void TestCompetitions::duplicateIsOneTransaction()
{
    TestDatabase db;
    const int c = InsertCompetition(2);
    InsertTeams(c, 2, 1);
    // The trigger makes the copy fail at its evolution inserts. The row and player counts show
    // that the copy's concours and equipes rows were rolled back as well.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON evolution BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QVERIFY_THROWS_EXCEPTION(DbError, DuplicateCompetition(c));
    QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 1);
    QCOMPARE(scalar("SELECT count(*) FROM equipes").toInt(), 4);
}

// The competition field holds numbers up to 2,147,483,647: the last one is given,
// the next new competition (or copy) is refused with a message and nothing is
// written, rather than wrapping to a negative number.
void TestCompetitions::noNumberLeftPastTheLargest_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("new competition") << false;
    QTest::newRow("copy of a competition") << true;
}
void TestCompetitions::noNumberLeftPastTheLargest()
{
    QFETCH(bool, copy);
    TestDatabase db;
    const int largest = std::numeric_limits<int>::max();
    const int source = InsertCompetition(2);
    InsertTeams(source, 2, 1);
    // Setting the concours sequence to INT_MAX - 1 makes the next number given exactly INT_MAX.
    exec("UPDATE sqlite_sequence SET seq = ? WHERE name = 'concours'", {qint64(largest) - 1});
    const CompetitionSaveOutcome last = SaveCompetition(CompetitionState::instance(), input(), kToday);
    QCOMPARE(last.status, CompetitionSaveOutcome::Status::Created);
    QCOMPARE(last.number, largest);
    QVERIFY(ReadCompetition(largest));
    // Snapshot of three tables, so the refused attempt can be shown to write nothing at all.
    const QStringList before = TableRows("concours") + TableRows("equipes") + TableRows("evolution");
    if (copy) {
        // A copy refused for lack of numbers returns -1, not the 0 that an unknown source gives.
        QCOMPARE(DuplicateCompetition(source), -1);
    } else {
        const CompetitionSaveOutcome o = SaveCompetition(CompetitionState::instance(), input(), kToday);
        QCOMPARE(o.status, CompetitionSaveOutcome::Status::Refused);
        QCOMPARE(o.message, QString::fromUtf8(kNoNumberLeftText));
        // The number in the message uses spaces between groups of digits.
        QVERIFY(o.message.contains(QStringLiteral("2 147 483 647")));
    }
    QCOMPARE(TableRows("concours") + TableRows("equipes") + TableRows("evolution"), before);
    QCOMPARE(scalar("SELECT min(concours) FROM concours").toInt(), source);
    // The state still holds INT_MAX, made current by the last accepted save.
    QCOMPARE(CompetitionState::instance().competition(), largest);
}

void TestCompetitions::teamCounts()
{
    TestDatabase db;
    const int c = InsertCompetition(2);
    QCOMPARE(CountTeamsReachingRound(c, Table::A, 1), 0);
    QCOMPARE(CountCompetitionTeams(c), 0);
    InsertTeams(c, 6, 1);
    // Worked figures: teams 1 and 2 reach principal 3 and team 3 reaches 4; teams 4 and 5 have
    // complement 1, then team 5 goes up to 2. Team 6 is at -1 and team 7 at -2, and team 7 is also
    // written to equipes with engage 2.
    exec("UPDATE evolution SET principal = 3 WHERE concours = ? AND equipe IN (1, 2)", {c});
    exec("UPDATE evolution SET principal = 4 WHERE concours = ? AND equipe = 3", {c});
    exec("UPDATE evolution SET complement = 1 WHERE concours = ? AND equipe IN (4, 5)", {c});
    exec("UPDATE evolution SET complement = 2 WHERE concours = ? AND equipe = 5", {c});
    exec("UPDATE evolution SET complement = -1 WHERE concours = ? AND equipe = 6", {c});
    exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, 7, 0, -2)", {c});
    exec("INSERT INTO equipes (concours, equipe, doublon, engage) VALUES (?, 7, 0, 2), (?, 7, 1, 2)", {c, c});
    // Table A: round 1 gives 6 (teams 1 to 6), round 3 gives 3 (teams 1 to 3), round 4 gives 1
    // (team 3). Table B: round 1 gives 2 (teams 4 and 5), round 2 gives 1 (team 5).
    QCOMPARE(CountTeamsReachingRound(c, Table::A, 1), 6);   // entered in table A, whatever round reached
    QCOMPARE(CountTeamsReachingRound(c, Table::A, 3), 3);
    QCOMPARE(CountTeamsReachingRound(c, Table::A, 4), 1);
    QCOMPARE(CountTeamsReachingRound(c, Table::B, 1), 2);   // left-out teams never count
    QCOMPARE(CountTeamsReachingRound(c, Table::B, 2), 1);
    QCOMPARE(CountTeamsReachingRound(c + 1, Table::A, 1), 0);
    QCOMPARE(CountCompetitionTeams(c), 7);           // the table-B-only team too
}

void TestCompetitions::choices()
{
    TestDatabase db;
    // Rows with lang 2 must be left out of both choice lists.
    exec("INSERT INTO typconcours (type, Libelle, lang, Nbjoueurs) VALUES ('4', 'Other language', 2, 2)");
    // "élite" starts in lower case with an accent, so its place in the list exercises the folded
    // ordering.
    exec("INSERT INTO \"catégories\" (Libelle, lang) VALUES ('Autre langue', 2), ('élite', 1)");
    const QStringList disciplines = DisciplineChoices();
    QCOMPARE(disciplines, (QStringList{"1 - Doublettes", "2 - Triplettes", QString::fromUtf8("3 - Tête à tête")}));
    const QStringList categories = CategoryChoices();
    QVERIFY(!categories.contains("Autre langue"));
    QVERIFY(categories.contains(QString::fromUtf8("élite")));
    // Each neighbouring pair must be in order once folded with foldText.
    for (int i = 1; i < categories.size(); ++i)
        QVERIFY2(foldText(categories[i - 1]) <= foldText(categories[i]), qPrintable(categories[i]));
}

void TestCompetitions::storeRoundFigures_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<bool>("held");           // the state holds the competition written
    QTest::addColumn<QStringList>("own");     // the table's current round and round count columns
    QTest::addColumn<QStringList>("others");  // the other table's
    // Table A uses tourpri and nbtours_a, table B uses tourcom and nbtours_b.
    const QStringList a{"tourpri", "nbtours_a"}, b{"tourcom", "nbtours_b"};
    QTest::newRow("A, held") << Table::A << true << a << b;
    QTest::newRow("B, held") << Table::B << true << b << a;
    QTest::newRow("B, another competition held") << Table::B << false << b << a;
}

// The round figures of a table reach the competition's row and, when the state holds
// it, the state; the other table's are left alone, and a rollback puts back both.
void TestCompetitions::storeRoundFigures()
{
    QFETCH(Table, table);
    QFETCH(bool, held);
    QFETCH(QStringList, own);
    QFETCH(QStringList, others);
    TestDatabase db;
    const int c = InsertCompetition(2);
    const int other = InsertCompetition(2);
    // A local state is used, so the shared instance is never touched.
    CompetitionState state;
    state.load(held ? c : other);
    const Table untouched = table == Table::A ? Table::B : Table::A;
    // Reads one column of competition c; the column names come from the data row.
    const auto stored = [c](const QString& column) {
        return ScalarInt(QStringLiteral("SELECT %1 FROM concours WHERE concours = ?").arg(column), {c});
    };
    const auto check = [&](int round, int count) {
        QCOMPARE(stored(own[0]), round);
        QCOMPARE(stored(own[1]), count);
        // When the state holds another competition, its figures stay at 0.
        QCOMPARE(state.currentRound(table), held ? round : 0);
        QCOMPARE(state.roundCount(table), held ? count : 0);
        QCOMPARE(stored(others[0]), 0);
        QCOMPARE(stored(others[1]), 0);
        QCOMPARE(state.currentRound(untouched), 0);
        QCOMPARE(state.roundCount(untouched), 0);
    };
    StoreCurrentRound(state, c, table, 2);
    StoreRoundCount(state, c, table, 5);
    check(2, 5);
    {
        // The transaction is never committed, so leaving the block rolls back its writes.
        Transaction t;
        StoreCurrentRound(state, c, table, 3);
        StoreRoundCount(state, c, table, 7);
        check(3, 7);
    }   // rolled back
    // The state is back at 2 and 5 as well, so it follows the rollback and not only the row.
    check(2, 5);
    QCOMPARE(state.competition(), held ? c : other);
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestCompetitions)
#include "tst_competitions.moc"
