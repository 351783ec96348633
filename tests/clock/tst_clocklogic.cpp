/*
 * Checks the clock tools' logic without any window: the digital text and caption, the analog hand
 * ends, the stopwatch's hundredth-by-hundredth carries and its tracking of a millisecond counter,
 * the alarm answer parser and reach test, the flash colour cycle, and the token draw. The token
 * draw covers maximum parsing, the random launch, the digit split and reel positions. Random draws
 * go through seedRandom, so ranges, coverage and replay are checked on fixed seeds. Each slot
 * builds its own objects and shares only the random generator.
 */
#include "clock/alarm.h"
#include "clock/analogclock.h"
#include "clock/stopwatch.h"
#include "clock/tokendraw.h"
#include "platform/random.h"

#include <QSet>
#include <QtTest>

namespace {
struct Counts {
    int h, m, s, c;
};
// Prints the four counts unpadded as h:m:s.hundredths, so expected texts show raw carry states
// such as 60 seconds.
QString str(const Stopwatch& w)
{
    return QStringLiteral("%1:%2:%3.%4").arg(w.hours()).arg(w.minutes()).arg(w.seconds()).arg(w.hundredths());
}
// A fixed day keeps every built time reproducible, and dayOffset 1 gives the next day for the
// past-midnight cases.
const QDate kDay(2026, 12, 16);
QDateTime at(int h, int m, int s, int ms = 0, int dayOffset = 0)
{
    return QDateTime(kDay.addDays(dayOffset), QTime(h, m, s, ms));
}
}

class TestClockLogic : public QObject {
    Q_OBJECT
private slots:
    void clockTextAndCaption();
    void handEnds_data();
    void handEnds();

    void stopwatchCarriesOncePerStep_data();
    void stopwatchCarriesOncePerStep();
    void stopwatchFollowsTheElapsedTime();

    void alarmAnswers_data();
    void alarmAnswers();
    void alarmReachedAtItsSecondEvenPastMidnight();
    void flashingAlternates();

    void tokenMaxAnswers_data();
    void tokenMaxAnswers();
    void tokenDrawStaysBelowTheMaximum_data();
    void tokenDrawStaysBelowTheMaximum();
    void tokenDigits();
    void reelsTurnAndReset();
};

void TestClockLogic::clockTextAndCaption()
{
    QCOMPARE(ClockText(QTime(9, 5, 3, 999)), QStringLiteral("09:05:03"));
    QCOMPARE(ClockText(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
    QCOMPARE(ClockText(QTime(0, 0, 0)), QStringLiteral("00:00:00"));
    QCOMPARE(ClockCaption(QTime(14, 7, 0)), QStringLiteral("HOROLOGE 14:07:00"));
}

// The expected ends put the centre at (100, 100), with y growing downward and value 0 pointing up.
// Hour 0 of 12 at length 50 ends at (100, 50), a quarter turn at (150, 100), and minute 45 of 60,
// three quarters of a turn, at x = 100 − 70 = 30. The 15:40 row passes 15 % 12 = 3, an exact
// quarter turn.
void TestClockLogic::handEnds_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("perTurn");
    QTest::addColumn<double>("length");
    QTest::addColumn<QPointF>("end");
    QTest::newRow("hour 0") << 0 << 12 << 50.0 << QPointF(100, 50);
    QTest::newRow("hour 3 (15:40)") << 15 % 12 << 12 << 50.0 << QPointF(150, 100);
    QTest::newRow("hour 6") << 6 << 12 << 50.0 << QPointF(100, 150);
    QTest::newRow("minute 45") << 45 << 60 << 70.0 << QPointF(30, 100);
    QTest::newRow("second 15") << 15 << 60 << 55.0 << QPointF(155, 100);
}

void TestClockLogic::handEnds()
{
    QFETCH(int, value);
    QFETCH(int, perTurn);
    QFETCH(double, length);
    QFETCH(QPointF, end);
    const QPointF p = ClockHandEnd(value, perTurn, length);
    // The 1e-6 tolerance absorbs sine and cosine rounding at exact quarter turns. The message
    // prints the point received.
    QVERIFY2(qAbs(p.x() - end.x()) < 1e-6 && qAbs(p.y() - end.y()) < 1e-6,
             qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

// Each step adds one hundredth and settles at most one pending overflow. From 0:0:59.99, step 1
// wraps the hundredths and leaves 60 seconds, and step 2 turns those into a minute while adding
// 0.01. Hours show 100 for one step, then wrap to 0. An hour from zero, 360000 steps, stops at
// 0:59:60.0 because the last two carries wait for the next two steps.
void TestClockLogic::stopwatchCarriesOncePerStep_data()
{
    QTest::addColumn<QList<int>>("from");   // h, m, s, hundredths
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hundredths carry, 60 s shown") << QList<int>{0, 0, 59, 99} << 1 << "0:0:60.0";
    QTest::newRow("then the seconds carry") << QList<int>{0, 0, 59, 99} << 2 << "0:1:0.1";
    QTest::newRow("60 min shown for one step") << QList<int>{0, 59, 59, 99} << 2 << "0:60:0.1";
    QTest::newRow("then an hour") << QList<int>{0, 59, 59, 99} << 3 << "1:0:0.2";
    QTest::newRow("100 h shown for one step") << QList<int>{99, 59, 59, 99} << 3 << "100:0:0.2";
    QTest::newRow("then back to 0 h") << QList<int>{99, 59, 59, 99} << 4 << "0:0:0.3";
    QTest::newRow("one second from zero") << QList<int>{0, 0, 0, 0} << 100 << "0:0:1.0";
    QTest::newRow("one hour from zero") << QList<int>{0, 0, 0, 0} << 360000 << "0:59:60.0";
    QTest::newRow("one hour and two steps") << QList<int>{0, 0, 0, 0} << 360002 << "1:0:0.2";
}

void TestClockLogic::stopwatchCarriesOncePerStep()
{
    QFETCH(QList<int>, from);
    QFETCH(int, steps);
    QFETCH(QString, expected);
    Stopwatch w;
    w.setCounts(from[0], from[1], from[2], from[3]);
    w.advance(steps);
    QCOMPARE(str(w), expected);
    // Only seconds, minutes and hours may show a pending 60 or 100; the hundredths must stay under
    // 100.
    QVERIFY(w.hundredths() < 100);
}

// Times are counter milliseconds truncated to hundredths. Start at 1000 and update at 1599 give
// 59, and stop at 2505 gives 150. The pause up to 10000 is skipped, so 10055 adds 5 for 1.55. The
// second start at 10057 is ignored, so 10060 counts 6 from 10000, giving 1.56; a new base at 10057
// would have added nothing. countText writes zero as 00 and other counts unpadded.
void TestClockLogic::stopwatchFollowsTheElapsedTime()
{
    Stopwatch w;
    QCOMPARE(Stopwatch::countText(0), QStringLiteral("00"));
    QCOMPARE(Stopwatch::countText(7), QStringLiteral("7"));
    QCOMPARE(Stopwatch::countText(100), QStringLiteral("100"));

    w.update(5000);                       // stopped: nothing moves
    QCOMPARE(str(w), QStringLiteral("0:0:0.0"));
    w.start(1000);
    w.update(1599);
    QCOMPARE(str(w), QStringLiteral("0:0:0.59"));
    w.update(1500);                       // a counter going back makes no steps
    QCOMPARE(str(w), QStringLiteral("0:0:0.59"));
    w.update(2000);
    QCOMPARE(str(w), QStringLiteral("0:0:1.0"));
    w.stop(2505);
    QVERIFY(!w.running());
    QCOMPARE(str(w), QStringLiteral("0:0:1.50"));
    w.update(9000);                       // the pause is not counted
    w.start(10000);
    w.update(10055);
    QCOMPARE(str(w), QStringLiteral("0:0:1.55"));
    w.start(10057);                       // starting again while running keeps the time base
    w.update(10060);
    QCOMPARE(str(w), QStringLiteral("0:0:1.56"));
    w.stop(10060);
    w.reset();
    QCOMPARE(str(w), QStringLiteral("0:0:0.0"));
}

void TestClockLogic::alarmAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDateTime>("target");
    QTest::addColumn<QStringList>("fields");   // alarmText, hour, minutes, seconds
    const int none = int(AlarmSetting::Kind::None);
    const int set = int(AlarmSetting::Kind::Set);
    const int invalid = int(AlarmSetting::Kind::Invalid);
    const QStringList dashes = {"", "--", ": --", ": --"};
    const QStringList empty = {"", "", "", ""};
    const QDateTime now = at(10, 20, 30, 700);

    QTest::newRow("five minutes") << "5" << now << set << at(10, 25, 30)
                                  << QStringList{"10:25:30", "10", ": 25", ": 30"};
    QTest::newRow("zero: this second") << "0" << now << set << at(10, 20, 30)
                                       << QStringList{"10:20:30", "10", ": 20", ": 30"};
    QTest::newRow("negative") << "-10" << now << set << at(10, 10, 30)
                              << QStringList{"10:10:30", "10", ": 10", ": 30"};
    QTest::newRow("fraction with comma and blanks") << " 1,5 " << now << set << at(10, 22, 0)
                                                    << QStringList{"10:22:00", "10", ": 22", ": 00"};
    QTest::newRow("fraction with point") << "0.25" << now << set << at(10, 20, 45)
                                         << QStringList{"10:20:45", "10", ": 20", ": 45"};
    QTest::newRow("past midnight") << "10" << at(23, 55, 0) << set << at(0, 5, 0, 0, 1)
                                   << QStringList{"00:05:00", "00", ": 05", ": 00"};
    // An empty answer clears the alarm with blank fields. Text, a number followed by text, blanks
    // only, infinity, NaN or a span beyond the date range give Invalid with dashes.
    QTest::newRow("empty or cancel") << "" << now << none << QDateTime() << empty;
    QTest::newRow("text") << "abc" << now << invalid << QDateTime() << dashes;
    QTest::newRow("number then text") << "5 min" << now << invalid << QDateTime() << dashes;
    QTest::newRow("blanks only") << "  " << now << invalid << QDateTime() << dashes;
    QTest::newRow("infinite") << "1e400" << now << invalid << QDateTime() << dashes;
    QTest::newRow("not a number") << "nan" << now << invalid << QDateTime() << dashes;
    QTest::newRow("beyond any date") << "1e12" << now << invalid << QDateTime() << dashes;
}

void TestClockLogic::alarmAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QDateTime, now);
    QFETCH(int, kind);
    QFETCH(QDateTime, target);
    QFETCH(QStringList, fields);
    const AlarmSetting s = AlarmFromAnswer(answer, now);
    QCOMPARE(int(s.kind), kind);
    QCOMPARE(s.target, target);
    QCOMPARE((QStringList{s.alarmText, s.hourText, s.minuteText, s.secondText}), fields);
}

// A target is reached from its own whole second onward, and not when either date is invalid.
void TestClockLogic::alarmReachedAtItsSecondEvenPastMidnight()
{
    const QDateTime target = at(10, 25, 30);
    QVERIFY(!AlarmReached(target, at(10, 25, 29, 999)));
    QVERIFY(AlarmReached(target, at(10, 25, 30, 0)));
    QVERIFY(AlarmReached(target, at(10, 25, 30, 500)));
    QVERIFY(AlarmReached(target, at(11, 0, 0)));
    QVERIFY(!AlarmReached(target, QDateTime()));
    QVERIFY(!AlarmReached(QDateTime(), at(11, 0, 0)));
    // Ten minutes asked at 23:55 ring at 00:05, not at once.
    const QDateTime late = AlarmFromAnswer("10", at(23, 55, 0)).target;
    // The target holds the next day's date, so 23:59:59 of the same day is still before it.
    QVERIFY(!AlarmReached(late, at(23, 55, 0)));
    QVERIFY(!AlarmReached(late, at(23, 59, 59)));
    QVERIFY(!AlarmReached(late, at(0, 4, 59, 0, 1)));
    QVERIFY(AlarmReached(late, at(0, 5, 0, 0, 1)));
}

// From the face background with black text, the first flash gives a white background with red
// text. Each later call swaps red and white between background and text.
void TestClockLogic::flashingAlternates()
{
    LabelColours c{LabelColour::Face, LabelColour::Black};
    c = FlashColours(c);
    QCOMPARE(c.background, LabelColour::White);
    QCOMPARE(c.text, LabelColour::Red);
    c = FlashColours(c);
    QCOMPARE(c.background, LabelColour::Red);
    QCOMPARE(c.text, LabelColour::White);
    c = FlashColours(c);
    QCOMPARE(c.background, LabelColour::White);
    QCOMPARE(c.text, LabelColour::Red);
}

// A leading number is read with a point or comma and rounded half to even, and text after it is
// ignored. Empty, zero or unreadable answers give 2, and negatives are kept. Anything above 1000,
// even beyond 32 bits, becomes 1000 with capped set, while far below 32 bits clamps to INT_MIN
// without capped.
void TestClockLogic::tokenMaxAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<bool>("capped");
    QTest::newRow("empty") << "" << 2 << false;
    QTest::newRow("zero") << "0" << 2 << false;
    QTest::newRow("text") << "abc" << 2 << false;
    QTest::newRow("ten") << "10" << 10 << false;
    QTest::newRow("blanks before") << "  250" << 250 << false;
    QTest::newRow("half to even, down") << "2.5" << 2 << false;
    QTest::newRow("half to even, up") << "3,5" << 4 << false;
    QTest::newRow("number then text") << "12 jetons" << 12 << false;
    QTest::newRow("negative kept") << "-5" << -5 << false;
    QTest::newRow("three digits at most") << "1000" << 1000 << false;
    QTest::newRow("four digits") << "1500" << 1000 << true;
    QTest::newRow("beyond 32 bits") << "99999999999" << 1000 << true;
    QTest::newRow("far below 32 bits") << "-99999999999" << INT_MIN << false;
}

void TestClockLogic::tokenMaxAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, maxValue);
    QFETCH(bool, capped);
    const TokenMaxAnswer a = TokenMaxFromAnswer(answer);
    QCOMPARE(a.maxValue, maxValue);
    QCOMPARE(a.capped, capped);
}

// DrawTokenLaunch uses 2 for any maximum below 2, leaving token 1 as the only draw. It uses at
// most 1000, so the drawn token never exceeds 999 and fits three reels.
void TestClockLogic::tokenDrawStaysBelowTheMaximum_data()
{
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("usedMax");
    QTest::newRow("no maximum yet") << 0 << 2;
    QTest::newRow("negative") << -5 << 2;
    QTest::newRow("one leaves only token 1") << 1 << 2;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("ten") << 10 << 10;
    QTest::newRow("thousand") << 1000 << 1000;
    QTest::newRow("above the reels") << 5000 << 1000;
}

void TestClockLogic::tokenDrawStaysBelowTheMaximum()
{
    QFETCH(int, maxValue);
    QFETCH(int, usedMax);
    // Seed 7 makes the 3000 draws repeatable. For maximums up to 10 they must hit every token from
    // 1 to max − 1.
    seedRandom(7);
    QSet<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const TokenLaunch l = DrawTokenLaunch(maxValue);
        QCOMPARE(l.maxValue, usedMax);
        QVERIFY(l.drawn >= 1 && l.drawn <= usedMax - 1);
        QVERIFY(l.stopInterval >= 500 && l.stopInterval <= 1500);
        for (int r : l.reelIntervals)
            QVERIFY(r >= 20 && r <= 50);
        seen.insert(l.drawn);
    }
    if (usedMax <= 10)
        QCOMPARE(seen.size(), usedMax - 1);   // every token below the maximum comes up

    // The same seed replays the same draw.
    seedRandom(99);
    const TokenLaunch a = DrawTokenLaunch(maxValue);
    seedRandom(99);
    const TokenLaunch b = DrawTokenLaunch(maxValue);
    QCOMPARE(a.drawn, b.drawn);
    QCOMPARE(a.stopInterval, b.stopInterval);
    QCOMPARE(a.reelIntervals, b.reelIntervals);
}

// Splits a token into hundreds, tens and units, zero-filled to three digits, so 40 gives 0, 4, 0.
void TestClockLogic::tokenDigits()
{
    QCOMPARE(TokenDigits(7), (std::array<int, 3>{0, 0, 7}));
    QCOMPARE(TokenDigits(250), (std::array<int, 3>{2, 5, 0}));
    QCOMPARE(TokenDigits(999), (std::array<int, 3>{9, 9, 9}));
    QCOMPARE(TokenDigits(40), (std::array<int, 3>{0, 4, 0}));
}

// A new TokenReels is not in its reset pattern: reel 1 holds 1 at position 14 and 5 at 22, and
// reel 2 shows 0, 5, 0, 1, 0. shift turns one reel by a position, so its top row goes from 8 to 9,
// and kLength shifts bring it back. reset puts (p − 1) % 10 at every position p of every reel.
void TestClockLogic::reelsTurnAndReset()
{
    TokenReels reels;
    // Rows show positions 9, 10, 1, 2, 3.
    auto rows = [&](int reel) {
        QList<int> r;
        for (int row = 0; row < TokenReels::kRows; ++row)
            r << reels.visibleDigit(reel, row);
        return r;
    };
    QCOMPARE(rows(1), (QList<int>{8, 9, 0, 1, 2}));
    QCOMPARE(rows(2), (QList<int>{0, 5, 0, 1, 0}));
    QCOMPARE(reels.digit(1, 14), 1);
    QCOMPARE(reels.digit(1, 22), 5);

    reels.shift(1);
    QCOMPARE(rows(1), (QList<int>{9, 0, 1, 2, 3}));
    QCOMPARE(reels.digit(1, 22), 0);           // the former centre goes to the end
    QCOMPARE(rows(2), (QList<int>{0, 5, 0, 1, 0}));   // the other reels stay
    for (int i = 1; i < TokenReels::kLength; ++i)
        reels.shift(1);
    QCOMPARE(rows(1), (QList<int>{8, 9, 0, 1, 2}));   // a full turn

    reels.setCentre(3, 7);
    QCOMPARE(reels.centre(3), 7);
    reels.reset();
    for (int reel = 1; reel <= 3; ++reel)
        for (int p = 1; p <= TokenReels::kLength; ++p)
            QCOMPARE(reels.digit(reel, p), (p - 1) % 10);
}

QTEST_MAIN(TestClockLogic)
#include "tst_clocklogic.moc"
