// The windows of missing and recorded results and the team picker, driven with
// clicks and keys beside a real result entry window.
#include "core/messages.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "results/missingresultswindow.h"
#include "results/recordedresultswindow.h"
#include "results/resultentrywindow.h"
#include "results/resultswindows.h"
#include "tests/support/placeholders.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QVariantList scoresOf(int c, Table table, int match)
{
    SqlRows q = exec("SELECT score_1, score_2, score_reel, lancee FROM scores WHERE concours = ? AND tableau = ?"
                       " AND rencontre = ?", {c, TableCode(table), match});
    if (!q.next())
        return {};
    return {q.value(0), q.value(1), q.value(2), q.value(3)};
}

QPoint centreOf(const Grid* g, int r, int c) { return g->visualRect(g->model()->index(r, c)).center(); }

void click(Grid* g, int r, int c, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(g->viewport(), button, {}, centreOf(g, r, c));
}

QStringList column(const Grid* g, int c)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        out << g->textMatrix(r, c).trimmed();
    return out;
}

} // namespace

class TestResultGridWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingGridClickToggleAndSort();
    void recordedGridClickAndSort();
    void gridsFollowSavesAndActivations();
    void teamPicker();
    void pickerTakesTheMatchStillToPlay();

private:
    void open();
    Grid* grid(const char* window, int index);
    template <class T> T* child(const char* name) { return win_->findChild<T*>(QLatin1String(name)); }
    void typeScore(const char* box, const QString& text);
    void pickTeam(const char* box, int team);
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<BoxScript> boxes_;
    ResultEntryWindow* win_ = nullptr;
    int c_ = 0;
};

void TestResultGridWindows::init()
{
    db_ = std::make_unique<TestDatabase>();
    boxes_ = std::make_unique<BoxScript>();
    RegisterResultWindows();
    RegisterPlaceholders({WindowId::CompetitionRecord, WindowId::Honours, WindowId::TableBParticipation});

    // Tables A and B drawn; results stored without the progression, so that the
    // grids show exactly these rows.
    c_ = InsertCompetition(2);
    InsertTeams(c_, 12, 3);
    AddMatch(c_, Table::A, 1, 1, 1, 2);
    AddMatch(c_, Table::A, 1, 2, 3, 4);
    AddMatch(c_, Table::A, 1, 3, 5, 6, 13, 7, true);
    AddMatch(c_, Table::A, 1, 4, 7, 8, {}, {}, true, true);  // called
    AddMatch(c_, Table::A, 1, 5, 9, 0);                    // bye
    AddMatch(c_, Table::A, 3, 6, 5, 7);
    AddMatch(c_, Table::A, 2, 7, 6, 8);
    AddMatch(c_, Table::B, 1, 1, 9, 10);
    AddMatch(c_, Table::B, 1, 2, 1, 2);                    // the same pair as table A's match 1
    AddMatch(c_, Table::B, 1, 3, 11, 0);
    exec("UPDATE concours SET tourpri = 1, tourcom = 1, zub = 0 WHERE concours = ?", {c_});
}

void TestResultGridWindows::cleanup()
{
    CloseAllWindows();
    win_ = nullptr;
    boxes_.reset();
    db_.reset();
}

void TestResultGridWindows::open()
{
    win_ = qobject_cast<ResultEntryWindow*>(showWindow(QStringLiteral("EResultats")));
    QVERIFY(win_);
    QCOMPARE(win_->competition(), c_);
    QVERIFY(!CompetitionState::instance().zub());
}

Grid* TestResultGridWindows::grid(const char* window, int index)
{
    QWidget* w = findWindow(QLatin1String(window));
    if (!w)
        return nullptr;
    for (Grid* g : w->findChildren<Grid*>(QStringLiteral("les_resultats")))
        if (g->property("controlIndex").toInt() == index)
            return g;
    return nullptr;
}

void TestResultGridWindows::typeScore(const char* box, const QString& text)
{
    auto* line = child<QLineEdit>(box);
    QVERIFY(line);
    line->setFocus();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

void TestResultGridWindows::missingGridClickToggleAndSort()
{
    open();
    QTest::mouseClick(child<QPushButton>("manquants"), Qt::LeftButton);
    QWidget* w = findWindow(QStringLiteral("manqres"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), msg(32));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), msg(16));
    Grid* a = grid("manqres", 0);
    Grid* b = grid("manqres", 1);
    // Not called first, then by round and team 1; byes, waiting and played matches left out.
    QCOMPARE(column(a, 0), (QStringList{"1", "1", "C", "2", "1"}));
    QCOMPARE(column(a, 1), (QStringList{"1", "3", "6", "5", "7"}));
    QCOMPARE(a->cellBackColor(1, 3), QColor(Qt::red));
    QCOMPARE(a->cellBackColor(5, 4), QColor(Qt::white));
    QCOMPARE(a->textMatrix(0, 1), msg(24).leftJustified(10, QLatin1Char(' '), true));
    QCOMPARE(column(b, 1), (QStringList{"1", "9"}));

    // A click on table B's (1, 2) fills the boxes; the save then writes that very
    // match, although the pair stands in table A too.
    child<QLineEdit>("Score1")->setText(QStringLiteral("5"));
    click(b, 1, 1);
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("2"));
    QVERIFY(child<QLineEdit>("Score1")->text().isEmpty());
    QCOMPARE(child<QLabel>("Label5")->text(), msg(47));
    QVERIFY(child<QLabel>("Label5")->isVisibleTo(win_));
    QCOMPARE(win_->shownTable(), std::optional(Table::B));
    typeScore("Score1", QStringLiteral("6"));
    QVERIFY(boxes_->texts.isEmpty());
    QCOMPARE(scoresOf(c_, Table::B, 2).mid(0, 2), (QVariantList{6, 13}));
    QVERIFY(scoresOf(c_, Table::A, 1).at(0).isNull());
    // The open window was refilled by the save.
    QCOMPARE(column(b, 1), QStringList{"9"});

    // B calls the selected match and undoes the call.
    a->setFocus();
    click(a, 2, 1);
    QTest::keyClick(a, Qt::Key_B);
    QCOMPARE(a->cellBackColor(2, 3), QColor(Qt::white));
    QCOMPARE(scoresOf(c_, Table::A, 2).at(3).toInt(), -1);
    QTest::keyClick(a, Qt::Key_B, Qt::ShiftModifier);
    QCOMPARE(a->cellBackColor(2, 4), QColor(Qt::red));
    QCOMPARE(scoresOf(c_, Table::A, 2).at(3).toInt(), 0);

    // Right click on the round column: highest round first, the cadrage round
    // between rounds 1 and 3; nothing toggled.
    QTest::mousePress(a->viewport(), Qt::RightButton, {}, centreOf(a, 4, 0));
    QCOMPARE(column(a, 0), (QStringList{"2", "C", "1", "1", "1"}));
    QCOMPARE(column(a, 1), (QStringList{"5", "6", "1", "3", "7"}));
    QCOMPARE(a->cellBackColor(5, 3), QColor(Qt::white));   // colours move with their rows
    QCOMPARE(scoresOf(c_, Table::A, 2).at(3).toInt(), 0);
    // On a team column: ascending team numbers.
    QTest::mousePress(a->viewport(), Qt::RightButton, {}, centreOf(a, 1, 2));
    QCOMPARE(column(a, 2), (QStringList{"2", "4", "7", "8", "8"}));
    // On a score column: the selected row is toggled, not the one under the pointer.
    click(a, 1, 1);   // (1, 2)
    QTest::mousePress(a->viewport(), Qt::RightButton, {}, centreOf(a, 3, 4));
    QCOMPARE(scoresOf(c_, Table::A, 1).at(3).toInt(), -1);
    QCOMPARE(scoresOf(c_, Table::A, 4).at(3).toInt(), -1);
    QCOMPARE(scoresOf(c_, Table::A, 2).at(3).toInt(), 0);
}

void TestResultGridWindows::recordedGridClickAndSort()
{
    AddMatch(c_, Table::B, 2, 4, 10, 12, -2, 13, true);
    open();
    QTest::mouseClick(child<QPushButton>("VALIDATION"), Qt::LeftButton);
    QWidget* w = findWindow(QStringLiteral("valresu"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), msg(40));
    Grid* a = grid("valresu", 0);
    Grid* b = grid("valresu", 1);
    QCOMPARE(column(a, 2), (QStringList{"6", msg(42)}));
    QCOMPARE(column(b, 0), (QStringList{"C", "1"}));
    // The team columns at least as the layout has them, and wide enough for their
    // headings inside the cell's margins and grid line.
    QVERIFY(a->colWidth(1) >= 600);
    QVERIFY(a->colWidth(2) >= 650);
    for (int c : {1, 2})
        QVERIFY2(a->fontMetrics().horizontalAdvance(a->textMatrix(0, c).trimmed()) + 7 <= a->columnWidth(c),
                 qPrintable(a->textMatrix(0, c)));

    // A bye line loads nothing.
    click(a, 2, 1);
    QVERIFY(child<QLineEdit>("Equipe1")->text().isEmpty());

    // A line is copied with its colours and figures; typing the loser's points again
    // stores the correction in that match.
    click(a, 1, 1);
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("5"));
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("6"));
    QCOMPARE(child<QLineEdit>("Equipe1")->palette().color(QPalette::Base), QColor(Qt::green));
    QCOMPARE(child<QLineEdit>("Equipe2")->palette().color(QPalette::Base), QColor(Qt::red));
    QCOMPARE(child<QLineEdit>("Score1")->text(), QStringLiteral("13"));
    QCOMPARE(child<QLineEdit>("Score2")->text(), QStringLiteral("7"));
    QCOMPARE(child<QLabel>("Label5")->text(), msg(46));
    QCOMPARE(win_->focusWidget(), child<QWidget>("Score1"));
    boxes_->answer(Answer::Yes);   // replace the stored 13:7
    typeScore("Score2", QStringLiteral("\b9"));
    QCOMPARE(boxes_->texts, QStringList{QStringLiteral("Ce match a déjà un résultat (13:7). Voulez-vous le remplacer ?")});
    boxes_->texts.clear();
    QCOMPARE(scoresOf(c_, Table::A, 3).mid(0, 3), (QVariantList{13, 9, 1}));
    QCOMPARE(child<QLineEdit>("Equipe1")->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(a->textMatrix(1, 4), QStringLiteral("9"));   // refilled by the save

    // A special result is copied as its word.
    click(b, 1, 1);
    QCOMPARE(child<QLineEdit>("Score1")->text(), msg(44));
    QCOMPARE(win_->shownTable(), std::optional(Table::B));

    // A right press sorts by the column under the pointer (round: lowest first) and
    // the click reported for it loads nothing; the next left click loads.
    child<QLineEdit>("Equipe1")->clear();
    QTest::mousePress(b->viewport(), Qt::RightButton, {}, centreOf(b, 1, 0));
    QTest::mouseRelease(b->viewport(), Qt::RightButton, {}, centreOf(b, 1, 0));
    QCOMPARE(column(b, 0), (QStringList{"1", "C"}));
    emit b->cellClicked(2, 0);
    QVERIFY(child<QLineEdit>("Equipe1")->text().isEmpty());
    click(b, 2, 0);
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("10"));
}

void TestResultGridWindows::gridsFollowSavesAndActivations()
{
    open();
    QTest::mouseClick(child<QPushButton>("VALIDATION"), Qt::LeftButton);
    auto* rec = qobject_cast<WorkWindow*>(findWindow(QStringLiteral("valresu")));
    QVERIFY(rec);
    Grid* a = grid("valresu", 0);
    QCOMPARE(a->rows(), 3);
    // A moved window goes back to its place when the operator comes back to it.
    const QPoint place = rec->pos();
    rec->move(place + QPoint(40, 40));

    // Nothing written: coming back to the window keeps its grids.
    markWorkedWindow(win_);
    rec->showAndActivate();
    QCOMPARE(a->rows(), 3);
    QCOMPARE(rec->pos(), place);
    // A write that no save announced shows at the next activation.
    exec("UPDATE scores SET score_1 = 13, score_2 = 2 WHERE concours = ? AND tableau = 1 AND rencontre = 2", {c_});
    markWorkedWindow(win_);
    rec->showAndActivate();
    QCOMPARE(a->rows(), 4);
    QCOMPARE(column(a, 1), (QStringList{"3", "5", "9"}));

    // A hidden window is left alone by a save; the button shows the current state.
    QTest::mouseClick(child<QPushButton>("manquants"), Qt::LeftButton);
    Grid* m = grid("manqres", 0);
    QCOMPARE(m->rows(), 5);
    hideWindow(QStringLiteral("manqres"));
    hideWindow(QStringLiteral("valresu"));
    markWorkedWindow(win_);
    child<QLineEdit>("Equipe1")->setFocus();
    QTest::keyClicks(child<QLineEdit>("Equipe1"), QStringLiteral("1"));
    QTest::keyClick(child<QLineEdit>("Equipe1"), Qt::Key_Return);
    typeScore("Score1", QStringLiteral("3"));
    QCOMPARE(scoresOf(c_, Table::A, 1).at(0).toInt(), 3);
    QCOMPARE(m->rows(), 5);
    QCOMPARE(a->rows(), 4);
    QTest::mouseClick(child<QPushButton>("manquants"), Qt::LeftButton);
    QCOMPARE(m->rows(), 4);
    QVERIFY(findWindow(QStringLiteral("manqres"))->isVisible());

    // An open grid shows the saved result at once, with the operator still in the
    // result entry; the recorded grid, shown later, holds both saves.
    markWorkedWindow(win_);
    child<QLineEdit>("Equipe1")->setFocus();
    QTest::keyClicks(child<QLineEdit>("Equipe1"), QStringLiteral("5"));
    QTest::keyClick(child<QLineEdit>("Equipe1"), Qt::Key_Return);
    typeScore("Score1", QStringLiteral("6"));
    QCOMPARE(scoresOf(c_, Table::A, 6).mid(0, 2), (QVariantList{6, 13}));
    QCOMPARE(column(m, 0), (QStringList{"C", "1"}));
    QCOMPARE(m->rows(), 3);
    QTest::mouseClick(child<QPushButton>("VALIDATION"), Qt::LeftButton);
    QCOMPARE(a->rows(), 6);
    QCOMPARE(column(a, 1), (QStringList{"5", "1", "3", "5", "9"}));
}

void TestResultGridWindows::pickTeam(const char* box, int team)
{
    QTest::mouseClick(child<QLineEdit>(box), Qt::LeftButton, Qt::ShiftModifier);
    QWidget* p = findWindow(QStringLiteral("listequipe"));
    QVERIFY(p);
    auto* g = p->findChild<Grid*>(QStringLiteral("Les_équipes"));
    QVERIFY(g);
    int row = -1;
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 0) == QString::number(team))
            row = r;
    QVERIFY(row > 0);
    click(g, row, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!findWindow(QStringLiteral("listequipe")));
}

// The picker brings the team's match still to play, in whichever round and table,
// before the current round's; a waiting place never enters the boxes; a bye locks
// the score boxes only while it stands in them.
void TestResultGridWindows::pickerTakesTheMatchStillToPlay()
{
    open();
    // Team 5 played round 1 (13:7) and waits for its round-3 match with 7: that match,
    // not the played one of the current round.
    pickTeam("Equipe1", 5);
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("5"));
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("7"));
    QVERIFY(child<QLineEdit>("Score1")->text().isEmpty());
    QCOMPARE(win_->shownMatch(), 6);
    QCOMPARE(child<QLabel>("Label5")->text(), msg(46));

    // Team 11's only row is a place waiting for a table-A loser: no match, never -9.
    exec("UPDATE scores SET Equipe_2 = -9, score_1 = -9, score_2 = -9 WHERE concours = ? AND tableau = 2"
         " AND rencontre = 3", {c_});
    pickTeam("Equipe1", 11);
    QCOMPARE(boxes_->texts, QStringList{msg(49)});
    QVERIFY(child<QLineEdit>("Equipe2")->text().isEmpty());
    boxes_->texts.clear();

    // A bye locks the score boxes; the next look-up unlocks them.
    exec("UPDATE scores SET score_1 = 13, score_2 = 2 WHERE concours = ? AND tableau = 2 AND rencontre = 1", {c_});
    pickTeam("Equipe1", 9);
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), msg(42));
    QVERIFY(child<QLineEdit>("Score1")->isReadOnly());
    auto* e1 = child<QLineEdit>("Equipe1");
    e1->setFocus();
    e1->selectAll();
    QTest::keyClicks(e1, QStringLiteral("3"));
    QTest::keyClick(e1, Qt::Key_Return);
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("4"));
    QVERIFY(!child<QLineEdit>("Score1")->isReadOnly());
    QVERIFY(!child<QLineEdit>("Score2")->isReadOnly());
    // Picked again, then another team picked: unlocked too.
    pickTeam("Equipe1", 9);
    QVERIFY(child<QLineEdit>("Score2")->isReadOnly());
    pickTeam("Equipe1", 1);
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("2"));
    QVERIFY(!child<QLineEdit>("Score1")->isReadOnly());
    QVERIFY(!child<QLineEdit>("Score2")->isReadOnly());
    QVERIFY(boxes_->texts.isEmpty());
}

void TestResultGridWindows::teamPicker()
{
    exec("UPDATE equipes SET nom = 'aaa' WHERE concours = ? AND equipe = 12", {c_});
    exec("UPDATE scores SET score_1 = 9, score_2 = 13, score_reel = 0 WHERE concours = ? AND tableau = 1"
         " AND rencontre = 4", {c_});
    open();

    // The list: one line per team, its first player.
    QTest::mouseClick(child<QLineEdit>("Equipe1"), Qt::LeftButton, Qt::ShiftModifier);
    QWidget* p = findWindow(QStringLiteral("listequipe"));
    QVERIFY(p);
    QCOMPARE(p->windowTitle(), msg(30));
    auto* g = p->findChild<Grid*>(QStringLiteral("Les_équipes"));
    QCOMPARE(g->rows(), 13);
    QCOMPARE(g->textMatrix(3, 1), QStringLiteral("Nom3 P0"));
    QCOMPARE(g->textMatrix(0, 0), msg(17).leftJustified(8, QLatin1Char(' '), true));
    // Right click on the name column: by name, case ignored; its press picks nothing.
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, centreOf(g, 2, 1));
    QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, centreOf(g, 2, 1));
    QCOMPARE(column(g, 0).mid(0, 4), (QStringList{"12", "1", "10", "11"}));
    emit g->cellClicked(1, 0);
    QVERIFY(findWindow(QStringLiteral("listequipe")));
    // On the number column: by number.
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, centreOf(g, 2, 0));
    QCOMPARE(column(g, 0).mid(0, 3), (QStringList{"1", "2", "3"}));
    closeWindow(QStringLiteral("listequipe"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A team playing as team 2 of table A's match: the stored order, table A, focus
    // on Score1; the save writes that match (the pair stands in table B too).
    pickTeam("Equipe1", 2);
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), QStringLiteral("2"));
    QCOMPARE(child<QLabel>("Label5")->text(), msg(46));
    QCOMPARE(win_->focusWidget(), child<QWidget>("Score1"));
    typeScore("Score1", QStringLiteral("4"));
    QVERIFY(boxes_->texts.isEmpty());
    QCOMPARE(scoresOf(c_, Table::A, 1).mid(0, 2), (QVariantList{4, 13}));
    QVERIFY(scoresOf(c_, Table::B, 2).at(0).isNull());

    // A team with nothing left to play: its current-round match with its stored
    // figures, typed or not.
    exec("UPDATE scores SET score_1 = 13, score_2 = 4 WHERE concours = ? AND tableau = 1 AND rencontre = 7", {c_});
    pickTeam("Equipe1", 8);
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("7"));
    QCOMPARE(child<QLineEdit>("Score1")->text(), QStringLiteral("9"));
    QCOMPARE(child<QLineEdit>("Score2")->text(), QStringLiteral("13"));
    // A team found only in table B; the score boxes emptied.
    pickTeam("Equipe2", 10);
    QCOMPARE(child<QLineEdit>("Equipe1")->text(), QStringLiteral("9"));
    QCOMPARE(child<QLabel>("Label5")->text(), msg(47));
    QVERIFY(child<QLineEdit>("Score1")->text().isEmpty());
    QCOMPARE(win_->shownTable(), std::optional(Table::B));

    // A bye of table A (team 9's table-B match played): the bye text, scores locked.
    exec("UPDATE scores SET score_1 = 13, score_2 = 2 WHERE concours = ? AND tableau = 2 AND rencontre = 1", {c_});
    child<QLineEdit>("Equipe1")->setFocus();
    pickTeam("Equipe1", 9);
    QCOMPARE(child<QLineEdit>("Equipe2")->text(), msg(42));
    QCOMPARE(child<QLabel>("Label5")->text(), msg(46));
    QVERIFY(child<QLineEdit>("Score1")->isReadOnly());
    QVERIFY(child<QLineEdit>("Score2")->isReadOnly());

    // No match in either current round: message 49, team boxes emptied.
    pickTeam("Equipe1", 12);
    QCOMPARE(boxes_->texts, QStringList{msg(49)});
    QCOMPARE(boxes_->requests.first().title, msg(1) + QStringLiteral(" - ") + msg(4));
    QVERIFY(child<QLineEdit>("Equipe1")->text().isEmpty());
    QVERIFY(child<QLineEdit>("Equipe2")->text().isEmpty());
    QCOMPARE(child<QLabel>("Label5")->text(), msg(47));
}

QTEST_MAIN(TestResultGridWindows)
#include "tst_resultgridwindows.moc"
