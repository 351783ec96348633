// Every window of the program opened in turn, as the operator opens them, on a
// laptop screen of 1366 x 768: none covers a button of the main window's toolbar,
// and each stands inside the screen's usable area.
#include "app/programwindows.h"
#include "core/competitionstate.h"
#include "core/mainwindow.h"
#include "core/navigation.h"
#include "core/windowids.h"
#include "core/windowplacement.h"
#include "honours/honourswindow.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "tests/support/laptopscreen.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// What is wrong with the windows now on the screen, one line per fault.
QStringList placementFaults(QWidget* main)
{
    // Every fault is gathered as text so that one QVERIFY2 can report them all at once; an empty
    // list means the placement holds.
    QStringList out;
    // The usable area of the main window's screen; the frame of every named window must lie inside
    // it.
    const QRect area = main->screen()->availableGeometry();
    // Only the toolbar buttons visible within the main window are checked.
    QList<QToolButton*> buttons;
    for (QToolButton* b : main->findChildren<QToolButton*>())
        if (b->isVisibleTo(main))
            buttons << b;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Hidden windows and windows with no object name are skipped, which is why
        // helperKeepsOffTheToolbar names its own window.
        if (!w->isVisible() || w->objectName().isEmpty())
            continue;
        // frameGeometry includes the title bar and borders, so a frame that sticks out is reported
        // even when the client area fits.
        const QRect f = w->frameGeometry();
        if (!area.contains(f))
            out << QStringLiteral("%1 (%2,%3 %4x%5) outside the screen's usable area")
                       .arg(w->objectName()).arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
        // The main window is checked against the area but not against its own buttons.
        if (w == main)
            continue;
        // A window covers a button only when its frame contains the button's centre in global
        // coordinates; an overlap that misses the centre is not reported.
        for (QToolButton* b : buttons)
            if (f.contains(b->mapToGlobal(b->rect().center())))
                out << QStringLiteral("%1 covers the toolbar button %2").arg(w->objectName(), b->objectName());
    }
    // A hit test at each centre finds whatever is really on top, including a window skipped above
    // for having no name.
    for (QToolButton* b : buttons) {
        QWidget* hit = QApplication::widgetAt(b->mapToGlobal(b->rect().center()));
        // A null hit or a hit in another window both count; the message gives that window's name
        // or "nothing".
        if (!hit || hit->window() != main)
            out << QStringLiteral("the centre of %1 hits %2").arg(b->objectName(),
                                                                 hit ? hit->window()->objectName() : QStringLiteral("nothing"));
    }
    return out;
}

// Finds the top-level window with findWindow, then its child by object name; returns null when
// either is missing.
template <class T = QWidget> T* control(const QString& window, const char* name)
{
    QWidget* w = findWindow(window);
    return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
}

} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test function; cleanup closes every window after each one.
    void initTestCase() { RegisterProgramWindows(); }
    void cleanup() { CloseAllWindows(); }
    void everyWindowInTurn();
    void helperKeepsOffTheToolbar_data();
    void helperKeepsOffTheToolbar();
    void chooserClosesWithEscape();
};

void TestWindowPlacement::everyWindowInTurn()
{
    TestDatabase db;
    BoxScript boxes;
    // The placement checks only mean something at this screen size, so any other size fails at
    // once.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    // Eight drawn teams, a match on table A, and the competition made current give the draw,
    // result and honours windows rows to show.
    const int c = DrawnCompetition(8);
    AddMatch(c, Table::A, 1, 5, 9, 10);
    CompetitionState::instance().load(c);
    std::unique_ptr<MainWindow> main(MainWindow::start());
    QVERIFY(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));

    // Steps run in this order because later ones use windows that earlier ones opened: for
    // example, "competition list" clicks Command1 on the record opened just before.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"competition record", [] { ShowCompetitionRecord(); }},
        {"competition list", [] { ClickOn(control(WindowId::CompetitionRecord, "Command1")); }},
        {"team registration and clubs", [] { ShowTeamRegistration(); }},
        {"team list", [] { showWindow(WindowId::TeamList); }},
        {"player registration", [] { OpenPlayerPreRegistration(); }},
        {"player list", [] { showWindow(WindowId::PlayerList); }},
        {"draw window", [] { ShowDrawWindow(); }},
        {"draw print box", [] { ClickOn(control(WindowId::Draw, "imprimer")); }},
        {"participation from the draws", [] { ClickOn(control(WindowId::Draw, "voirb")); }},
        {"honours from the draws", [] { ClickOn(control(WindowId::Draw, "hit")); }},
        {"result entry", [] { ShowResultEntry(); }},
        {"honours", [] { ClickOn(control(WindowId::ResultEntry, "hit")); }},
        {"team or club chooser",
         [] {
             // Ctrl-clicks column 1 of table A's honours grid, row after row from row 1, and stops
             // at the first row that opens the chooser or when the rows run out.
             auto* h = qobject_cast<HonoursWindow*>(findWindow(WindowId::Honours));
             QVERIFY(h);
             for (int r = 1; r < h->grid(Table::A)->rows() && !findWindow(WindowId::SheetChooser); ++r)
                 ClickCell(h->grid(Table::A), r, 1, Qt::ControlModifier);
             // If no row opened the chooser, the step fails here.
             QVERIFY(WaitForWindow(WindowId::SheetChooser));
         }},
        {"missing results", [] { ClickOn(control(WindowId::ResultEntry, "manquants")); }},
        {"recorded results", [] { ClickOn(control(WindowId::ResultEntry, "VALIDATION")); }},
        {"participation from the result entry", [] { ClickOn(control(WindowId::ResultEntry, "voirb")); }},
        {"team picker",
         [] {
             // A Shift+left click on the Equipe1 box of result entry is the step that opens the
             // team picker.
             QWidget* box = control(WindowId::ResultEntry, "Equipe1");
             QVERIFY(box);
             ClickOn(box, Qt::LeftButton, Qt::ShiftModifier);
             QVERIFY(WaitForWindow(WindowId::TeamPicker));
         }},
        {"about box", [] { ShowAboutBox(); }},
        {"clock", [] { ToggleClockWindow(); }},
    };
    QStringList opened;
    for (const auto& [name, step] : steps) {
        // A failed QVERIFY inside a step returns only from its lambda, so the loop checks
        // currentTestFailed and stops with the step's name.
        step();
        if (QTest::currentTestFailed())
            QFAIL(name);
        Settle();
        // The check covers every window still open, so windows from earlier steps are checked
        // again beneath each new one.
        const QStringList faults = placementFaults(main.get());
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), faults.join("; "))));
        // Names are gathered after every step, so a window that a later step closes still counts
        // as opened.
        for (const QString& w : loadedWindows())
            if (!opened.contains(w))
                opened << w;
    }
    // Every window the steps name did open.
    for (QLatin1StringView w : {WindowId::CompetitionRecord, WindowId::CompetitionList, WindowId::TeamRegistration,
                                WindowId::ClubList, WindowId::TeamList, WindowId::PlayerRegistration,
                                WindowId::PlayerList, WindowId::Draw, WindowId::DrawPrintBox, WindowId::TableBParticipation,
                                WindowId::Honours, WindowId::ResultEntry, WindowId::SheetChooser,
                                WindowId::MissingResults, WindowId::RecordedResults, WindowId::TeamPicker,
                                WindowId::About, WindowId::Clock})
        QVERIFY2(opened.contains(QString(w)), qPrintable(QString(w)));
    // Every window except the main one is closed first, and the main window is destroyed before
    // the database goes.
    CloseAllWindows(WindowId::Main);
    main.reset();
}

void TestWindowPlacement::helperKeepsOffTheToolbar_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("size");
    // The first three rows ask for places over the toolbar, past the right edge and past the
    // bottom; the last asks for a place that already fits.
    QTest::newRow("over the menus") << QPoint(0, 0) << QSize(400, 300);
    QTest::newRow("past the right edge") << QPoint(1200, 200) << QSize(400, 300);
    QTest::newRow("past the bottom") << QPoint(100, 600) << QSize(400, 300);
    QTest::newRow("where it may stand") << QPoint(500, 300) << QSize(400, 300);
}

// A window asked to stand anywhere ends below the toolbar and inside the usable
// area, as near its wanted place as that allows.
void TestWindowPlacement::helperKeepsOffTheToolbar()
{
    QFETCH(QPoint, wanted);
    QFETCH(QSize, size);
    TestDatabase db;
    std::unique_ptr<MainWindow> main(MainWindow::start());
    QVERIFY(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    const QRect area = main->screen()->availableGeometry();
    QWidget w;
    // Without a name, placementFaults would skip this window.
    w.setObjectName(QStringLiteral("essai"));
    w.resize(size);
    // The place is set before show, and the frame is read once the window is exposed.
    PlaceWindow(&w, wanted);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect f = w.frameGeometry();
    QVERIFY(area.contains(f));
    QVERIFY(f.top() >= BelowMainToolbar());
    // This ensures the limit lies below the main window's top edge.
    QVERIFY(BelowMainToolbar() > main->geometry().top());
    // Left where it was wanted, unless the screen's right edge pushed it back.
    QCOMPARE(f.left(), std::min(wanted.x(), area.right() + 1 - f.width()));
    // The top is pinned only when the wanted top already fits between the toolbar and the bottom.
    // "past the bottom" asks for 600 + 300 > 768, so only the bounds above apply.
    if (wanted.y() >= BelowMainToolbar() && wanted.y() + f.height() <= area.bottom() + 1)
        QCOMPARE(f.top(), wanted.y());
    const QStringList faults = placementFaults(main.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

void TestWindowPlacement::chooserClosesWithEscape()
{
    TestDatabase db;
    DrawnCompetition(4);
    QWidget* chooser = showWindow(WindowId::SheetChooser);
    QVERIFY(chooser);
    // The chooser is made active and waited for, so the key reaches a window that has the focus.
    QApplication::setActiveWindow(chooser);
    QVERIFY(QTest::qWaitForWindowActive(chooser));
    // Escape goes to the focused child when there is one, otherwise to the chooser itself.
    QWidget* focused = chooser->focusWidget() ? chooser->focusWidget() : chooser;
    QTest::keyClick(focused, Qt::Key_Escape);
    Settle();
    QVERIFY(!findWindow(WindowId::SheetChooser));
}

// The tests run on an offscreen screen of a usual laptop's size.
LAPTOP_SCREEN_TEST_MAIN(TestWindowPlacement)

#include "tst_windowplacement.moc"
