// The windows that show one competition follow the operator's choice of another in
// the result entry and the draw window, and the table-B participation list follows
// every saved result and the competition chosen in any window, through the
// program's real windows.
#include "app/programwindows.h"
#include "core/competitionstate.h"
#include "core/mainwindow.h"
#include "core/windowids.h"
#include "draws/participationwindow.h"
#include "honours/honourswindow.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// The teams the participation window lists, in its order.
QList<int> listedTeams(ParticipationWindow* w)
{
    QList<int> teams;
    for (int r = w->lesEquipes_->fixedRows(); r < w->lesEquipes_->rows(); ++r)
        teams << w->lesEquipes_->rowData(r).toInt();
    return teams;
}

// Types into a box of the window found by name, then Enter.
void typeInto(QWidget* window, const char* box, const QString& text)
{
    QWidget* w = window->findChild<QWidget*>(QLatin1String(box));
    QVERIFY2(w, box);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        w = combo->lineEdit();
    TypeInto(w, text);
}

} // namespace

class TestFollowingWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterProgramWindows(); }
    void cleanup() { CloseAllWindows(); }
    void choosingAnotherCompetition_data();
    void choosingAnotherCompetition();
    void participationFollowsSavedResults();
    void participationFollowsTheCompetitionChosen();
};

void TestFollowingWindows::choosingAnotherCompetition_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("result entry") << QString(WindowId::ResultEntry);
    QTest::newRow("draw window") << QString(WindowId::Draw);
}

// The honours list, the participation list, the team picker and the team or club
// chooser opened on competition 1; competition 2 chosen in the window: none of them
// still shows competition 1, and the honours button opens the list of competition 2.
void TestFollowingWindows::choosingAnotherCompetition()
{
    QFETCH(QString, window);
    TestDatabase db;
    BoxScript boxes;
    const int first = DrawnCompetition(4);
    const int second = DrawnCompetition(6);
    CompetitionState::instance().load(first);
    QWidget* w = showWindow(window);
    QVERIFY(w);
    typeInto(w, "listconcours", QString::number(first));
    QCOMPARE(CompetitionState::instance().competition(), first);

    ClickOn(w->findChild<QPushButton*>(QStringLiteral("hit")));
    auto* honours = qobject_cast<HonoursWindow*>(WaitForWindow(WindowId::Honours));
    QVERIFY(honours);
    QCOMPARE(honours->competition(), first);
    QVERIFY(showWindow(WindowId::TableBParticipation));
    QVERIFY(showWindow(WindowId::TeamPicker));
    QVERIFY(showWindow(WindowId::SheetChooser));

    typeInto(w, "listconcours", QString::number(second));
    Settle();
    QCOMPARE(CompetitionState::instance().competition(), second);
    for (QLatin1StringView name : {WindowId::Honours, WindowId::TableBParticipation, WindowId::TeamPicker,
                                   WindowId::SheetChooser})
        QVERIFY2(!findWindow(name), qPrintable(QString(name) + QStringLiteral(" still open")));

    ClickOn(w->findChild<QPushButton*>(QStringLiteral("hit")));
    honours = qobject_cast<HonoursWindow*>(WaitForWindow(WindowId::Honours));
    QVERIFY(honours);
    QCOMPARE(honours->competition(), second);
    QVERIFY(boxes.unexpected.isEmpty());
}

// The participation list stays open beside the result entry: a table-A result sends
// its loser to the list, and its correction puts the other team there in its place,
// while the operator works in the result entry only.
void TestFollowingWindows::participationFollowsSavedResults()
{
    TestDatabase db;
    BoxScript boxes;
    const int c = DrawnCompetition(4);
    CompetitionState::instance().load(c);
    QWidget* entry = showWindow(WindowId::ResultEntry);
    QVERIFY(entry);
    ClickOn(entry->findChild<QPushButton*>(QStringLiteral("voirb")));
    auto* list = qobject_cast<ParticipationWindow*>(WaitForWindow(WindowId::TableBParticipation));
    QVERIFY(list);
    QCOMPARE(listedTeams(list), QList<int>{});

    typeInto(entry, "Equipe1", QStringLiteral("1"));
    typeInto(entry, "Score2", QStringLiteral("5"));   // 1 beats 2
    QCOMPARE(ScalarInt("SELECT score_1 FROM scores WHERE concours = ? AND rencontre = 1", {c}), 13);
    QCOMPARE(listedTeams(list), QList<int>{2});

    boxes.answer(Answer::Yes);   // the stored result is replaced
    typeInto(entry, "Equipe1", QStringLiteral("1"));
    typeInto(entry, "Score1", QStringLiteral("5"));   // 2 beats 1
    QCOMPARE(ScalarInt("SELECT score_2 FROM scores WHERE concours = ? AND rencontre = 1", {c}), 13);
    QCOMPARE(listedTeams(list), QList<int>{1});
    QVERIFY(findWindow(WindowId::TableBParticipation));
    QVERIFY(boxes.unexpected.isEmpty());
}

// The list opened from the draw window on one competition, another chosen in the team
// registration: the list shows the other one at once, and a click on a line
// switches the team seen there, nothing else in the file.
void TestFollowingWindows::participationFollowsTheCompetitionChosen()
{
    TestDatabase db;
    BoxScript boxes;
    const int first = InsertCompetition(2);
    InsertTeams(first, 16, 3);
    // Team 8 left out, 13 to 16 taking part.
    exec("UPDATE evolution SET complement = 0 WHERE concours = ? AND equipe < 13", {first});
    exec("UPDATE evolution SET complement = -1 WHERE concours = ? AND equipe = 8", {first});
    InsertCompetition(2);
    const int other = InsertCompetition(2);
    InsertTeams(other, 16, 3);
    // Teams 14 to 16 left out, the others in table A only.
    exec("UPDATE evolution SET complement = 0 WHERE concours = ? AND equipe < 14", {other});
    exec("UPDATE evolution SET complement = -1 WHERE concours = ? AND equipe >= 14", {other});
    auto file = [] {
        return scalar("SELECT group_concat(concours || ':' || equipe || '=' || complement, ' ')"
                      " FROM (SELECT * FROM evolution ORDER BY concours, equipe)").toString();
    };
    const QString before = file();

    std::unique_ptr<MainWindow> main(MainWindow::start());
    QVERIFY(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    ClickOn(FindControl<QWidget>(main.get(), QStringLiteral("f_tirages")));
    QWidget* draws = WaitForWindow(WindowId::Draw);
    QVERIFY(draws);
    typeInto(draws, "listconcours", QString::number(first));
    ClickOn(FindControl<QPushButton>(draws, QStringLiteral("voirb")));
    auto* list = qobject_cast<ParticipationWindow*>(WaitForWindow(WindowId::TableBParticipation));
    QVERIFY(list);
    QCOMPARE(listedTeams(list), (QList<int>{8, 13, 14, 15, 16}));

    ClickOn(FindControl<QWidget>(main.get(), QStringLiteral("f_equipes")));
    QWidget* teams = WaitForWindow(WindowId::TeamRegistration);
    QVERIFY(teams);
    QLineEdit* reference = FindControl<QLineEdit>(teams, QStringLiteral("référence"));
    QVERIFY(reference);
    TypeInto(reference, QString::number(other));
    QCOMPARE(CompetitionState::instance().competition(), other);
    QVERIFY(findWindow(WindowId::TableBParticipation) == list);
    // Shown while the operator still works in the team registration.
    QCOMPARE(listedTeams(list), (QList<int>{14, 15, 16}));
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(list->lesEquipes_->cellBackColor(r, 0), QColor(255, 0, 0));

    // Line 1 is the other's 14, left out: the click puts it in, and only it.
    ClickCell(list->lesEquipes_, 1, 1);
    QString expected = before;
    expected.replace(QStringLiteral("%1:14=-1").arg(other), QStringLiteral("%1:14=1").arg(other));
    QCOMPARE(file(), expected);
    QCOMPARE(list->lesEquipes_->cellBackColor(1, 0), QColor(0, 255, 0));
    QVERIFY(boxes.unexpected.isEmpty());
}

QTEST_MAIN(TestFollowingWindows)
#include "tst_followingwindows.moc"
