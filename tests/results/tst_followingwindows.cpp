// The windows that show one competition follow the operator's choice of another in
// the result entry and the draw window, and the table-B participation list follows
// every saved result, through the program's real windows.
#include "app/programwindows.h"
#include "core/competitionstate.h"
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

QTEST_MAIN(TestFollowingWindows)
#include "tst_followingwindows.moc"
