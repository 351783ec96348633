/*
 * Drives the clock window FrmHorloge through its buttons while its wall time, elapsed-millisecond
 * counter and beep come from globals the tests set by hand. Each timer tick therefore sees only
 * what the test chose. BoxScript supplies the answers to the alarm and maximum prompts and records
 * every request. init installs the three hooks before each test, and cleanup closes the window and
 * empties them. Helpers read labels, progress bars and reel images by object name, and waits poll
 * until a tick has shown a value instead of counting ticks.
 */
#include "clock/alarm.h"
#include "clock/clocksource.h"
#include "clock/clockwindow.h"
#include "clock/clockwindows.h"
#include "clock/tokendraw.h"
#include "platform/random.h"
#include "platform/windows.h"
#include "tests/support/testsupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// The time the window sees; tests move it by hand.
QDateTime gNow;
// Elapsed milliseconds the stopwatch reads. Tests add to it instead of waiting, and the next tick
// counts the jump.
qint64 gElapsed = 0;
// Counts calls of the beep hook; a rise means the alarm rang on some tick.
int gBeeps = 0;

const QDate kDay(2026, 12, 16);
QDateTime at(int h, int m, int s, int dayOffset = 0) { return QDateTime(kDay.addDays(dayOffset), QTime(h, m, s)); }

// showWindow creates the window by its registered name; qobject_cast gives null if that name
// yields another class.
FrmHorloge* openClock()
{
    return qobject_cast<FrmHorloge*>(showWindow(QStringLiteral("FrmHorloge")));
}

// Finds a child by object name and warns with that name when none matches, so a renamed widget is
// named in the test log.
template <class T> T* child(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qWarning("no child %s", qPrintable(name));
    return c;
}

// Label2(0) to Label2(2) hold the alarm target's hour, minutes and seconds texts.
QStringList targetFields(QWidget* w)
{
    QStringList s;
    for (int i = 0; i < 3; ++i)
        s << child<QLabel>(w, QStringLiteral("Label2(%1)").arg(i))->text();
    return s;
}

// Sets the time and waits until the digital clock shows it (one tick later the
// alarm is tested against it).
bool showTime(QWidget* w, const QDateTime& t)
{
    gNow = t;
    auto* label = child<QLabel>(w, QStringLiteral("Label1"));
    return QTest::qWaitFor([&] { return label->text() == ClockText(t.time()); }, 2000);
}

// Joins the hours, minutes, seconds and hundredths labels, each keeping its own format: zero shows
// 00 and other counts are unpadded, so one minute and one hundredth read 00:1:00:1.
QString stopwatchText(QWidget* w)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(child<QLabel>(w, "heures")->text(), child<QLabel>(w, "minutes")->text(),
             child<QLabel>(w, "secondes")->text(), child<QLabel>(w, "Mseconde")->text());
}
QList<int> barValues(QWidget* w)
{
    return {child<QProgressBar>(w, "Heure")->value(), child<QProgressBar>(w, "min")->value(),
            child<QProgressBar>(w, "sec")->value(), child<QProgressBar>(w, "msec")->value()};
}

// Reel c's five images are IMG(5c) to IMG(5c + 4), top to bottom. IMG(5c + 2) is the centre row,
// read from its digit property.
QList<int> centreRow(QWidget* w)
{
    QList<int> r;
    for (int c = 0; c < 3; ++c)
        r << child<QLabel>(w, QStringLiteral("IMG(%1)").arg(5 * c + 2))->property("digit").toInt();
    return r;
}
}

class TestClockWindow : public QObject {
    Q_OBJECT
private slots:
    // Registration lets showWindow build FrmHorloge by name in every test.
    void initTestCase() { RegisterClockWindows(); }
    void init();
    void cleanup();

    void windowLoadsWithItsToolsAtRest();
    void alarmRingsOnceItsSecondIsShown_data();
    void alarmRingsOnceItsSecondIsShown();
    void ringingFlashesStaysOnTopUntilCancelled();
    void stopwatchButtons();
    void tokenDraw_data();
    void tokenDraw();
};

// Each test starts at 10:20:30 with the counter at 100000 and no beeps. The hooks read the
// globals, so ticks see only the times the test sets.
void TestClockWindow::init()
{
    gNow = at(10, 20, 30);
    gElapsed = 100000;
    gBeeps = 0;
    setClockNowSource([] { return gNow; });
    setClockElapsedSource([] { return gElapsed; });
    setClockBeep([] { ++gBeeps; });
}

// The window is closed and the event loop is run once before the hooks go back to empty sources.
void TestClockWindow::cleanup()
{
    closeWindow(QStringLiteral("FrmHorloge"));
    QTest::qWait(1);
    setClockNowSource({});
    setClockElapsedSource({});
    setClockBeep({});
}

// At load the window has no maximize or minimize button and is not on top. The face is 200 by 200,
// reset is disabled, the stopwatch reads zero, each reel's centre is 0 and reel 1's top image
// shows 8. Two successive ticks check that the caption follows each shown second, and no message
// box appears.
void TestClockWindow::windowLoadsWithItsToolsAtRest()
{
    TestDatabase db;
    BoxScript boxes;
    QPointer<FrmHorloge> w = openClock();
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("FrmHorloge"));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(child<QWidget>(w, "Picture1")->size(), QSize(200, 200));
    QVERIFY(!child<QPushButton>(w, "effacer")->isEnabled());
    QCOMPARE(stopwatchText(w), QStringLiteral("00:00:00:00"));
    QCOMPARE(centreRow(w), (QList<int>{0, 0, 0}));
    QCOMPARE(child<QLabel>(w, "IMG(0)")->property("digit").toInt(), 8);   // reel 1, position 9
    QVERIFY(w->alarmText().isEmpty());

    // Each tick shows the time in the digital clock and the caption.
    QVERIFY(showTime(w, at(9, 5, 7)));
    QTRY_COMPARE(w->windowTitle(), QStringLiteral("HOROLOGE 09:05:07"));
    QVERIFY(showTime(w, at(9, 5, 8)));
    QTRY_COMPARE(w->windowTitle(), QStringLiteral("HOROLOGE 09:05:08"));
    QVERIFY(boxes.texts.isEmpty());
}

// Zero and negative answers give a target no later than the set time, so the first shown second
// rings and no time stays quiet. For example, −3 sets 10:17:30 yet rings at 10:20:30. In the
// past-midnight row, 23:55:01 and 00:04:59 of the next day must stay quiet.
void TestClockWindow::alarmRingsOnceItsSecondIsShown_data()
{
    QTest::addColumn<QDateTime>("setAt");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QList<QDateTime>>("quiet");   // shown times at which it must not ring
    QTest::addColumn<QDateTime>("ringAt");
    QTest::newRow("five minutes") << at(10, 20, 30) << "5" << QStringList{"10", ": 25", ": 30"}
                                  << QList<QDateTime>{at(10, 25, 29)} << at(10, 25, 30);
    QTest::newRow("zero minutes") << at(10, 20, 30) << "0" << QStringList{"10", ": 20", ": 30"}
                                  << QList<QDateTime>{} << at(10, 20, 30);
    QTest::newRow("negative") << at(10, 20, 30) << "-3" << QStringList{"10", ": 17", ": 30"}
                              << QList<QDateTime>{} << at(10, 20, 30);
    QTest::newRow("past midnight") << at(23, 55, 0) << "10" << QStringList{"00", ": 05", ": 00"}
                                   << QList<QDateTime>{at(23, 55, 1), at(0, 4, 59, 1)} << at(0, 5, 0, 1);
}

void TestClockWindow::alarmRingsOnceItsSecondIsShown()
{
    QFETCH(QDateTime, setAt);
    QFETCH(QString, answer);
    QFETCH(QStringList, fields);
    QFETCH(QList<QDateTime>, quiet);
    QFETCH(QDateTime, ringAt);
    TestDatabase db;
    BoxScript boxes;
    boxes.answer(Answer::Ok, answer);
    QPointer<FrmHorloge> w = openClock();
    QVERIFY(showTime(w, setAt));
    QTest::mouseClick(child<QToolButton>(w, "Command1"), Qt::LeftButton);
    QCOMPARE(boxes.requests.size(), 1);
    QCOMPARE(boxes.requests[0].text, QStringLiteral("Alarme dans combien de minutes?"));
    QCOMPARE(boxes.requests[0].title, QStringLiteral("Alarme"));
    QCOMPARE(targetFields(w), fields);
    // alarmText joins the fields with their ': ' prefixes cut, so 10, ': 25' and ': 30' give
    // 10:25:30.
    QCOMPARE(w->alarmText(), QString(fields[0] + u':' + fields[1].mid(2) + u':' + fields[2].mid(2)));
    for (const QDateTime& t : quiet) {
        QVERIFY(showTime(w, t));
        QTest::qWait(250);   // two ticks against that time
        QCOMPARE(gBeeps, 0);
    }
    QVERIFY(showTime(w, ringAt));
    QTRY_VERIFY_WITH_TIMEOUT(gBeeps > 0, 1000);
    QVERIFY(boxes.unexpected.isEmpty());
}

// Three answers are scripted: 1 sets the alarm a minute on, deux is unreadable text, and Cancel
// ends the last prompt. The press that stops the ringing must not use any of them.
void TestClockWindow::ringingFlashesStaysOnTopUntilCancelled()
{
    TestDatabase db;
    BoxScript boxes;
    boxes.answer(Answer::Ok, "1").answer(Answer::Ok, "deux").answer(Answer::Cancel);
    QPointer<FrmHorloge> w = openClock();
    auto* alarm = child<QToolButton>(w, "Command1");
    auto* label = child<QLabel>(w, "Label1");
    const QColor face = label->palette().color(QPalette::Window);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));

    QVERIFY(showTime(w, at(10, 20, 30)));
    QTest::mouseClick(alarm, Qt::LeftButton);
    QCOMPARE(w->alarmText(), QStringLiteral("10:21:30"));
    QVERIFY(showTime(w, at(10, 21, 30)));
    // It keeps ringing at every tick, swapping the colours each time.
    QTRY_VERIFY_WITH_TIMEOUT(gBeeps >= 3, 2000);
    // Each ringing tick beeps and swaps colours, and the first flash gives a white background with
    // red text. An odd beep count therefore means a white background.
    const bool odd = gBeeps % 2 == 1;
    QCOMPARE(label->palette().color(QPalette::Window), odd ? QColor(Qt::white) : QColor(Qt::red));
    QCOMPARE(label->palette().color(QPalette::WindowText), odd ? QColor(Qt::red) : QColor(Qt::white));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(w->isVisible());

    // The button cancels it at once, without asking.
    QTest::mouseClick(alarm, Qt::LeftButton);
    QCOMPARE(boxes.requests.size(), 1);
    QVERIFY(w->alarmText().isEmpty());
    QCOMPARE(targetFields(w), (QStringList{"", "", ""}));
    QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(w->isVisible());
    QCOMPARE(label->palette().color(QPalette::Window), face);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    // No beep during the next 250 ms shows the cancel also stopped later ticks from ringing.
    const int beeps = gBeeps;
    QTest::qWait(250);
    QCOMPARE(gBeeps, beeps);

    // A second press asks again: a text sets nothing and shows dashes...
    QTest::mouseClick(alarm, Qt::LeftButton);
    QCOMPARE(boxes.requests.size(), 2);
    QCOMPARE(targetFields(w), (QStringList{"--", ": --", ": --"}));
    QVERIFY(w->alarmText().isEmpty());
    QTest::qWait(250);
    QCOMPARE(gBeeps, beeps);
    // ... and Cancel clears them.
    QTest::mouseClick(alarm, Qt::LeftButton);
    QCOMPARE(boxes.requests.size(), 3);
    QCOMPARE(targetFields(w), (QStringList{"", "", ""}));
    QVERIFY(w->alarmText().isEmpty());
    QVERIFY(boxes.unexpected.isEmpty());
}

// Time advances only through gElapsed, whose milliseconds count as hundredths. 59990 is 5999,
// shown 00:00:59:99, and 10 more show 60 seconds for one step, which the bars give as 60 and 0.
// The next 10 carry into one minute and add a hundredth.
void TestClockWindow::stopwatchButtons()
{
    TestDatabase db;
    BoxScript boxes;
    QPointer<FrmHorloge> w = openClock();
    auto* start = child<QPushButton>(w, "start");
    auto* stop = child<QPushButton>(w, "stop");
    auto* reset = child<QPushButton>(w, "effacer");
    auto waitFor = [&](const QString& text) {
        return QTest::qWaitFor([&] { return stopwatchText(w) == text; }, 1000);
    };

    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(!reset->isEnabled());
    gElapsed += 59990;
    QVERIFY2(waitFor("00:00:59:99"), qPrintable(stopwatchText(w)));
    QCOMPARE(barValues(w), (QList<int>{0, 0, 59, 99}));
    gElapsed += 10;
    QVERIFY2(waitFor("00:00:60:00"), qPrintable(stopwatchText(w)));
    QCOMPARE(barValues(w), (QList<int>{0, 0, 60, 0}));
    gElapsed += 10;
    QVERIFY2(waitFor("00:1:00:1"), qPrintable(stopwatchText(w)));

    // Start while running changes nothing: the count keeps its time base.
    gElapsed += 5;
    QTest::mouseClick(start, Qt::LeftButton);
    gElapsed += 5;
    QVERIFY2(waitFor("00:1:00:2"), qPrintable(stopwatchText(w)));
    QVERIFY(!reset->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);   // disabled while running
    QCOMPARE(stopwatchText(w), QStringLiteral("00:1:00:2"));

    // Stopped, it does not move; started again, it goes on from the shown values.
    gElapsed += 35;
    // Stop reads the counter as it is pressed: 35 more ms make 60055, shown as 5 at once. The 5000
    // ms while stopped are not counted, and the restart adds only the next 20 ms, reaching 7.
    QTest::mouseClick(stop, Qt::LeftButton);
    QCOMPARE(stopwatchText(w), QStringLiteral("00:1:00:5"));
    QVERIFY(reset->isEnabled());
    gElapsed += 5000;
    QTest::qWait(100);
    QCOMPARE(stopwatchText(w), QStringLiteral("00:1:00:5"));
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(!reset->isEnabled());
    gElapsed += 20;
    QVERIFY2(waitFor("00:1:00:7"), qPrintable(stopwatchText(w)));
    QTest::mouseClick(stop, Qt::LeftButton);
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(stopwatchText(w), QStringLiteral("00:00:00:00"));
    QCOMPARE(barValues(w), (QList<int>{0, 0, 0, 0}));

    // Closing the window while it runs ends the count with the window.
    QTest::mouseClick(start, Qt::LeftButton);
    gElapsed += 100;
    QVERIFY(waitFor("00:00:00:10"));
    closeWindow(QStringLiteral("FrmHorloge"));
    QTRY_VERIFY(!w);
    gElapsed += 100;
    QTest::qWait(50);
    QVERIFY(boxes.texts.isEmpty());
}

// A maximum of 2, leaving only token 1, comes from skipping RAZ or from an empty, zero, text,
// negative or 1 answer. 1500 is capped to 1000 and brings an extra box, answered with Ok.
void TestClockWindow::tokenDraw_data()
{
    QTest::addColumn<bool>("useRaz");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("usedMax");
    QTest::addColumn<bool>("cappedMessage");
    QTest::newRow("no RAZ") << false << "" << 2 << false;
    QTest::newRow("empty answer") << true << "" << 2 << false;
    QTest::newRow("zero") << true << "0" << 2 << false;
    QTest::newRow("text") << true << "beaucoup" << 2 << false;
    QTest::newRow("negative") << true << "-4" << 2 << false;
    QTest::newRow("one") << true << "1" << 2 << false;
    QTest::newRow("ten") << true << "10" << 10 << false;
    QTest::newRow("thousand") << true << "1000" << 1000 << false;
    QTest::newRow("above the reels") << true << "1500" << 1000 << true;
}

void TestClockWindow::tokenDraw()
{
    QFETCH(bool, useRaz);
    QFETCH(QString, answer);
    QFETCH(int, usedMax);
    QFETCH(bool, cappedMessage);
    TestDatabase db;
    BoxScript boxes;
    boxes.answer(Answer::Ok, answer);
    if (cappedMessage)
        boxes.answer(Answer::Ok);
    QPointer<FrmHorloge> w = openClock();
    auto* raz = child<QPushButton>(w, "RAZ");
    auto* launch = child<QPushButton>(w, "lancer");
    // Timer14 paces the reel stops and Timer11 to Timer13 turn the reels. Their intervals are
    // checked against the launch's stop and reel ranges.
    QTimer* stepTimer = w->findChild<QTimer*>("Timer14");
    QList<QTimer*> reelTimers = {w->findChild<QTimer*>("Timer11"), w->findChild<QTimer*>("Timer12"),
                                 w->findChild<QTimer*>("Timer13")};
    QVERIFY(stepTimer && reelTimers[0] && reelTimers[1] && reelTimers[2]);

    if (useRaz) {
        QTest::mouseClick(raz, Qt::LeftButton);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("entrez la valeur max"));
        QCOMPARE(boxes.requests[0].title, QStringLiteral("Tirage d'un jeton"));
        QCOMPARE(boxes.requests.size(), cappedMessage ? 2 : 1);
        // Reels 0 to 9, 0 to 9, 0, 1: rows show 8, 9, 0, 1, 2.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 5; ++r)
                QCOMPARE(child<QLabel>(w, QStringLiteral("IMG(%1)").arg(5 * c + r))->property("digit").toInt(),
                         (QList<int>{8, 9, 0, 1, 2})[r]);
    }
    const int boxCount = int(boxes.requests.size());

    // The seed fixes the token and intervals this launch draws.
    seedRandom(4242);
    QTest::mouseClick(launch, Qt::LeftButton);
    const int token = w->drawnToken();
    QCOMPARE(w->tokenMax(), usedMax);
    QVERIFY2(token >= 1 && token <= usedMax - 1, qPrintable(QString::number(token)));
    if (usedMax == 2)
        QCOMPARE(token, 1);
    const std::array<int, 3> digits = TokenDigits(token);
    QVERIFY(stepTimer->interval() >= 500 && stepTimer->interval() <= 1500);
    for (QTimer* t : reelTimers) {
        QVERIFY(t->isActive());
        QVERIFY(t->interval() >= 20 && t->interval() <= 50);
    }

    // Quicker stops for the test; the order stays: reel 1, then 2, then 3.
    stepTimer->setInterval(120);
    // Reel 1 stops first with the hundreds digit in its centre while reels 2 and 3 still turn.
    QVERIFY(QTest::qWaitFor([&] { return !reelTimers[0]->isActive(); }, 1000));
    QVERIFY(reelTimers[1]->isActive() && reelTimers[2]->isActive());
    QCOMPARE(w->reels().centre(1), digits[0]);

    // A launch or a RAZ during the draw is not taken.
    QTest::mouseClick(launch, Qt::LeftButton);
    QTest::mouseClick(raz, Qt::LeftButton);
    // An accepted launch would have replaced the 120 ms step with a drawn 500 to 1500, and RAZ
    // would have added a prompt; neither happens.
    QCOMPARE(w->drawnToken(), token);
    QCOMPARE(stepTimer->interval(), 120);
    QCOMPARE(int(boxes.requests.size()), boxCount);

    QVERIFY(QTest::qWaitFor([&] { return !reelTimers[1]->isActive(); }, 1000));
    QVERIFY(reelTimers[2]->isActive());
    QCOMPARE(w->reels().centre(2), digits[1]);
    QSet<int> turning;   // the top row of reel 3 while it turns alone
    QVERIFY(QTest::qWaitFor(
        [&] {
            turning.insert(child<QLabel>(w, "IMG(10)")->property("digit").toInt());
            return !reelTimers[2]->isActive() && !stepTimer->isActive();
        },
        1000));
    // More than one digit on reel 3's top row shows it kept turning after the others stopped.
    QVERIFY(turning.size() > 1);
    QCOMPARE(centreRow(w), (QList<int>{digits[0], digits[1], digits[2]}));
    QCOMPARE(w->reels().centre(3), digits[2]);

    // Idle again: a new launch draws anew.
    QTest::mouseClick(launch, Qt::LeftButton);
    // A new launch restarts the step timer with a freshly drawn interval of at least 500.
    QVERIFY(stepTimer->isActive());
    QVERIFY(stepTimer->interval() >= 500);
    QVERIFY(boxes.unexpected.isEmpty());
}

QTEST_MAIN(TestClockWindow)
#include "tst_clockwindow.moc"
