/*
 * Checks the reset behind the main window's "mnu_base" action. After a Yes/No question, the reset
 * empties the competition tables while keeping pre-registered players (equipes rows of competition
 * 0), clubs and reference tables, then compacts the database. Each test fills two competitions
 * with fillDatabase, loads the last one, starts the main window and scripts the message boxes with
 * BoxScript, whose answers are used in the order the boxes appear. init shows a window under every
 * name in kNames and cleanup closes them, so each test can check which windows the reset closes.
 * The failure tests use an open reader and a temporary trigger to make the compaction or the
 * deletion fail.
 */
#include "app/programwindows.h"
#include "core/competitionstate.h"
#include "core/mainwindow.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/windows.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QTest>
#include <memory>

namespace {

// An empty work window sized 200 by 100, so each name in kNames has a window the reset can close
// or keep.
class TestWindow : public WorkWindow {
public:
    explicit TestWindow(const QString& name) : WorkWindow(name) { resize(200, 100); }
};

// Every name gets a window in init; after a confirmed reset, only those in kStaying may still be
// loaded.
const QStringList kNames = {"Econcours", "Eequipes", "EResultats", "listequipe", "Listesoc", "manqres",
                            "palmares", "Tirages", "valresu", "Resusoc", "Accueil", "Ejoueurs", "Listco",
                            "listjo", "listeq", "TableauB", "I_tirage", "FrmHorloge"};
// Windows that have nothing of a competition in them and stay through a reset.
const QStringList kStaying = {"Accueil", "Ejoueurs", "FrmHorloge", "listjo"};

// A confirmed reset must leave these tables empty, bring kKeptTables through row for row, and keep
// only the competition-0 rows of equipes.
const QStringList kCompetitionTables = {"scores", "evolution", "concours", "tnequipes", "tirages_zub"};
const QStringList kKeptTables = {"societes", "typconcours", QString::fromUtf8("catégories"), "traduc", "langues"};

// Rows of every watched table, keyed by table name, so a refused or failed reset can be compared
// whole against the state before it.
QHash<QString, QStringList> dumpAll()
{
    QHash<QString, QStringList> all;
    for (const QString& t : kCompetitionTables + kKeptTables + QStringList{"equipes"})
        all.insert(t, TableRows(t));
    return all;
}

// The name goes into the SQL between double quotes as given, so it must be one of the table names
// listed here.
int count(const QString& table) { return scalar("SELECT count(*) FROM \"" + table + "\"").toInt(); }

// Two competitions with teams, matches, round structure and bracket, pre-registered
// players and clubs; enough rows that deleting them frees pages of the file.
int fillDatabase()
{
    // Competition b is inserted after a, so it is the last one, the one returned and the one the
    // tests load.
    const int a = InsertCompetition(2);
    const int b = InsertCompetition(1, QStringLiteral("2 - Triplettes"));
    InsertTeams(a, 300);
    InsertTeams(b, 200);
    // All the inserts run in one transaction, committed once at the end.
    Transaction t;
    // The 150 first-round matches of a pair its teams in twos: match m sets team 2m-1 against 2m,
    // so match 150 is teams 299 and 300.
    for (int m = 1; m <= 150; ++m)
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 1, ?, ?, ?)",
             {a, m, 2 * m - 1, 2 * m});
    exec("INSERT INTO tnequipes (concours, tableau, tour, nbequipes, jouent, exempts, cadrage) VALUES (?, 1, 1, 300, 300, 0, 0)", {a});
    exec("INSERT INTO tirages_zub (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 2, 151, 1, 2)", {a});
    // Fifty pre-registered players sit under competition 0; the reset must keep these rows while
    // every team of a and b goes.
    for (int p = 1; p <= 50; ++p)
        exec("INSERT INTO equipes (concours, equipe, nom, prenom, licence, societe, ne, sexe) VALUES (0, ?, ?, 'Jean', ?, 'Club 1', '1970-01-02', 'M')",
             {p, QStringLiteral("Joueur%1").arg(p), QStringLiteral("PRE%1").arg(p)});
    for (int c = 1; c <= 4; ++c)
        exec("INSERT INTO societes (societe, codesoc) VALUES (?, ?)", {QStringLiteral("Club %1").arg(c), c});
    t.commit();
    return b;
}

// The reset is reached through the action named mnu_base among the main window's children, as a
// menu choice would trigger it.
void triggerReset(MainWindow& w) { w.findChild<QAction*>("mnu_base")->trigger(); }

} // namespace

class TestReset : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterProgramWindows();
        for (const QString& name : kNames)
            registerWindow(name, [name] { return new TestWindow(name); });
    }
    void init()
    {
        for (const QString& name : kNames)
            QVERIFY(showWindow(name));
    }
    void cleanup()
    {
        for (const QString& name : kNames)
            closeWindow(name);
        // Closed windows may be deleted later through the event loop; flushing the deferred
        // deletions here runs them before the next test shows the windows again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void answeredNoChangesNothing()
    {
        TestDatabase db;
        int last = fillDatabase();
        QCOMPARE(CompetitionState::instance().load(last), last);
        std::unique_ptr<MainWindow> w(MainWindow::start());
        const auto before = dumpAll();
        BoxScript boxes;
        // The single answer No is given to the confirmation; no second box may follow.
        boxes.answer(Answer::No);
        triggerReset(*w);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.requests[0].buttons, Buttons::YesNo);
        QCOMPARE(boxes.requests[0].icon, Icon::Exclamation);
        QCOMPARE(boxes.texts[0], QStringLiteral("Attention cette opération est irréversible\nVous allez supprimer des informations"));
        // The refusal leaves every watched table, the loaded competition and every window as they
        // were.
        QCOMPARE(dumpAll(), before);
        QCOMPARE(CompetitionState::instance().competition(), last);
        QStringList loaded = loadedWindows();
        for (const QString& name : kNames)
            QVERIFY2(loaded.contains(name), qPrintable(name));
    }

    void answeredYesKeepsPlayersClubsAndReferenceData()
    {
        TestDatabase db;
        int last = fillDatabase();
        QCOMPARE(CompetitionState::instance().load(last), last);
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QHash<QString, QStringList> kept;
        for (const QString& t : kKeptTables)
            kept.insert(t, TableRows(t));
        const QStringList players = TableRows("equipes", "concours = 0");
        QCOMPARE(players.size(), 50);

        BoxScript boxes;
        // Answers are used in order: Yes to the confirmation, then Ok to the box that reports
        // success.
        boxes.answer(Answer::Yes).answer(Answer::Ok);
        triggerReset(*w);
        QCOMPARE(boxes.texts.size(), 2);
        QCOMPARE(boxes.texts[1], QStringLiteral("Opération réussie"));
        QVERIFY(boxes.unexpected.isEmpty());

        for (const QString& t : kCompetitionTables)
            QVERIFY2(count(t) == 0, qPrintable(t));
        QCOMPARE(TableRows("equipes"), players);
        for (const QString& t : kKeptTables)
            QVERIFY2(TableRows(t) == kept.value(t), qPrintable(t));
        // Compacted in place, on the connection that stays open.
        QVERIFY(Database::isOpen());
        // With no free pages left, the file was compacted after the deletion.
        QCOMPARE(scalar("PRAGMA freelist_count").toInt(), 0);
        QCOMPARE(scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        // No number of a deleted competition is given again.
        QVERIFY(InsertCompetition() > last);

        // Nothing goes on with a competition that is gone.
        QCOMPARE(CompetitionState::instance().competition(), 0);
        QStringList left = loadedWindows();
        // A window named Varlune is left out of the comparison; every other remaining window must
        // be in kStaying, and each of those must still be there.
        left.removeAll("Varlune");
        left.sort();
        QStringList staying = kStaying;
        staying.sort();
        QCOMPARE(left, staying);
    }

    void compactionFailureKeepsTheConnectionAndSaysSo()
    {
        TestDatabase db;
        int last = fillDatabase();
        QCOMPARE(CompetitionState::instance().load(last), last);
        std::unique_ptr<MainWindow> w(MainWindow::start());
        const QStringList players = TableRows("equipes", "concours = 0");
        BoxScript boxes;
        boxes.answer(Answer::Yes).answer(Answer::Ok);
        {
            // A reader still running on the connection makes the compaction fail.
            SqlRows reader = exec("SELECT num FROM langues");
            QVERIFY(reader.next());
            triggerReset(*w);
        }
        QCOMPARE(boxes.texts.size(), 2);
        // The second box reports something other than success and carries an icon.
        QVERIFY(boxes.texts[1] != QStringLiteral("Opération réussie"));
        // The operator is told what failed, never the statement that did.
        QVERIFY2(!boxes.texts[1].contains(QStringLiteral("VACUUM")), qPrintable(boxes.texts[1]));
        QVERIFY(boxes.requests[1].icon != Icon::None);
        // The deletion stands, the file is not compacted, and the database still works.
        for (const QString& t : kCompetitionTables)
            QVERIFY2(count(t) == 0, qPrintable(t));
        QCOMPARE(TableRows("equipes"), players);
        // Free pages remain because the deletion went through while the compaction did not.
        QVERIFY(scalar("PRAGMA freelist_count").toInt() > 0);
        QVERIFY(Database::isOpen());
        QVERIFY(InsertCompetition() > last);
        // Only the competition just inserted exists, so the deleted ones are really gone.
        QCOMPARE(count("concours"), 1);
        QCOMPARE(CompetitionState::instance().competition(), 0);
        // The competition is still dropped: the state is cleared and its window Econcours is
        // closed.
        QVERIFY(!findWindow("Econcours"));
    }

    void deletionFailureChangesNothing()
    {
        TestDatabase db;
        int last = fillDatabase();
        QCOMPARE(CompetitionState::instance().load(last), last);
        std::unique_ptr<MainWindow> w(MainWindow::start());
        // The last deletion of the reset is refused by the database.
        exec("CREATE TEMP TRIGGER refuse BEFORE DELETE ON tirages_zub BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const auto before = dumpAll();
        BoxScript boxes;
        boxes.answer(Answer::Yes).answer(Answer::Ok);
        triggerReset(*w);
        QCOMPARE(boxes.texts.size(), 2);
        QVERIFY(boxes.texts[1] != QStringLiteral("Opération réussie"));
        QCOMPARE(boxes.requests[1].icon, Icon::Critical);
        // The trigger aborts only the last deletion, yet every table is as before, so all of the
        // reset's deletions are undone together.
        QCOMPARE(dumpAll(), before);
        // The competition stays loaded and its window stays open.
        QCOMPARE(CompetitionState::instance().competition(), last);
        QVERIFY(findWindow("Econcours"));
        QVERIFY(Database::isOpen());
    }
};

QTEST_MAIN(TestReset)
#include "tst_reset.moc"
