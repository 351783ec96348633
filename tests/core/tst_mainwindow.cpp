/*
 * Checks how the main window's commands open, keep and close the work windows, and what the main
 * window itself shows and does. For the navigation tests, each name in kEveryName is registered as
 * a TestWindow that writes "load:", "show:" and "close:" entries into gLog and records whether the
 * database was open when it closed. The navigation tests compare that log and the list of loaded
 * windows with what each command should leave behind. gRefuseClose and gCloseOnActivation let a
 * test make a window refuse to close or close itself as soon as it is activated. Later tests call
 * RegisterProgramWindows to drive the real windows through toolbar buttons, menus and real message
 * boxes. cleanup closes everything and registers the test windows again, so every test starts from
 * them.
 */
#include "app/programwindows.h"
#include "core/mainwindow.h"
#include "core/messages.h"
#include "core/navigation.h"
#include "platform/database.h"
#include "platform/twips.h"
#include "platform/windows.h"
#include "registration/players.h"
#include "tests/support/realboxes.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// What the trivial windows saw, in order: "load:X", "show:X", "close:X".
QStringList gLog;
// Whether the database was open when each window closed.
QHash<QString, bool> gDbOpenAtClose;
// Names whose canClose answers false, so the window's close event is refused and the window stays
// loaded.
QSet<QString> gRefuseClose;
// Names that close themselves from onActivated, which makes a command's window disappear as soon
// as it opens.
QSet<QString> gCloseOnActivation;

// Trivial work window whose only behaviour is to log, and to refuse closing or close itself when a
// test asks for it through the shared sets.
class TestWindow : public WorkWindow {
public:
    explicit TestWindow(const QString& name) : WorkWindow(name)
    {
        resize(300, 200);
        // Logged in the constructor, so "load:X" appears when the factory builds the window,
        // before any "show:X".
        gLog << "load:" + name;
    }
protected:
    void showEvent(QShowEvent* e) override
    {
        // The base handler runs first and the show is logged after it, so the log follows what the
        // window actually did.
        WorkWindow::showEvent(e);
        gLog << "show:" + objectName();
    }
    void onActivated() override
    {
        if (gCloseOnActivation.contains(objectName()))
            closeWindow(objectName());
    }
    bool canClose() override { return !gRefuseClose.contains(objectName()); }
    void closeEvent(QCloseEvent* e) override
    {
        // The base handler decides whether the close is accepted; only accepted closes are logged,
        // so a refused close leaves no entry and no database record.
        WorkWindow::closeEvent(e);
        if (e->isAccepted()) {
            gLog << "close:" + objectName();
            gDbOpenAtClose.insert(objectName(), Database::isOpen());
        }
    }
};

// The 18 names the navigation tests work with; each is registered as a TestWindow, and openAll
// shows every one of them.
const QStringList kEveryName = {
    "Econcours", "Eequipes", "EResultats", "listequipe", "Listesoc", "manqres", "palmares", "Tirages",
    "valresu", "Resusoc", "Accueil", "Ejoueurs", "Listco", "listjo", "listeq", "TableauB", "I_tirage",
    "FrmHorloge"};

void registerTestWindows()
{
    // The name is captured by value so each factory builds a window with its own name after the
    // loop has moved on.
    for (const QString& name : kEveryName)
        registerWindow(name, [name] { return new TestWindow(name); });
}

QStringList workWindows()
{
    // The main window's own name is dropped and the rest sorted, so the result can be compared
    // with a sorted expected list whatever the load order was.
    QStringList l = loadedWindows();
    l.removeAll(QStringLiteral("Varlune"));
    l.sort();
    return l;
}

void openAll()
{
    for (const QString& name : kEveryName)
        QVERIFY(showWindow(name));
    // Cleared after every window is shown, so the log keeps only what the command under test did.
    gLog.clear();
}

using Command = void (*)();
// Maps a data column's text to the navigation function it names; an unknown name gives a null
// pointer, which the caller would then call.
Command commandNamed(const QString& name)
{
    static const QHash<QString, Command> commands = {
        {"ShowCompetitionRecord", ShowCompetitionRecord}, {"ShowTeamRegistration", ShowTeamRegistration},
        {"OpenPlayerPreRegistration", OpenPlayerPreRegistration}, {"ShowDrawWindow", ShowDrawWindow},
        {"ShowResultEntry", ShowResultEntry}, {"ShowAboutBox", ShowAboutBox}};
    return commands.value(name);
}

// The program's main window, started on the test's database, shown and active.
std::unique_ptr<MainWindow> startMainWindow()
{
    // The unique_ptr takes ownership of what start returns, which may be null.
    std::unique_ptr<MainWindow> w(MainWindow::start());
    if (w) {
        w->show();
        // A window that never becomes active is dropped, so the caller's QVERIFY fails instead of
        // clicking on an inactive window.
        if (!QTest::qWaitForWindowActive(w.get()))
            w.reset();
    }
    return w;
}

// A toolbar button or a menu command of the main window, the main window active first
// as when the operator clicks it.
void runCommand(MainWindow* main, const QString& control)
{
    // The main window is activated first, because a command run from another active window could
    // behave differently from an operator's click.
    ActivateWindowOf(main);
    // A toolbar button is looked for first and a menu action second, so a control name can refer
    // to either kind.
    if (auto* b = main->findChild<QToolButton*>(control))
        QTest::mouseClick(b, Qt::LeftButton);
    else if (auto* a = main->findChild<QAction*>(control))
        a->trigger();
    else
        QFAIL(qPrintable("no control " + control));
    // Lets the command's windows open and settle before the caller inspects them.
    Settle(40);
}

// Runs the command, then gives its window once it is shown and active (nullptr if it
// does not become so).
QWidget* openByCommand(MainWindow* main, const QString& control, const QString& window)
{
    runCommand(main, control);
    QWidget* w = WaitForWindow(window);
    // Null when the window never appears or never becomes active, so each caller can check both
    // with one QVERIFY.
    return w && QTest::qWaitForWindowActive(w) ? w : nullptr;
}

QString focusedControl()
{
    QWidget* f = QApplication::focusWidget();
    // Gives "window/control", for example "Eequipes/LicenceJ(0)", or an empty string when nothing
    // has focus.
    return f ? f->window()->objectName() + '/' + f->objectName() : QString();
}

// Builds the expected closing entries in order: closes({"A", "B"}) gives {"close:A", "close:B"}.
QStringList closes(const QStringList& names)
{
    QStringList l;
    for (const QString& n : names)
        l << "close:" + n;
    return l;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The program windows are registered first and the test windows after them, so the test
        // windows replace the real ones for every name in kEveryName.
        RegisterProgramWindows();
        // The navigation is tested on its own, whatever the real windows do.
        registerTestWindows();
    }
    void cleanup()
    {
        // A window listed in gRefuseClose survives the first pass; clearing the set lets the
        // second pass close it.
        CloseAllWindows(QStringLiteral("Varlune"));
        gRefuseClose.clear();
        CloseAllWindows(QStringLiteral("Varlune"));
        gLog.clear();
        gDbOpenAtClose.clear();
        gCloseOnActivation.clear();
        // Puts the test windows back after tests that registered the real windows or a factory
        // returning null.
        registerTestWindows();
    }

    // Each row gives the exact log the command must produce: with every window open, the closes in
    // order; with none open, the loads and shows. For teams, Listesoc is loaded before Eequipes
    // but shown after it.
    void navigation_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("allOpen");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("competition, all open") << "ShowCompetitionRecord" << true
            << closes({"Eequipes", "EResultats", "listequipe", "Listesoc", "manqres", "palmares", "Tirages", "valresu"});
        QTest::newRow("teams, all open") << "ShowTeamRegistration" << true
            << closes({"Econcours", "EResultats", "listequipe", "manqres", "palmares", "Tirages", "valresu", "Resusoc"});
        QTest::newRow("players, all open") << "OpenPlayerPreRegistration" << true
            << closes({"Econcours", "Eequipes", "EResultats", "listequipe", "Listesoc", "manqres", "palmares",
                       "Tirages", "valresu", "Resusoc"});
        QTest::newRow("draws, all open") << "ShowDrawWindow" << true
            << closes({"Econcours", "Eequipes", "EResultats", "listequipe", "Listesoc", "manqres", "palmares",
                       "valresu", "Resusoc"});
        QTest::newRow("results, all open") << "ShowResultEntry" << true
            << closes({"Econcours", "Eequipes", "listequipe", "Listesoc", "manqres", "palmares", "Tirages",
                       "valresu", "Resusoc"});
        QTest::newRow("about, all open") << "ShowAboutBox" << true
            << closes({"Econcours", "Eequipes", "EResultats", "listequipe", "Listesoc", "manqres", "palmares",
                       "Tirages", "valresu"});

        QTest::newRow("competition, none open") << "ShowCompetitionRecord" << false
            << QStringList{"load:Econcours", "show:Econcours"};
        QTest::newRow("teams, none open") << "ShowTeamRegistration" << false
            << QStringList{"load:Listesoc", "load:Eequipes", "show:Eequipes", "show:Listesoc"};
        QTest::newRow("players, none open") << "OpenPlayerPreRegistration" << false
            << QStringList{"load:Ejoueurs", "show:Ejoueurs"};
        QTest::newRow("draws, none open") << "ShowDrawWindow" << false << QStringList{"load:Tirages", "show:Tirages"};
        QTest::newRow("results, none open") << "ShowResultEntry" << false
            << QStringList{"load:EResultats", "show:EResultats"};
        QTest::newRow("about, none open") << "ShowAboutBox" << false << QStringList{"load:Accueil", "show:Accueil"};
    }
    void navigation()
    {
        QFETCH(QString, command);
        QFETCH(bool, allOpen);
        QFETCH(QStringList, log);
        if (allOpen)
            openAll();
        // The loaded set expected afterwards is derived from the log. For "competition, all open"
        // it is the 18 names minus the 8 closed ones, so 10 stay loaded; for "teams, none open" it
        // is Listesoc and Eequipes.
        QSet<QString> expected;
        if (allOpen)
            expected = QSet<QString>(kEveryName.begin(), kEveryName.end());
        for (const QString& entry : log) {
            if (entry.startsWith("close:"))
                expected.remove(entry.mid(6));
            else if (entry.startsWith("load:"))
                expected.insert(entry.mid(5));
        }
        // Runs the navigation function directly, without the main window, so only the navigation
        // rules are exercised.
        commandNamed(command)();
        QCOMPARE(gLog, log);
        QStringList expectedList(expected.begin(), expected.end());
        expectedList.sort();
        QCOMPARE(workWindows(), expectedList);

        // The command's own windows are shown; the about box is only hidden by the others.
        const QStringList own = command == "ShowCompetitionRecord" ? QStringList{"Econcours"}
            : command == "ShowTeamRegistration" ? QStringList{"Eequipes", "Listesoc"}
            : command == "OpenPlayerPreRegistration" ? QStringList{"Ejoueurs"}
            : command == "ShowDrawWindow" ? QStringList{"Tirages"}
            : command == "ShowResultEntry" ? QStringList{"EResultats"} : QStringList{"Accueil"};
        for (const QString& name : own) {
            QVERIFY2(findWindow(name) && findWindow(name)->isVisible(), qPrintable(name));
        }
        // Every command except the about command keeps Accueil loaded but hidden, which the data
        // rows show by never closing it.
        if (allOpen && command != "ShowAboutBox") {
            QVERIFY(findWindow("Accueil"));
            QVERIFY(!findWindow("Accueil")->isVisible());
        }
    }

    // The about box is hidden rather than closed by another command, and it comes back as the same
    // widget instance.
    void aboutBoxIsHiddenThenShownAgain()
    {
        QWidget* about = showWindow("Accueil");
        ShowDrawWindow();
        QCOMPARE(findWindow("Accueil"), about);
        QVERIFY(!about->isVisible());
        ShowAboutBox();
        QCOMPARE(findWindow("Accueil"), about);
        QVERIFY(about->isVisible());
    }

    void teamRegistrationThatCannotOpen_data()
    {
        QTest::addColumn<bool>("refusedByFactory");
        QTest::addColumn<bool>("clubsOpenBefore");
        QTest::newRow("factory refuses") << true << false;
        QTest::newRow("closes itself on activation") << false << false;
        QTest::newRow("factory refuses, clubs list already open") << true << true;
    }
    // Eequipes either fails in its factory (returns null) or closes itself as soon as it is
    // activated; in both cases it must be gone afterwards.
    void teamRegistrationThatCannotOpen()
    {
        QFETCH(bool, refusedByFactory);
        QFETCH(bool, clubsOpenBefore);
        if (refusedByFactory)
            registerWindow("Eequipes", [] { return nullptr; });
        else
            gCloseOnActivation.insert("Eequipes");
        if (clubsOpenBefore)
            QVERIFY(showWindow("Listesoc"));
        ShowTeamRegistration();
        QVERIFY(!findWindow("Eequipes"));
        // The clubs list is not left alone on the screen by this command.
        QCOMPARE(findWindow("Listesoc") != nullptr, clubsOpenBefore);
    }

    // With every window open, EResultats is closed and its factory made to return null; the
    // command must still close the other windows and show no box.
    void resultEntryThatCannotOpenIsPassedOverQuietly()
    {
        openAll();
        closeWindow("EResultats");
        registerWindow("EResultats", [] { return nullptr; });
        gLog.clear();
        // Records any message box the command shows, so the test can check that none appeared.
        BoxScript boxes;
        ShowResultEntry();
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(gLog, closes({"Econcours", "Eequipes", "listequipe", "Listesoc", "manqres", "palmares", "Tirages",
                               "valresu", "Resusoc"}));
        QVERIFY(!findWindow("EResultats"));
    }

    void controlsRunTheirCommands_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("f_concours") << "f_concours" << "Econcours";
        QTest::newRow("f_equipes") << "f_equipes" << "Eequipes";
        QTest::newRow("f_tirages") << "f_tirages" << "Tirages";
        QTest::newRow("f_resultats") << "f_resultats" << "EResultats";
        QTest::newRow("f_accueil") << "f_accueil" << "Accueil";
        QTest::newRow("Mnu_concours") << "Mnu_concours" << "Econcours";
        QTest::newRow("mnu_equipes") << "mnu_equipes" << "Eequipes";
        QTest::newRow("mnu_joueurs") << "mnu_joueurs" << "Ejoueurs";
        QTest::newRow("Mnu_tirages") << "Mnu_tirages" << "Tirages";
        QTest::newRow("Mnu_resultats") << "Mnu_resultats" << "EResultats";
        QTest::newRow("apropo") << "apropo" << "Accueil";
    }
    // Each toolbar button or menu action must bring up its window visibly, with the main window
    // started on a fresh test database.
    void controlsRunTheirCommands()
    {
        QFETCH(QString, control);
        QFETCH(QString, shown);
        TestDatabase db;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        w->show();
        if (auto* b = w->findChild<QToolButton*>(control))
            QTest::mouseClick(b, Qt::LeftButton);
        else if (auto* a = w->findChild<QAction*>(control))
            a->trigger();
        else
            QFAIL("no such control");
        QVERIFY(findWindow(shown));
        QVERIFY(findWindow(shown)->isVisible());
    }

    // The teams command leaves the registration window active, the clubs list beside
    // it: the cursor is in the first licence box, and what is typed at once goes there.
    // Shown again while open, the window keeps what was typed.
    void teamCommandLeavesTheCursorInTheFirstLicence()
    {
        TestDatabase db;
        // Registers the real windows for this test, replacing the test windows; cleanup registers
        // the test windows again.
        RegisterProgramWindows();
        InsertCompetition();
        std::unique_ptr<MainWindow> w = startMainWindow();
        QVERIFY(w);
        QWidget* teams = openByCommand(w.get(), "f_equipes", "Eequipes");
        QVERIFY(teams);
        QVERIFY(WaitForWindow("Listesoc"));
        QCOMPARE(focusedControl(), QStringLiteral("Eequipes/LicenceJ(0)"));
        // The keys go to whichever widget has focus, so the check on the licence box's text proves
        // the cursor really was there.
        QTest::keyClicks(QApplication::focusWidget(), "0412999");
        auto* licence = FindControl<QLineEdit>(teams, "LicenceJ(0)");
        QCOMPARE(licence->text(), QStringLiteral("0412999"));
        QVERIFY(FindControl<QLineEdit>(teams, "Société")->text().isEmpty());

        // The operator goes to the clubs list, then clicks the teams button again.
        QWidget* clubs = findWindow("Listesoc");
        // Focus is moved into the clubs list's search box so that running the command again has to
        // bring the cursor back to the licence box.
        ActivateWindowOf(clubs);
        FindControl<QLineEdit>(clubs, "Recherche")->setFocus();
        runCommand(w.get(), "f_equipes");
        // The same instances as before: the command shows the open windows again instead of
        // building new ones, which is why the typed licence survives.
        QCOMPARE(findWindow("Eequipes"), teams);
        QCOMPARE(findWindow("Listesoc"), clubs);
        QVERIFY(clubs->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(teams));
        QCOMPARE(focusedControl(), QStringLiteral("Eequipes/LicenceJ(0)"));
        QCOMPARE(licence->text(), QStringLiteral("0412999"));
    }

    // The pre-registration window stays open through the other commands; its menu
    // command, run again, starts a new entry: the number list read again and the next
    // number proposed, the licence, name and first name emptied, the club kept, the
    // cursor in the licence box; nothing typed is written.
    void playerWindowOpenedAgainStartsANewEntry_data()
    {
        QTest::addColumn<QString>("between");
        QTest::addColumn<bool>("storedShown");
        QTest::newRow("teams, half-typed") << "f_equipes" << false;
        QTest::newRow("draws, half-typed") << "f_tirages" << false;
        QTest::newRow("results, half-typed") << "f_resultats" << false;
        QTest::newRow("competition, half-typed") << "f_concours" << false;
        QTest::newRow("draws, a stored player shown") << "f_tirages" << true;
    }
    // Player 1 is stored in the pre-registration list (concours 0), so the window proposes "0002";
    // the rows are kept to prove afterwards that nothing half-typed was saved.
    void playerWindowOpenedAgainStartsANewEntry()
    {
        QFETCH(QString, between);
        QFETCH(bool, storedShown);
        TestDatabase db;
        RegisterProgramWindows();
        InsertTeams(InsertCompetition(), 4);
        exec("INSERT INTO societes (societe, codesoc) VALUES ('Club Z', 90)");
        PlayerForm stored;
        stored.number = 1;
        stored.club = "Club Z";
        stored.licence = "P1";
        stored.nom = "Martin";
        stored.prenom = "Jeanne";
        QCOMPARE(SavePlayer(stored).status, PlayerSaveStatus::Saved);
        // Snapshot of the pre-registration rows, compared at the end to show that the second
        // command wrote nothing.
        const QStringList players = TableRows("equipes", "concours = 0");
        std::unique_ptr<MainWindow> w = startMainWindow();
        QVERIFY(w);
        BoxScript boxes;

        QWidget* p = openByCommand(w.get(), "mnu_joueurs", "Ejoueurs");
        QVERIFY(p);
        // On first opening the cursor starts in the club box, unlike the licence box reached after
        // reopening.
        QCOMPARE(focusedControl(), QStringLiteral("Ejoueurs/Société"));
        auto* number = FindControl<QLineEdit>(p, "Equipe");
        auto* club = FindControl<QLineEdit>(p, "Société");
        auto* licence = FindControl<QLineEdit>(p, "LicenceJ(0)");
        auto* name = FindControl<QLineEdit>(p, "NomJ(0)");
        auto* firstName = FindControl<QLineEdit>(p, "PrénomJ(0)");
        auto* remove = FindControl<QPushButton>(p, "SupprimerC");
        QCOMPARE(number->text(), QStringLiteral("0002"));
        if (storedShown) {
            // Typing 1 loads the stored player, which shows the name and makes the delete button
            // visible.
            TypeInto(number, "1");
            QCOMPARE(name->text(), QStringLiteral("Martin"));
            QVERIFY(remove->isVisibleTo(p));
        } else {
            TypeInto(club, "Club Z");
            TypeInto(licence, "L9");
            TypeInto(name, "Dupont");
            // The cursor has moved on to the first name, so the entry is left half-typed when the
            // other command runs.
            QCOMPARE(focusedControl(), QStringLiteral("Ejoueurs/PrénomJ(0)"));
        }

        runCommand(w.get(), between);
        QCOMPARE(findWindow("Ejoueurs"), p);
        runCommand(w.get(), "mnu_joueurs");
        QCOMPARE(findWindow("Ejoueurs"), p);
        QVERIFY(QTest::qWaitForWindowActive(p));
        // Still "0002": the number list is read again, and player 1 is the only stored one.
        QCOMPARE(number->text(), QStringLiteral("0002"));
        QVERIFY(licence->text().isEmpty());
        QVERIFY(name->text().isEmpty());
        QVERIFY(firstName->text().isEmpty());
        QCOMPARE(club->text(), QStringLiteral("Club Z"));
        QVERIFY(!remove->isVisibleTo(p));
        QCOMPARE(focusedControl(), QStringLiteral("Ejoueurs/LicenceJ(0)"));
        QCOMPARE(TableRows("equipes", "concours = 0"), players);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
    }

    // The guide's steps where a club is created on the way: Enter answers Oui and the
    // cursor goes to the first player's name (not to the licence), in the player window
    // after the club and in the team window before Ok.
    void clubCreatedOnTheWayLeavesTheCursorInTheFirstName()
    {
        TestDatabase db;
        RegisterProgramWindows();
        InsertCompetition();
        std::unique_ptr<MainWindow> w = startMainWindow();
        QVERIFY(w);
        RealBoxes boxes;
        // Types into whatever has focus and presses Enter, then waits three reactivation delays so
        // any box and the window's reactivation have finished before the next check.
        auto typeHere = [](const QString& text) {
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::qWait(3 * RealBoxes::kReactivationDelay);
        };

        QWidget* p = openByCommand(w.get(), "mnu_joueurs", "Ejoueurs");
        QVERIFY(p);
        // Enter will answer the "n'existe pas" question with Oui, which creates the club.
        boxes.press(Qt::Key_Return);
        typeHere("Club Neuf");
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().contains("n'existe pas"));
        QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes WHERE societe = 'Club Neuf'"), 1);
        QCOMPARE(focusedControl(), QStringLiteral("Ejoueurs/NomJ(0)"));
        // Going back to the licence box: after Enter the cursor jumps to the name again, not to
        // the club or to the first name.
        ClickOn(FindControl<QLineEdit>(p, "LicenceJ(0)"));
        typeHere("0412999");
        QCOMPARE(focusedControl(), QStringLiteral("Ejoueurs/NomJ(0)"));
        typeHere("Dupont");
        typeHere("Paul");
        ClickOn(FindControl<QPushButton>(p, "Okc"));
        // Ok writes exactly one pre-registration row with the licence, name and new club, then
        // empties the club box.
        QCOMPARE(TableRows("equipes", "concours = 0").size(), 1);
        QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = 0 AND licence = '0412999' "
                           "AND nom = 'Dupont' AND societe = 'Club Neuf'"), 1);
        QVERIFY(FindControl<QLineEdit>(p, "Société")->text().isEmpty());
        QCOMPARE(focusedControl(), QStringLiteral("Ejoueurs/Okc"));

        QWidget* teams = openByCommand(w.get(), "f_equipes", "Eequipes");
        QVERIFY(teams);
        // Licence, name and first name for two players; after the last Enter the cursor reaches
        // the club box.
        for (const char* field : {"0412700", "Garcia", "Lucas", "0412701", "Fabre", "Hugo"})
            typeHere(QString::fromUtf8(field));
        QCOMPARE(focusedControl(), QStringLiteral("Eequipes/Société"));
        boxes.press(Qt::Key_Return);
        typeHere("Club Autre");
        // Two boxes in total since the start: the first club question and this one.
        QCOMPARE(boxes.texts.size(), 2);
        QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes WHERE societe = 'Club Autre'"), 1);
        QCOMPARE(focusedControl(), QStringLiteral("Eequipes/NomJ(0)"));
        ClickOn(FindControl<QPushButton>(teams, "Okc"));
        // Both team players are written with the club created on the way; the cursor then returns
        // to the first licence for the next team.
        QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours > 0 AND societe = 'Club Autre'"), 2);
        QCOMPARE(focusedControl(), QStringLiteral("Eequipes/LicenceJ(0)"));
        QCOMPARE(boxes.unexpected, QStringList());
    }

    // After a draw its button is gone; the draws button of the main window reads the
    // window again and brings it back, and Enter on the redraw question keeps the draw.
    void drawsButtonBringsTheDrawButtonBack()
    {
        TestDatabase db;
        RegisterProgramWindows();
        const int c = InsertCompetition();
        InsertTeams(c, 6);
        std::unique_ptr<MainWindow> w = startMainWindow();
        QVERIFY(w);
        RealBoxes boxes;
        QWidget* draws = openByCommand(w.get(), "f_tirages", "Tirages");
        QVERIFY(draws);
        // Command1 is the draw button; after a draw it is hidden, and the main window's draws
        // command must show it again on the same window.
        auto* drawA = FindControl<QPushButton>(draws, "Command1");
        QVERIFY(drawA->isVisible());
        ClickOn(drawA);
        const QString drawn = StoredMatches(c);
        QVERIFY(!drawn.isEmpty());
        QVERIFY(!drawA->isVisible());
        runCommand(w.get(), "f_tirages");
        QCOMPARE(findWindow("Tirages"), draws);
        QVERIFY(drawA->isVisible());
        // Enter on the "le tirage a déjà été fait" question keeps the draw, checked by the stored
        // matches being unchanged.
        boxes.press(Qt::Key_Return);
        ClickOn(drawA);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().contains("le tirage a déjà été fait"));
        QCOMPARE(StoredMatches(c), drawn);
        QCOMPARE(boxes.unexpected, QStringList());
    }

    void captionsAndHiddenEntries()
    {
        TestDatabase db;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->windowTitle(), QStringLiteral("Varlune ZubV1.1.0"));
        // Each toolbar button's tooltip is the numbered message, and all of them sit 135 twips
        // from the top.
        const QList<QPair<const char*, int>> tips = {
            {"f_accueil", 0}, {"f_concours", 1}, {"f_equipes", 2}, {"f_tirages", 3}, {"f_resultats", 4}};
        for (const auto& [name, n] : tips) {
            auto* b = w->findChild<QToolButton*>(name);
            QVERIFY2(b, name);
            QCOMPARE(b->toolTip(), msg(n));
            QCOMPARE(twipsGeometry(b).top(), 135);
        }
        // Menu captions come from the same numbered messages; "traduction" uses 94 and stays
        // hidden and disabled.
        const QList<QPair<const char*, int>> captions = {
            {"Mnu_concours", 1}, {"mnu_equipes", 2}, {"Mnu_tirages", 3}, {"Mnu_resultats", 4}, {"apropo", 0},
            {"traduction", 94}};
        for (const auto& [name, n] : captions) {
            auto* a = w->findChild<QAction*>(name);
            QVERIFY2(a, name);
            QCOMPARE(a->text(), msg(n));
        }
        QVERIFY(!w->findChild<QAction*>("traduction")->isVisible());
        QVERIFY(!w->findChild<QAction*>("traduction")->isEnabled());
        QVERIFY(!w->findChild<QAction*>("mnu_import")->isVisible());
        QVERIFY(!w->findChild<QAction*>("mnu_import")->isEnabled());
        QCOMPARE(w->findChild<QAction*>("mnu_base")->text(), QStringLiteral("RAZ &Base"));
        QCOMPARE(w->findChild<QLabel*>("chrono")->toolTip(), QStringLiteral("Chronomètre"));
        // The central surface is 1050 twips high and at least 5130 wide.
        QCOMPARE(twipsGeometry(w->centralWidget()).height(), 1050);
        QVERIFY(twipsGeometry(w->centralWidget()).width() >= 5130);
        // Every menu fits on the bar.
        for (const char* name : {"Mnu_concours", "Equipes", "Mnu_tirages", "Mnu_resultats", "Mnu_accueil"})
            QVERIFY2(w->menuBar()->actionGeometry(w->findChild<QAction*>(name)).right() < w->menuBar()->width(), name);
    }

    void rightClickOnTheSurfaceOnlyTogglesTheMenus()
    {
        TestDatabase db;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QList<QAction*> menus = {
            w->findChild<QAction*>("Mnu_concours"), w->findChild<QAction*>("Equipes"),
            w->findChild<QAction*>("Mnu_tirages"), w->findChild<QAction*>("Mnu_resultats"),
            w->findChild<QAction*>("Mnu_accueil")};
        // Counts the visible top menus; all 5 are visible at the start.
        auto visibleCount = [&] {
            int n = 0;
            for (QAction* a : menus)
                n += a->isVisible() ? 1 : 0;
            return n;
        };
        QCOMPARE(visibleCount(), 5);
        QWidget* surface = w->centralWidget();
        // A free spot of the surface, right of the image.
        const QPoint free(twipsToPixels(4700), twipsToPixels(300));
        QVERIFY(!surface->childAt(free));

        // A right click on a button or on the clock image, and a left click on the surface, must
        // neither hide the menus nor open the clock.
        QTest::mouseClick(w->findChild<QToolButton*>("f_tirages"), Qt::RightButton);
        QTest::mouseClick(w->findChild<QLabel*>("chrono"), Qt::RightButton);
        QTest::mouseClick(surface, Qt::LeftButton, {}, free);
        QCOMPARE(visibleCount(), 5);
        QVERIFY(!findWindow("FrmHorloge"));

        // Each right click on the free surface toggles all five menus and the menu bar together.
        QTest::mouseClick(surface, Qt::RightButton, {}, free);
        QCOMPARE(visibleCount(), 0);
        QVERIFY(!w->menuBar()->isVisible());
        QTest::mouseClick(surface, Qt::RightButton, {}, free);
        QCOMPARE(visibleCount(), 5);
        QVERIFY(w->menuBar()->isVisible());
    }

    void clockImageOpensAtTopRightThenCloses()
    {
        TestDatabase db;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        w->show();
        showWindow("Econcours");
        auto* chrono = w->findChild<QLabel*>("chrono");
        // The first left click on the clock image opens FrmHorloge at the top of the screen, with
        // its frame's right edge on the screen's right edge in twips.
        QTest::mouseClick(chrono, Qt::LeftButton);
        QWidget* clock = findWindow("FrmHorloge");
        QVERIFY(clock);
        QVERIFY(clock->isVisible());
        const QRect g = clock->frameGeometry();
        QCOMPARE(g.top(), 0);
        QCOMPARE(pixelsToTwips(g.left() + g.width()), screenWidthTwips());
        QVERIFY(findWindow("Econcours"));   // independent of the navigation

        // A second click closes the clock, and Econcours stays open because the clock is outside
        // the navigation.
        QTest::mouseClick(chrono, Qt::LeftButton);
        QVERIFY(!findWindow("FrmHorloge"));
        QVERIFY(findWindow("Econcours"));
    }

    void closingTheMainWindowClosesEveryWindowThenTheDatabase()
    {
        TestDatabase db;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        w->show();
        // Ten windows of several kinds, including the clock and the lists, are shown before the
        // main window closes.
        const QStringList open = {"Econcours", "Accueil", "Ejoueurs", "Listco", "listjo", "listeq", "TableauB",
                                  "I_tirage", "FrmHorloge", "Tirages"};
        for (const QString& name : open)
            QVERIFY(showWindow(name));
        // Closing the main window closes every work window and then the database: each window
        // recorded the database as still open when it closed.
        QVERIFY(w->close());
        QVERIFY(workWindows().isEmpty());
        QVERIFY(!Database::isOpen());
        for (const QString& name : open)
            QVERIFY2(gDbOpenAtClose.value(name, false), qPrintable(name));
    }

    void aWindowThatStaysOpenKeepsTheProgramGoing()
    {
        TestDatabase db;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        w->show();
        QVERIFY(showWindow("Eequipes"));
        // A window refusing to close makes the main window's close fail, and the database must
        // stay open and answer queries.
        gRefuseClose.insert("Eequipes");
        QVERIFY(!w->close());
        QVERIFY(findWindow("Eequipes"));
        QVERIFY(Database::isOpen());
        QVERIFY(scalar("SELECT count(*) FROM langues").toInt() > 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
