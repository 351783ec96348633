// The result entry window driven with keys and clicks.
#include "core/messages.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "results/resultentrywindow.h"
#include "results/resultswindows.h"
#include "tests/support/placeholders.h"
#include "tests/support/realboxes.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// One stored row of a match: the two scores stay QVariant so that a score column still null (the
// match not played) stays apart from a zero, and typed is read from score_reel.
struct Scores {
    QVariant s1, s2;
    bool typed = false;
};
// Reads the row of match `match` in table `table` of competition `c`, with the table turned into
// its stored code by TableCode before it is bound.
Scores scores(int c, Table table, int match)
{
    SqlRows q = exec("SELECT score_1, score_2, score_reel FROM scores WHERE concours = ? AND tableau = ?"
                       " AND rencontre = ?", {c, TableCode(table), match});
    // With no such row, the default Scores comes back: both scores null and typed false, so to the
    // tests a match that does not exist reads like one not yet played.
    if (!q.next())
        return {};
    // score_reel becomes the typed flag through QVariant::toBool, so 1 gives true and 0 or null
    // gives false.
    return {q.value(0), q.value(1), q.value(2).toBool()};
}

} // namespace

// Each test slot starts from a new database and a new box script made in init(); win_ is set only
// by open() and cleared in cleanup().
class TestResultEntryWindow : public QObject {
    Q_OBJECT
private slots:
    // The database and the box script are made before the windows are registered, so that every
    // window a test opens sees this test's data and answers.
    void init();
    // Closes every window first, then clears win_ so that no later test finds a pointer to a
    // closed window, and only then drops the box script and the database.
    void cleanup();
    void withoutCompetitionTheRecordWindowOpens();
    void competitionBoxAndCounters();
    void countersCountEveryRound();
    void typedResults();
    void specialResultWords();
    void doubleClickWin();
    void replacingAStoredResultAsksOnce_data();
    void replacingAStoredResultAsksOnce();
    void replaceQuestionNamesTheStoredResult_data();
    void replaceQuestionNamesTheStoredResult();
    void replaceQuestionDefaultsToNon_data();
    void replaceQuestionDefaultsToNon();
    void unknownTeamAndRefusedInput();
    void editingATeamBoxDropsTheShownMatch();
    void focusCheckShowsOncePerEntry();
    void tableBQuestionThroughTheWindow();
    void buttonsOpenTheirWindows();
    void teamTitlesStandOverTheirBoxes();

private:
    // Opens "EResultats" and returns it, or null when no result entry window comes up.
    ResultEntryWindow* open();
    // Finds a child of win_ by object name; it needs open() to have set win_ first.
    template <class T> T* child(const char* name) { return win_->findChild<T*>(QLatin1String(name)); }
    // Types into a named team, score or competition box and ends with `key`, Return unless a test
    // chooses Right.
    void type(const char* box, const QString& text, Qt::Key key = Qt::Key_Return);
    // The box script answers the program's message boxes and records the texts and requests they
    // were asked with.
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<BoxScript> boxes_;
    ResultEntryWindow* win_ = nullptr;
};

void TestResultEntryWindow::init()
{
    db_ = std::make_unique<TestDatabase>();
    boxes_ = std::make_unique<BoxScript>();
    RegisterResultWindows();
    RegisterPlaceholders({WindowId::CompetitionRecord, WindowId::Honours, WindowId::TableBParticipation});
}

void TestResultEntryWindow::cleanup()
{
    CloseAllWindows();
    win_ = nullptr;
    boxes_.reset();
    db_.reset();
}

ResultEntryWindow* TestResultEntryWindow::open()
{
    // qobject_cast gives null both when showWindow opens nothing and when it opens a window of
    // another type.
    win_ = qobject_cast<ResultEntryWindow*>(showWindow(QStringLiteral("EResultats")));
    if (win_) {
        // The window is made active so that key clicks and focus checks reach it; if activation
        // fails, only a warning is written and the test goes on.
        QApplication::setActiveWindow(win_);
        if (!QTest::qWaitForWindowActive(win_))
            qWarning("window not active");
    }
    return win_;
}

// Combo boxes take their text through their line edit; in both cases the old text is selected
// first so that the typed text replaces it instead of adding to it.
void TestResultEntryWindow::type(const char* box, const QString& text, Qt::Key key)
{
    auto* w = child<QWidget>(box);
    // QVERIFY returns from this helper on a missing box, so nothing is typed then.
    QVERIFY(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
        // The closing key, Return or Right, is what makes the window act on the typed text.
        QTest::keyClick(combo->lineEdit(), key);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(w);
    line->setFocus();
    line->selectAll();
    // With empty text only the key is pressed, which acts on what the box already holds.
    if (!text.isEmpty())
        QTest::keyClicks(line, text);
    QTest::keyClick(line, key);
}

// With no competition stored, open() returns null and the competition record window "Econcours"
// shows instead of the result entry.
void TestResultEntryWindow::withoutCompetitionTheRecordWindowOpens()
{
    QVERIFY(!open());
    QVERIFY(findWindow(QStringLiteral("Econcours")));
    QVERIFY(!findWindow(QStringLiteral("EResultats")));
}

// Two competitions, one drawn and one not: the window must pick the drawn one at opening, show it
// six digits wide, and list both.
void TestResultEntryWindow::competitionBoxAndCounters()
{
    const int notDrawn = InsertCompetition(2);
    const int drawn = DrawnCompetition(6);   // three matches
    QVERIFY(open());
    QCOMPARE(CompetitionState::instance().competition(), drawn);
    QCOMPARE(child<QComboBox>("listconcours")->currentText(), ZeroPad(drawn, 6));
    QCOMPARE(child<QComboBox>("listconcours")->count(), 2);
    QCOMPARE(child<QLabel>("Label2")->text(), msg(15));
    // Table A's counter reads " <msg 109> 3 <msg 4>": the three matches of a six-team draw.
    QCOMPARE(child<QLabel>("tour_P1")->text(), QStringLiteral(" %1 3 %2").arg(msg(109), msg(4)));
    QVERIFY(child<QLabel>("tour_c1")->text().isEmpty());
    QVERIFY(child<QLabel>("Label5")->isHidden());
    QVERIFY(child<QLineEdit>("Equipe2")->isReadOnly());
    QCOMPARE(child<QLabel>("categorie")->text(), QStringLiteral("Open AB"));
    QCOMPARE(child<QLabel>("typet")->text(), QStringLiteral("Doublettes"));
    QCOMPARE(win_->windowTitle(), msg(23));

    // Choosing the undrawn competition changes both the window's and the shared competition,
    // empties the counters and makes the second team box editable.
    type("listconcours", QString::number(notDrawn));
    QCOMPARE(win_->competition(), notDrawn);
    QCOMPARE(CompetitionState::instance().competition(), notDrawn);
    QVERIFY(child<QLabel>("Label2")->text().isEmpty());
    QVERIFY(child<QLabel>("tour_P1")->text().isEmpty());
    QVERIFY(child<QLabel>("tour_c1")->isHidden());
    QVERIFY(!child<QLineEdit>("Equipe2")->isReadOnly());

    // Letters are dropped from the combo's text without a message and without changing the
    // competition.
    type("listconcours", QStringLiteral("abc"));
    QVERIFY(child<QComboBox>("listconcours")->currentText().isEmpty());
    QCOMPARE(win_->competition(), notDrawn);
    QVERIFY(boxes_->texts.isEmpty());

    // An unknown number, closed with Right as with Enter, brings one message box, locks the team
    // box and empties the date, while the shared competition stays the undrawn one.
    type("listconcours", QStringLiteral("999"), Qt::Key_Right);
    QCOMPARE(boxes_->texts, QStringList{msg(91)});
    QVERIFY(child<QLineEdit>("Equipe1")->isReadOnly());
    QVERIFY(child<QLabel>("datet")->text().isEmpty());
    QCOMPARE(CompetitionState::instance().competition(), notDrawn);

    // Going back to the drawn competition unlocks the team box and shows its counter again.
    type("listconcours", QString::number(drawn));
    QVERIFY(!child<QLineEdit>("Equipe1")->isReadOnly());
    QCOMPARE(child<QLabel>("tour_P1")->text(), QStringLiteral(" %1 3 %2").arg(msg(109), msg(4)));
}

// Each counter counts every match of its table still to play between two teams,
// whatever the round: at the window's opening, at a competition choice and after a
// save from either score box.
void TestResultEntryWindow::countersCountEveryRound()
{
    const int c = DrawnCompetition(4, 8);
    // Table B gets one playable match in round 1 and one in round 2; the round-2 match against
    // WaitingTeam is not counted, so the counter reads 2.
    AddMatch(c, Table::B, 1, 1, 5, 6);
    AddMatch(c, Table::B, 2, 3, 7, 8);
    AddMatch(c, Table::B, 2, 4, 1, WaitingTeam, WaitingTeam, WaitingTeam);   // not a match to play yet
    exec("UPDATE concours SET tourcom = 2 WHERE concours = ?", {c});
    // Both expected texts are built from the same message numbers as the window's own labels, so
    // the test holds whatever those messages read.
    const QString two = QStringLiteral(" %1 2 %2").arg(msg(109), msg(4));
    const QString one = QStringLiteral(" %1 1 %2").arg(msg(109), msg(108));
    QVERIFY(open());
    // At opening, table B's counter already counts both rounds.
    QCOMPARE(child<QLabel>("tour_c1")->text(), two);
    type("listconcours", QString::number(c));
    QCOMPARE(child<QLabel>("tour_c1")->text(), two);
    QCOMPARE(child<QLabel>("tour_P1")->text(), two);
    boxes_->answer(Answer::No);   // the loser not into table B
    // Team 1 against team 2 saved from the second box drops table A from 2 matches to 1.
    type("Equipe1", QStringLiteral("1"));
    type("Score2", QStringLiteral("3"));
    QCOMPARE(child<QLabel>("tour_P1")->text(), one);
    // Team 7 is found in table B's round 2, so the table-B counter goes from 2 to 1.
    type("Equipe1", QStringLiteral("7"));
    type("Score2", QStringLiteral("3"));   // a table-B match of round 2, saved from the second box
    QCOMPARE(child<QLabel>("tour_c1")->text(), one);
}

void TestResultEntryWindow::typedResults()
{
    // With four teams, match 1 is team 1 against team 2 and match 2 is team 3 against team 4.
    const int c = DrawnCompetition(4);
    QVERIFY(open());
    // Typing team 2 shows its match with the lower number first, team 1 in Equipe1, and moves the
    // focus to Score1.
    type("Equipe1", QStringLiteral("2"));
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("2"));
    QCOMPARE(child<QLabel>("Label5")->text(), msg(46));
    QVERIFY(child<QLabel>("Label5")->isVisibleTo(win_));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Score1"));

    // The loser's figure completes the winner's 13 and saves.
    type("Score1", QStringLiteral("7"));
    // 7 typed for team 1 stores 7:13 as a typed result, team 2 having won.
    Scores s = scores(c, Table::A, 1);
    QCOMPARE(s.s1.toInt(), 7);
    QCOMPARE(s.s2.toInt(), 13);
    QVERIFY(s.typed);
    QCOMPARE(scalar("SELECT principal FROM evolution WHERE concours = ? AND equipe = 2", {c}).toInt(), 2);
    // After a save the boxes are emptied, the focus goes back to Equipe1 and the typed-score flag
    // is reset.
    QVERIFY(child<QLineEdit>("Equipe1")->text().isEmpty());
    QVERIFY(child<QLineEdit>("Score2")->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Equipe1"));
    QVERIFY(!win_->scoreTyped());
    QCOMPARE(child<QLabel>("tour_P1")->text(), QStringLiteral(" %1 1 %2").arg(msg(109), msg(108)));

    // 13 in the first box only moves on; the loser's box saves. Right acts as Enter.
    type("Equipe1", QStringLiteral("3"), Qt::Key_Right);
    // Score2 gets a figure beforehand, so the test shows that 13 in the first box empties the
    // second box instead of saving it.
    child<QLineEdit>("Score2")->setText(QStringLiteral("4"));
    type("Score1", QStringLiteral("13"), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Score2"));
    QVERIFY(child<QLineEdit>("Score2")->text().isEmpty());
    QVERIFY(scores(c, Table::A, 2).s1.isNull());
    // The loser's 5 in the second box saves 13:5.
    type("Score2", QStringLiteral("5"));
    s = scores(c, Table::A, 2);
    QCOMPARE(s.s1.toInt(), 13);
    QCOMPARE(s.s2.toInt(), 5);
    QVERIFY(s.typed);
    // Saved from the second box too, the counter counts every round: the final is left.
    QCOMPARE(child<QLabel>("tour_P1")->text(), QStringLiteral(" %1 1 %2").arg(msg(109), msg(108)));
    QVERIFY(boxes_->texts.isEmpty());

    // The lookup of a team that has played shows its typed figures.
    type("Equipe1", QStringLiteral("4"));
    QCOMPARE(child<QLineEdit>("Score1")->text(), QStringLiteral("13"));
    QCOMPARE(child<QLineEdit>("Score2")->text(), QStringLiteral("5"));
}

void TestResultEntryWindow::specialResultWords()
{
    const int c = DrawnCompetition(4);
    // The test needs the special-result word to be non-empty, or typing it would prove nothing.
    QVERIFY(!msg(44).isEmpty());
    QVERIFY(open());
    type("Equipe1", QStringLiteral("1"));
    auto* score2 = child<QLineEdit>("Score2");
    score2->setFocus();
    // The word is typed in lower case: each key leaves the box as typed, and only Return turns the
    // word into the stored -2 for team 2, against 13 for team 1.
    QTest::keyClicks(score2, msg(44).toLower());
    QCOMPARE(score2->text(), msg(44).toLower());   // other keys leave the word as typed
    QTest::keyClick(score2, Qt::Key_Return);
    const Scores s = scores(c, Table::A, 1);
    QCOMPARE(s.s1.toInt(), 13);
    QCOMPARE(s.s2.toInt(), -2);
}

void TestResultEntryWindow::doubleClickWin()
{
    // Four teams: match 1 is 1 against 2 and match 2 is 3 against 4.
    const int c = DrawnCompetition(4);
    QVERIFY(open());
    // No match shown: nothing saved, 13 stays in the double-clicked team's box.
    QTest::mouseDClick(child<QLineEdit>("Equipe1"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("Score1")->text(), QStringLiteral("13"));
    QVERIFY(child<QLineEdit>("Score2")->text().isEmpty());
    // The count covers every match of the competition, so nothing at all was written.
    QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND score_1 IS NOT NULL", {c}).toInt(), 0);

    type("Equipe1", QStringLiteral("1"));
    // A figure typed first: the double-click's win is still no typed result.
    QTest::keyClick(child<QLineEdit>("Score1"), Qt::Key_7);
    QVERIFY(win_->scoreTyped());
    // A click queued elsewhere meanwhile must not replace the double-clicked match.
    QTimer::singleShot(0, win_, [this] { child<QLineEdit>("Equipe1")->setText(QStringLiteral("3")); });
    QTest::mouseDClick(child<QLineEdit>("Equipe2"), Qt::LeftButton);
    Scores s = scores(c, Table::A, 1);
    QCOMPARE(s.s1.toInt(), 9);
    QCOMPARE(s.s2.toInt(), 13);
    QVERIFY(!s.typed);
    QVERIFY(scores(c, Table::A, 2).s1.isNull());
    // Lets the queued change of Equipe1 run, and no message box may follow it.
    QCoreApplication::processEvents();
    QVERIFY(boxes_->texts.isEmpty());
}

// Every way into a match that holds a result asks once before replacing it; Non
// keeps the stored result, and the boxes show it again.
void TestResultEntryWindow::replacingAStoredResultAsksOnce_data()
{
    // Four ways into the stored match, each answered Oui or Non: eight rows in all.
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("yes");
    const char* names[] = {"typed again", "double-click", "team picker", "recorded results"};
    for (int path = 0; path < 4; ++path)
        for (bool yes : {false, true})
            QTest::addRow("%s, %s", names[path], yes ? "Oui" : "Non") << path << yes;
}

void TestResultEntryWindow::replacingAStoredResultAsksOnce()
{
    QFETCH(int, path);
    QFETCH(bool, yes);
    const int c = DrawnCompetition(4);
    QVERIFY(open());
    type("Equipe1", QStringLiteral("1"));
    // After this save, team 1 stands as Equipe_1 of the final (table 1, round 2), which finalRow
    // reads.
    type("Score2", QStringLiteral("7"));   // 13:7, team 1 goes on to the final
    QCOMPARE(scores(c, Table::A, 1).s2.toInt(), 7);
    QVERIFY(boxes_->texts.isEmpty());
    const auto finalRow = [c] {
        return scalar("SELECT Equipe_1 FROM scores WHERE concours = ? AND tableau = 1 AND tour = 2", {c}).toInt();
    };
    QCOMPARE(finalRow(), 1);

    // The answer is set before the path is taken, because the question comes up during the path
    // itself.
    boxes_->answer(yes ? Answer::Yes : Answer::No);
    switch (path) {
    // Team 2 has no match left to play, so its played match comes back with team 1's 13 shown; 5
    // in Score1 would make team 2 the winner, 5:13.
    case 0:
        type("Equipe1", QStringLiteral("2"));   // no match left to play: the played one
        QCOMPARE(child<QLineEdit>("Score1")->text(), QStringLiteral("13"));
        type("Score1", QStringLiteral("5"));
        break;
    // The double-click on Equipe2 asks for a win of team 2, which would store 9:13.
    case 1:
        type("Equipe1", QStringLiteral("2"));
        QTest::mouseDClick(child<QLineEdit>("Equipe2"), Qt::LeftButton);
        break;
    // Shift with a click on Equipe1 opens the team picker; the clicked row must bring back match 1
    // with its stored 7.
    case 2: {
        QTest::mouseClick(child<QLineEdit>("Equipe1"), Qt::LeftButton, Qt::ShiftModifier);
        QWidget* picker = findWindow(QStringLiteral("listequipe"));
        QVERIFY(picker);
        auto* g = picker->findChild<Grid*>(QStringLiteral("Les_équipes"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, 1)).center());
        QCOMPARE(child<QLineEdit>("Score2")->text(), QStringLiteral("7"));
        type("Score1", QStringLiteral("5"));
        break;
    }
    // The recorded results window lists the saved matches; rows are searched from 1 for the one
    // holding teams 1 and 2.
    case 3: {
        QTest::mouseClick(child<QPushButton>("VALIDATION"), Qt::LeftButton);
        QWidget* recorded = findWindow(QStringLiteral("valresu"));
        QVERIFY(recorded);
        auto* g = recorded->findChild<Grid*>(QStringLiteral("les_resultats"));
        QCOMPARE(g->property("controlIndex").toInt(), 0);
        int line = -1;
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 1) == QStringLiteral("1") && g->textMatrix(r, 2) == QStringLiteral("2"))
                line = r;
        QVERIFY(line > 0);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(line, 1)).center());
        QCOMPARE(child<QLineEdit>("Score1")->text(), QStringLiteral("13"));
        type("Score1", QStringLiteral("5"));
        break;
    }
    }
    // Exactly one question, quoting the stored 13:7 whichever path led to it.
    QCOMPARE(boxes_->texts, QStringList{QStringLiteral("Ce match a déjà un résultat (13:7). Voulez-vous le remplacer ?")});
    // Oui/Non buttons with Non as default.
    QCOMPARE(boxes_->requests.first().buttons, Buttons::YesNo);
    QCOMPARE(boxes_->requests.first().defaultButton, Answer::No);
    const Scores s = scores(c, Table::A, 1);
    if (yes) {
        // Oui writes the new result (9:13 for the double-click, 5:13 otherwise), moves team 2 into
        // the final and empties the boxes.
        QCOMPARE(s.s1.toInt(), path == 1 ? 9 : 5);
        QCOMPARE(s.s2.toInt(), 13);
        QCOMPARE(finalRow(), 2);   // the new winner stands in the final
        QVERIFY(child<QLineEdit>("Equipe1")->text().isEmpty());
    } else {
        // Non leaves the stored 13:7, its typed flag and team 1 in the final.
        QCOMPARE(s.s1.toInt(), 13);
        QCOMPARE(s.s2.toInt(), 7);
        QVERIFY(s.typed);
        QCOMPARE(finalRow(), 1);
        // The boxes show the stored result, not the figures refused.
        QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLineEdit>("Score1")->text(), QStringLiteral("13"));
        QCOMPARE(child<QLineEdit>("Score2")->text(), QStringLiteral("7"));
        QCOMPARE(win_->shownMatch(), 1);
        QCOMPARE(win_->scoreTyped(), s.typed);
        // The focus goes back where the operator was, the figure ready to be typed over.
        QCOMPARE(win_->focusWidget(), child<QWidget>(path == 1 ? "Equipe2" : "Score1"));
    }
    // No box came up beyond those the script expected.
    QVERIFY(boxes_->unexpected.isEmpty());
}

// The question names the stored result as the honours list writes it.
void TestResultEntryWindow::replaceQuestionNamesTheStoredResult_data()
{
    // Each row stores a result for match 2 (team 3 against team 4) and gives the text the question
    // must quote.
    QTest::addColumn<int>("s1");
    QTest::addColumn<int>("s2");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("typed, second team won") << 6 << 13 << true << QStringLiteral("13:6");
    // 13:-1 is quoted as 13 followed by message 43, and -3 for the first team as 13 followed by
    // message 45: the winner's 13 always comes first, as 6:13 is quoted "13:6".
    QTest::newRow("special result") << 13 << -1 << true << QStringLiteral("13:") + msg(43);
    QTest::newRow("special result of the first team") << -3 << 13 << true << QStringLiteral("13:") + msg(45);
    // A win not typed is quoted as a win of team 4, not as figures.
    QTest::newRow("double-click win") << 9 << 13 << false << QStringLiteral("victoire de l'équipe 4");
}

void TestResultEntryWindow::replaceQuestionNamesTheStoredResult()
{
    QFETCH(int, s1);
    QFETCH(int, s2);
    QFETCH(bool, typed);
    QFETCH(QString, shown);
    const int c = DrawnCompetition(4);
    exec("UPDATE scores SET score_1 = ?, score_2 = ?, score_reel = ? WHERE concours = ? AND rencontre = 2",
         {s1, s2, typed ? 1 : 0, c});
    QVERIFY(open());
    boxes_->answer(Answer::No);
    type("Equipe1", QStringLiteral("3"));
    // Score1 is emptied so that only the figure in Score2 is new; with Non the stored first score
    // must stay.
    child<QLineEdit>("Score1")->setText(QString());
    type("Score2", QStringLiteral("4"));
    QCOMPARE(boxes_->texts,
             QStringList{QStringLiteral("Ce match a déjà un résultat (%1). Voulez-vous le remplacer ?").arg(shown)});
    QCOMPARE(scores(c, Table::A, 2).s1.toInt(), s1);
}

// Through a real message box: Enter takes Non, nothing is written, and the boxes show
// the stored result with the focus back in the score box that asked, its figure
// selected for a new one. A second Enter and a careless Oui keep the stored result.
void TestResultEntryWindow::replaceQuestionDefaultsToNon_data()
{
    // Each row tells the stored result, the box where 8 is typed, and what the two score boxes
    // must show once Non is taken.
    QTest::addColumn<int>("s1");
    QTest::addColumn<int>("s2");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("box");      // where the refused figure is typed
    QTest::addColumn<QString>("shown1");   // the stored result in the score boxes
    QTest::addColumn<QString>("shown2");
    QTest::newRow("typed, first box") << 13 << 6 << true << "Score1" << "13" << "6";
    QTest::newRow("typed, second box") << 13 << 6 << true << "Score2" << "13" << "6";
    // -2 for the second team is shown back as message 44 in Score2.
    QTest::newRow("special result") << 13 << -2 << true << "Score2" << "13" << msg(44);
    QTest::newRow("double-click win") << 9 << 13 << false << "Score1" << "9" << "13";
}

void TestResultEntryWindow::replaceQuestionDefaultsToNon()
{
    QFETCH(int, s1);
    QFETCH(int, s2);
    QFETCH(bool, typed);
    QFETCH(QString, box);
    QFETCH(QString, shown1);
    QFETCH(QString, shown2);
    const int c = DrawnCompetition(4);
    exec("UPDATE scores SET score_1 = ?, score_2 = ?, score_reel = ? WHERE concours = ? AND rencontre = 2",
         {s1, s2, typed ? 1 : 0, c});
    // The whole scores table is kept as text, so the Non case can prove that nothing at all was
    // written.
    const QStringList stored = TableRows("scores");
    QVERIFY(open());
    // Team 4 shows match 2, team 3 in Equipe1 and team 4 in Equipe2.
    type("Equipe1", QStringLiteral("4"));
    boxes_.reset();   // real boxes from here on
    {
        RealBoxes real;
        // Return is pressed in the next real box, which takes its default button.
        real.press(Qt::Key_Return);
        type(box.toLatin1().constData(), QStringLiteral("8"));
        // Waits until the queued key has been used by a box.
        QTRY_COMPARE(real.pending(), 0);
        QCOMPARE(real.texts.size(), 1);
        QVERIFY(real.texts.first().endsWith(QStringLiteral("Voulez-vous le remplacer ?")));
        QVERIFY(real.unexpected.isEmpty());
        QCOMPARE(TableRows("scores"), stored);
        QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("4"));
        QCOMPARE(child<QLineEdit>("Score1")->text(), shown1);
        QCOMPARE(child<QLineEdit>("Score2")->text(), shown2);
        QCOMPARE(win_->scoreTyped(), typed);
        auto* asked = child<QLineEdit>(box.toLatin1().constData());
        // QTRY_COMPARE waits for the focus, which comes back only once the box has closed.
        QTRY_COMPARE(win_->focusWidget(), static_cast<QWidget*>(asked));
        QCOMPARE(asked->selectedText(), asked->text());

        // Enter again, and Oui to whatever is asked: the stored result stands.
        real.click(QMessageBox::Yes).click(QMessageBox::Yes);
        // Return on the unchanged figure, then 100 ms for any box to show and be answered Oui; the
        // stored scores and typed flag must still stand.
        QTest::keyClick(win_->focusWidget(), Qt::Key_Return);
        QTest::qWait(100);
        const auto after = scores(c, Table::A, 2);
        QCOMPARE(after.s1.toInt(), s1);
        QCOMPARE(after.s2.toInt(), s2);
        QCOMPARE(after.typed, typed);
    }
    // A new script is put back for the rest of the test.
    boxes_ = std::make_unique<BoxScript>();
}

void TestResultEntryWindow::unknownTeamAndRefusedInput()
{
    const int c = DrawnCompetition(4);
    QVERIFY(open());
    // An unknown team brings message 49 under a title made of messages 1 and 4, keeps the typed 99
    // and hides Label5.
    type("Equipe1", QStringLiteral("99"));
    QCOMPARE(boxes_->texts, QStringList{msg(49)});
    QCOMPARE(boxes_->requests.first().title, msg(1) + QStringLiteral(" - ") + msg(4));
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("99"));
    QVERIFY(child<QLabel>("Label5")->isHidden());

    type("Equipe1", QStringLiteral("abc"));
    QVERIFY(child<QLineEdit>("Equipe1")->text().isEmpty());

    // A figure no result can hold is refused with a message; the input stays.
    type("Equipe1", QStringLiteral("1"));
    boxes_->texts.clear();
    // 5.5 is not a whole figure and -9 is no result a box can hold: each brings one message, keeps
    // the input and stores nothing.
    type("Score1", QStringLiteral("5.5"));
    QCOMPARE(boxes_->texts.size(), 1);
    QCOMPARE(child<QLineEdit>("Score1")->text(), QStringLiteral("5.5"));
    type("Score1", QStringLiteral("-9"));
    QCOMPARE(boxes_->texts.size(), 2);
    QVERIFY(scores(c, Table::A, 1).s1.isNull());

    // A pair typed by hand that makes no match: a message, nothing cleared.
    type("listconcours", QString::number(c));   // Equipe2 becomes editable
    // The team boxes are filled directly, without Enter, so the window makes no lookup; team 1
    // against team 3 makes no match.
    child<QLineEdit>("Equipe1")->setText(QStringLiteral("1"));
    child<QLineEdit>("Equipe2")->setText(QStringLiteral("3"));
    boxes_->texts.clear();
    type("Score1", QStringLiteral("4"));
    QCOMPARE(boxes_->texts, QStringList{msg(49)});
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("3"));
    QCOMPARE(child<QLineEdit>("Score1")->text(), QStringLiteral("4"));
    // Nothing is stored for any match of the competition.
    QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND score_1 IS NOT NULL", {c}).toInt(), 0);
}

void TestResultEntryWindow::editingATeamBoxDropsTheShownMatch()
{
    const int c = DrawnCompetition(4, 6);
    // Table A's match 1 and table B's match 1 both join teams 1 and 2.
    AddMatch(c, Table::B, 1, 1, 1, 2);   // the same pair in table B
    QVERIFY(open());
    type("listconcours", QString::number(c));
    type("Equipe1", QStringLiteral("1"));
    // The lookup picks table A, so the save below must write there and leave table B's match
    // unplayed.
    QCOMPARE(win_->shownTable(), std::optional(Table::A));
    QCOMPARE(win_->shownMatch(), 1);
    // Saved from the first box, the shown table-A match is the one written.
    type("Score1", QStringLiteral("3"));
    QCOMPARE(scores(c, Table::A, 1).s1.toInt(), 3);
    QVERIFY(scores(c, Table::B, 1).s1.isNull());

    // Team 3 shows match 2; typing into Equipe2 without Enter already drops the shown match to 0.
    type("Equipe1", QStringLiteral("3"));
    QCOMPARE(win_->shownMatch(), 2);
    auto* e2 = child<QLineEdit>("Equipe2");
    e2->setFocus();
    e2->selectAll();
    QTest::keyClicks(e2, QStringLiteral("5"));
    QCOMPARE(win_->shownMatch(), 0);
}

void TestResultEntryWindow::focusCheckShowsOncePerEntry()
{
    DrawnCompetition(4);
    QVERIFY(open());
    auto* score1 = child<QLineEdit>("Score1");
    // The focus starts in Equipe1, so moving it to Score1 by Tab is a new entry into the score
    // box.
    child<QLineEdit>("Equipe1")->setFocus();
    score1->setText(QStringLiteral("5"));
    score1->setFocus(Qt::TabFocusReason);
    // Two texts come, the first asking for Enter; the focus is then sent back to Equipe1.
    QCOMPARE(boxes_->texts.size(), 2);   // both team boxes empty
    QCOMPARE(boxes_->texts.first(), QStringLiteral("Validez votre saisie avec la touche entrée"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Equipe1"));
    // Focus handed back by a closing message box is not a new entry.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(score1, &back);
    QCOMPARE(boxes_->texts.size(), 2);
}

void TestResultEntryWindow::tableBQuestionThroughTheWindow()
{
    const int c = DrawnCompetition(4, 8);
    AddMatch(c, Table::B, 1, 1, 5, 6);
    // Table B gets match 1 (5 against 6) and match 2 with team 7 in the first slot and 0 in the
    // second, so the counter reads one match.
    AddMatch(c, Table::B, 1, 2, 7, 0);
    exec("UPDATE concours SET tourcom = 1 WHERE concours = ?", {c});
    QVERIFY(open());
    QCOMPARE(child<QLabel>("tour_c1")->text(), QStringLiteral(" %1 1 %2").arg(msg(109), msg(108)));
    // Oui to the question-icon Yes/No box sends the loser into table B.
    boxes_->answer(Answer::Yes);
    type("Equipe1", QStringLiteral("1"));
    type("Score2", QStringLiteral("8"));
    QCOMPARE(boxes_->texts.size(), 1);
    QCOMPARE(boxes_->requests.first().buttons, Buttons::YesNo);
    QCOMPARE(boxes_->requests.first().icon, Icon::Question);
    // Team 1 wins 13:8, and team 2 goes into the second slot of table B's match 2, with complement
    // 1 in its evolution row.
    QCOMPARE(scores(c, Table::A, 1).s1.toInt(), 13);
    QCOMPARE(scalar("SELECT Equipe_2 FROM scores WHERE concours = ? AND tableau = 2 AND rencontre = 2", {c}).toInt(),
             2);
    QCOMPARE(scalar("SELECT complement FROM evolution WHERE concours = ? AND equipe = 2", {c}).toInt(), 1);
}

void TestResultEntryWindow::buttonsOpenTheirWindows()
{
    const int c = DrawnCompetition(4);
    QVERIFY(open());
    // "hit" opens the honours list and "manquants" the missing results window.
    QTest::mouseClick(child<QPushButton>("hit"), Qt::LeftButton);
    QVERIFY(findWindow(QStringLiteral("palmares")));
    QTest::mouseClick(child<QPushButton>("manquants"), Qt::LeftButton);
    QWidget* missing = findWindow(QStringLiteral("manqres"));
    QVERIFY(missing);
    Grid* pending = missing->findChild<Grid*>(QStringLiteral("les_resultats"));
    // Three rows before any match is played.
    QCOMPARE(pending->rows(), 3);
    // Each button shows its window as the database stands, even after a write that no
    // save announced while the window was hidden.
    hideWindow(QStringLiteral("manqres"));
    exec("UPDATE scores SET score_1 = 13, score_2 = 4 WHERE concours = ? AND tableau = 1 AND rencontre = 1", {c});
    markWorkedWindow(win_);
    QTest::mouseClick(child<QPushButton>("manquants"), Qt::LeftButton);
    QVERIFY(missing->isVisible());
    QCOMPARE(pending->rows(), 2);
    // "VALIDATION" opens the recorded results window and "voirb" opens table B.
    QTest::mouseClick(child<QPushButton>("VALIDATION"), Qt::LeftButton);
    QWidget* recorded = findWindow(QStringLiteral("valresu"));
    QVERIFY(recorded);
    QCOMPARE(recorded->findChild<Grid*>(QStringLiteral("les_resultats"))->rows(), 2);
    QTest::mouseClick(child<QPushButton>("voirb"), Qt::LeftButton);
    QVERIFY(findWindow(QStringLiteral("TableauB")));
    QTest::mouseClick(child<QLineEdit>("Equipe1"), Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(findWindow(QStringLiteral("listequipe")));
    // Closing the entry window, then running the deferred deletes, removes the three windows it
    // opened.
    closeWindow(QStringLiteral("EResultats"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!findWindow(QStringLiteral("manqres")));
    QVERIFY(!findWindow(QStringLiteral("valresu")));
    QVERIFY(!findWindow(QStringLiteral("TableauB")));
}

// The column titles read "Equipe 1" and "Equipe 2", each starting over its own box.
void TestResultEntryWindow::teamTitlesStandOverTheirBoxes()
{
    DrawnCompetition(4);
    QVERIFY(open());
    // One label holds both titles; each title's x is the label's x, plus its contents' left edge
    // and its margin, plus the width of the text before the title.
    auto* titles = child<QLabel>("Label4");
    QVERIFY(titles);
    const QString text = titles->text();
    const QFontMetrics fm(titles->font());
    const int left = titles->x() + titles->contentsRect().left() + titles->margin();
    for (auto [word, box] : {std::pair{msg(24), "Equipe1"}, std::pair{msg(25), "Equipe2"}}) {
        // lastIndexOf, and a space or the start before it, keep a title from being matched inside
        // a longer word.
        const qsizetype at = text.lastIndexOf(word);
        QVERIFY2(at >= 0, qPrintable(text));
        QVERIFY2(at == 0 || text.at(at - 1) == QLatin1Char(' '), qPrintable(text));
        const int x = left + fm.horizontalAdvance(text.left(at));
        const QRect boxRect = child<QLineEdit>(box)->geometry();
        // The title must start at most 4 px left of its box and before the box's middle: a box
        // from 100 to 200 (centre 150) takes an x from 96 to 149.
        QVERIFY2(x >= boxRect.left() - 4 && x < boxRect.center().x(), qPrintable(QStringLiteral("%1 at %2, box %3-%4")
                     .arg(word).arg(x).arg(boxRect.left()).arg(boxRect.right())));
    }
}

QTEST_MAIN(TestResultEntryWindow)
#include "tst_resultentrywindow.moc"
