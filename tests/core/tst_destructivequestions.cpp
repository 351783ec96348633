// Every question asked before an action that destroys what the organiser entered
// keeps everything when it is closed with Enter: Non is its default button. Oui,
// clicked, still does what was asked. Real boxes, from the real windows.
#include "app/programwindows.h"
#include "core/competitions.h"
#include "core/competitionstate.h"
#include "core/mainwindow.h"
#include "core/messages.h"
#include "draws/tabledraw.h"
#include "platform/database.h"
#include "platform/windows.h"
#include "registration/players.h"
#include "registration/teams.h"
#include "tests/support/realboxes.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

// prepare: writes the fixture and opens the window, and gives the question's text;
// ask: the operator's action that asks it.
using Prepare = std::function<QString()>;
using Ask = std::function<void()>;
// QFETCH and QTest::addColumn store column values in QVariant, which needs the std::function types
// declared as metatypes.
Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(Ask)

namespace {

// The main window for the "database reset" row: it has to outlive prepare so that ask can reach
// its menu, and cleanup resets it.
std::unique_ptr<MainWindow> gMain;

// Looks the window up by name, then the named control inside it; names are read as UTF-8 because
// some, such as "référence", are accented.
template <class T> T* control(const char* windowName, const char* name)
{
    return FindControl<T>(findWindow(QString::fromUtf8(windowName)), QString::fromUtf8(name));
}

void click(const char* windowName, const char* button)
{
    QPushButton* b = control<QPushButton>(windowName, button);
    // QVERIFY2 returns from click on failure, so a missing button fails the test instead of being
    // clicked.
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types the text into the number box and presses Enter.
void typeNumber(QComboBox* box, const QString& text)
{
    box->setFocus();
    // The box is emptied first, so the typed digits replace any proposed number instead of being
    // added to it.
    box->setEditText(QString());
    QTest::keyClicks(box, text);
    // Return makes the window take the typed number as the operator's entry, which loads the
    // record the question is about.
    QTest::keyClick(box, Qt::Key_Return);
}

// The clubs the fixtures' teams and players play for: no club question comes first.
void insertClubs()
{
    // Clubs "Club 1" to "Club 4" with codes 1 to 4; the player fixture's 'Club 1' is among them.
    for (int k = 1; k <= 4; ++k)
        exec("INSERT INTO societes (societe, codesoc) VALUES (?, ?)", {QStringLiteral("Club %1").arg(k), k});
}

QWidget* open(const char* name)
{
    // Settle processes pending events, so the window is fully loaded before the question is asked.
    QWidget* w = showWindow(QString::fromUtf8(name));
    Settle();
    return w;
}

} // namespace

class TestDestructiveQuestions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterProgramWindows(); }
    void cleanup()
    {
        // Drops the main window of the database-reset row and closes every window, so each row
        // starts with nothing open.
        gMain.reset();
        CloseAllWindows();
    }
    void enterKeepsEverything_data();
    void enterKeepsEverything();
};

void TestDestructiveQuestions::enterKeepsEverything_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<Ask>("ask");

    // One pre-registered player (concours 0) numbered 1; typing 1 loads it so that the delete
    // button asks about player 1.
    QTest::newRow("player delete") << Prepare([] {
        insertClubs();
        exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, ne, sexe)"
             " VALUES (0, 1, 0, 'Martin', 'Jean', 'PRE1', 'Club 1', '1970-01-02', 'M')");
        open("Ejoueurs");
        typeNumber(control<QComboBox>("Ejoueurs", "Equipe"), QStringLiteral("1"));
        return DeletePlayerQuestionText(1);
    }) << Ask([] { click("Ejoueurs", "SupprimerC"); });

    // A competition with 12 teams, loaded as the current one; team 11 is typed in and then
    // deleted.
    QTest::newRow("team delete") << Prepare([] {
        const int c = InsertCompetition(2);
        InsertTeams(c, 12);
        insertClubs();
        CompetitionState::instance().load(c);
        open("Eequipes");
        typeNumber(control<QComboBox>("Eequipes", "Equipe"), QStringLiteral("11"));
        return DeleteTeamQuestionText(11);
    }) << Ask([] { click("Eequipes", "SupprimerC"); });

    QTest::newRow("competition delete") << Prepare([] {
        const int c = InsertCompetition(2);
        InsertTeams(c, 4);
        open("Econcours");
        // The competition's own reference is typed, so Supprimer asks about the competition
        // holding the 4 teams.
        typeNumber(control<QComboBox>("Econcours", "référence"), QString::number(c));
        return DeleteQuestion();
    }) << Ask([] { click("Econcours", "Supprimer"); });

    QTest::newRow("club delete") << Prepare([] {
        // The doubled quote is SQL escaping, so the club is stored as Boule d'Or, the name the
        // expected question repeats.
        exec("INSERT INTO societes (societe, codesoc) VALUES ('Boule d''Or', 1)");
        open("Listesoc");
        // Selects the club's row so that Command1 asks about deleting it.
        control<Grid>("Listesoc", "Liste_soc")->setRow(1);
        return QStringLiteral("Supprimer Boule d'Or");
    }) << Ask([] { click("Listesoc", "Command1"); });

    QTest::newRow("redraw of a drawn table") << Prepare([] {
        // A competition with 16 teams already drawn is made current, so Command1 asks the redraw
        // question instead of drawing.
        CompetitionState::instance().load(DrawnCompetition(16));
        open("Tirages");
        return RedrawQuestionText();
    }) << Ask([] { click("Tirages", "Command1"); });

    QTest::newRow("cancel of a drawn round") << Prepare([] {
        CompetitionState::instance().load(DrawnCompetition(6));
        open("Tirages");
        // Right-clicking the round label of a drawn competition asks the cancel question, message
        // 62.
        return msg(62);
    }) << Ask([] { QTest::mouseClick(control<QLabel>("Tirages", "Tour_P"), Qt::RightButton); });

    QTest::newRow("database reset") << Prepare([] {
        DrawnCompetition(6);
        exec("INSERT INTO societes (societe, codesoc) VALUES ('Boule d''Or', 1)");
        // The main window is started after the fixture is written, so the reset has rows to
        // remove.
        gMain.reset(MainWindow::start());
        return QStringLiteral("Attention cette opération est irréversible\nVous allez supprimer des informations");
    }) << Ask([] { gMain->findChild<QAction*>("mnu_base")->trigger(); });
}

void TestDestructiveQuestions::enterKeepsEverything()
{
    QFETCH(Prepare, prepare);
    QFETCH(Ask, ask);
    // Opened before prepare, so the fixture goes into the test database and stays there for the
    // whole row.
    TestDatabase db;
    const QString question = prepare();
    // Snapshot of every table, compared after each answer.
    const auto before = AllTableRows();

    RealBoxes boxes;
    // The answer is armed before ask, because the question box appears during ask.
    boxes.press(Qt::Key_Return);
    ask();
    // QTRY_COMPARE waits until every armed answer has been used.
    QTRY_COMPARE(boxes.pending(), 0);
    // Exactly one box, carrying the expected question: an extra box or a different text fails
    // here.
    QVERIFY2(boxes.texts == QStringList{question}, qPrintable(boxes.texts.join(" | ")));
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(" | ")));
    QVERIFY(AllTableRows() == before);

    // The same question answered Oui: the action goes through.
    boxes.click(QMessageBox::Yes);
    ask();
    QTRY_COMPARE(boxes.pending(), 0);
    // The size is checked before reading texts[1], so a missing second question fails instead of
    // reading past the end.
    QVERIFY2(boxes.texts.size() >= 2, qPrintable(boxes.texts.join(" | ")));
    QCOMPARE(boxes.texts[1], question);
    // Lets the action answered with Oui finish its writes before the tables are compared.
    Settle();
    QVERIFY(AllTableRows() != before);
}

QTEST_MAIN(TestDestructiveQuestions)
#include "tst_destructivequestions.moc"
