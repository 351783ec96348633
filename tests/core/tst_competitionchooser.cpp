// The competition box of the draw, result-entry, team-registration and
// competition-record windows, driven through the real windows. Competitions
// 234567 and 1234567 both show as "234567": each must open exactly.
#include "core/competitionchooser.h"
#include "core/competitionrecordwindow.h"
#include "core/competitionstate.h"
#include "core/corewindows.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/windowids.h"
#include "draws/drawswindows.h"
#include "platform/database.h"
#include "registration/registrationwindows.h"
#include "registration/teamregistrationwindow.h"
#include "results/resultentrywindow.h"
#include "results/resultswindows.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Both numbers show as "234567" in the box's list, so only the item data can tell them apart.
// kOther is the competition the windows open on by default, distinct from both.
constexpr int kShort = 234567;
constexpr int kLong = 1234567;
constexpr int kOther = 5;

// Gives every competition a date ten days ahead and the place "Lieu N", so the place a window
// shows reveals which competition it has loaded.
void insertCompetition(int number)
{
    exec("INSERT INTO concours (concours, date, lieu, organisateur, type, categorie, abc, zub) "
         "VALUES (?, ?, ?, 'Club', '1 - Doublettes', 'Open', 2, 1)",
         {number, DateToStorage(QDate::currentDate().addDays(10)), QStringLiteral("Lieu %1").arg(number)});
}

enum class Way { TypedEnter, TypedRight, Picked };

// The competition the window works on, and the place it shows for it.
struct Shown {
    int competition = 0;
    QString place;
};

// Reads the competition each window works on from where that window keeps it. The draw window
// reads it from CompetitionState; the others read it from their own accessor. The place is read
// from the field with the given object name. Any window not named draw, result entry or team
// registration is read as the competition record window.
Shown shownBy(QWidget* w)
{
    const QString name = w->objectName();
    if (name == WindowId::Draw)
        return {CompetitionState::instance().competition(), w->findChild<QLabel*>("Lieut")->text()};
    if (name == WindowId::ResultEntry)
        return {static_cast<ResultEntryWindow*>(w)->competition(), w->findChild<QLabel*>("lieut")->text()};
    if (name == WindowId::TeamRegistration)
        return {static_cast<TeamRegistrationWindow*>(w)->shownCompetition(), w->findChild<QLabel*>("Lieuc")->text()};
    return {static_cast<CompetitionRecordWindow*>(w)->loadedCompetition(), w->findChild<QLineEdit*>("Text3")->text()};
}

} // namespace

class TestCompetitionChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterCoreWindows();
        RegisterRegistrationWindows();
        RegisterDrawWindows();
        RegisterResultWindows();
    }
    void cleanup() { CloseAllWindows(); }

    void opensTheChosenCompetition_data();
    void opensTheChosenCompetition();
    void typedTextIsNeverCompleted_data();
    void typedTextIsNeverCompleted();
    void opensOnTheCurrentCompetition_data();
    void opensOnTheCurrentCompetition();

private:
    QWidget* openAmongThree(const QString& window, int current = kOther);
    CompetitionChooser* box(QWidget* w);
    void type(CompetitionChooser* b, const QString& text, Qt::Key key);
    void pick(CompetitionChooser* b, int number);
};

// The window, opened while current is the current competition of the three stored.
QWidget* TestCompetitionChooser::openAmongThree(const QString& window, int current)
{
    // Stores the three competitions in the current TestDatabase, then loads current into
    // CompetitionState before showing the window, so the window opens on it. A window that fails
    // to become active only logs a warning.
    for (int n : {kOther, kShort, kLong})
        insertCompetition(n);
    CompetitionState::instance().load(current);
    QWidget* w = showWindow(window);
    if (!w)
        return nullptr;
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("window not active");
    return w;
}

// The window's competition box under its own object name; nullptr when there is none (or no window).
CompetitionChooser* TestCompetitionChooser::box(QWidget* w)
{
    // Accepts the box only under the object name its window is expected to use: "listconcours" for
    // draw and result entry, "référence" for the others. Otherwise it returns nullptr, and the
    // callers' QVERIFY(b) fails.
    if (!w)
        return nullptr;
    auto* b = w->findChild<CompetitionChooser*>();
    const QString expected = w->objectName() == WindowId::Draw || w->objectName() == WindowId::ResultEntry
                               ? QStringLiteral("listconcours")
                               : QString::fromUtf8("référence");
    return b && b->objectName() == expected ? b : nullptr;
}

// The operator's keys, sent where the focus is.
void TestCompetitionChooser::type(CompetitionChooser* b, const QString& text, Qt::Key key)
{
    // Selecting all first makes the typed digits replace the text already shown. Keys go to the
    // widget that actually holds focus, usually the line edit, and fall back to the box.
    b->setFocus(Qt::MouseFocusReason);
    b->lineEdit()->selectAll();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : b;
    QTest::keyClicks(target, text);
    QTest::keyClick(target, key);
}

// A click on the number's line in the box's list.
void TestCompetitionChooser::pick(CompetitionChooser* b, int number)
{
    // The row is found by the item data of the number, not by its text, since both numbers show
    // the same text. QTRY_VERIFY waits until the click has closed the popup.
    b->setFocus(Qt::MouseFocusReason);
    b->showPopup();
    QAbstractItemView* view = b->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex index = view->model()->index(b->findData(number), 0);
    QVERIFY(index.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_VERIFY(!view->isVisible());
}

// Four windows, two numbers and three ways give 24 rows.
void TestCompetitionChooser::opensTheChosenCompetition_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("number");
    QTest::addColumn<Way>("way");
    const std::pair<const char*, QLatin1StringView> windows[] = {{"draw", WindowId::Draw},
                                                                 {"result entry", WindowId::ResultEntry},
                                                                 {"team registration", WindowId::TeamRegistration},
                                                                 {"competition record", WindowId::CompetitionRecord}};
    const std::pair<const char*, Way> ways[] = {
        {"typed, Enter", Way::TypedEnter}, {"typed, Right", Way::TypedRight}, {"picked", Way::Picked}};
    for (const auto& [label, id] : windows)
        for (int number : {kShort, kLong})
            for (const auto& [how, way] : ways)
                QTest::addRow("%s, %d, %s", label, number, how) << QString(id) << number << way;
}

// Typed or taken from the list, the number opens its own competition, and keeps
// standing for it when Enter is pressed again and when the box is left.
void TestCompetitionChooser::opensTheChosenCompetition()
{
    QFETCH(QString, window);
    QFETCH(int, number);
    QFETCH(Way, way);
    TestDatabase db;
    BoxScript boxes;
    QWidget* w = openAmongThree(window);
    CompetitionChooser* b = box(w);
    QVERIFY(b);
    QCOMPARE(b->count(), 3);
    QCOMPARE(b->itemText(b->findData(kLong)), QStringLiteral("234567"));
    // The window must not already show the number, otherwise opening it would prove nothing. Every
    // row starts on kOther.
    QVERIFY(shownBy(w).competition != number);

    if (way == Way::Picked) {
        pick(b, number);
        QCOMPARE(b->number(), std::optional<int>(number));
        // The draw window opens the number picked; the others wait for Enter.
        if (window == WindowId::Draw)
            QCOMPARE(shownBy(w).competition, number);
        else
            QVERIFY(shownBy(w).competition != number);
        // For every window but the draw, Return is what opens the picked number.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        type(b, QString::number(number), way == Way::TypedEnter ? Qt::Key_Return : Qt::Key_Right);
    }
    const QString place = QStringLiteral("Lieu %1").arg(number);
    QCOMPARE(shownBy(w).competition, number);
    QCOMPARE(shownBy(w).place, place);
    // The text is the padded form that the list shows. For kLong this is the same "234567" kShort
    // shows, so the text alone could not bring back 1234567.
    QCOMPARE(b->currentText(), ZeroPad(number, 6));
    // The competition record window is the only one not checked against the current competition of
    // CompetitionState.
    if (window != WindowId::CompetitionRecord)
        QCOMPARE(CompetitionState::instance().competition(), number);

    // The padded text shown is never read back as the number.
    b->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(shownBy(w).competition, number);
    b->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != b && QApplication::focusWidget() != b->lineEdit());
    QCOMPARE(shownBy(w).competition, number);
    QCOMPARE(shownBy(w).place, place);
    // BoxScript collects the texts of message boxes. None may appear while a known number is
    // opened, re-entered or left.
    QCOMPARE(boxes.texts, QStringList());
}

void TestCompetitionChooser::typedTextIsNeverCompleted_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("messages");
    // Draw and result entry show one box with this message. Team registration shows it joined to
    // msg(82) in a single box. The competition record window shows none.
    const QString unknown = msg(91);
    QTest::newRow("draw") << QString(WindowId::Draw) << QStringList{unknown};
    QTest::newRow("result entry") << QString(WindowId::ResultEntry) << QStringList{unknown};
    QTest::newRow("team registration") << QString(WindowId::TeamRegistration)
                                       << QStringList{unknown + QStringLiteral("\r\n") + msg(82)};
    QTest::newRow("competition record") << QString(WindowId::CompetitionRecord) << QStringList();
}

// "23456" names no competition: it is not completed into 234567.
void TestCompetitionChooser::typedTextIsNeverCompleted()
{
    QFETCH(QString, window);
    QFETCH(QStringList, messages);
    TestDatabase db;
    BoxScript boxes;
    QWidget* w = openAmongThree(window);
    CompetitionChooser* b = box(w);
    QVERIFY(b);
    const int before = shownBy(w).competition;
    type(b, QStringLiteral("23456"), Qt::Key_Return);
    QCOMPARE(boxes.texts, messages);
    QCOMPARE(shownBy(w).competition, before);
    QVERIFY(shownBy(w).place != QStringLiteral("Lieu %1").arg(kShort));
    // Besides the window staying put, CompetitionState must not have loaded 234567, the
    // competition that completing "23456" would reach.
    QVERIFY(!CompetitionState::instance().holds(kShort));
}

// Only the three windows whose opening competition comes from CompetitionState are run; the
// competition record window is left out.
void TestCompetitionChooser::opensOnTheCurrentCompetition_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("draw") << QString(WindowId::Draw);
    QTest::newRow("result entry") << QString(WindowId::ResultEntry);
    QTest::newRow("team registration") << QString(WindowId::TeamRegistration);
}

// A window opened on 1234567 shows "234567" and goes on working on 1234567 when
// Enter is pressed in the box and when the box is left.
void TestCompetitionChooser::opensOnTheCurrentCompetition()
{
    QFETCH(QString, window);
    TestDatabase db;
    BoxScript boxes;
    QWidget* w = openAmongThree(window, kLong);
    CompetitionChooser* b = box(w);
    QVERIFY(b);
    QCOMPARE(b->currentText(), QStringLiteral("234567"));
    // Neither Return in the box nor leaving it with Tab may read the shown "234567" back, which
    // would switch the window to kShort.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        b->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(shownBy(w).competition, kLong);
        QCOMPARE(CompetitionState::instance().competition(), kLong);
    }
    QCOMPARE(shownBy(w).place, QStringLiteral("Lieu %1").arg(kLong));
    QCOMPARE(boxes.texts, QStringList());
}

QTEST_MAIN(TestCompetitionChooser)
#include "tst_competitionchooser.moc"
