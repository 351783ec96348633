/*
 * Tests ResizeForm, which scales a window's controls to its current size against a record taken at
 * that window's first resize. The Form helper builds a named window with controls at given pixel
 * places and follows every resize with a ResizeForm call. Scaling uses whole percents of width and
 * height with fractions dropped, but combo heights and line thicknesses stay fixed, and parked
 * controls keep their offset. Records are kept per window name and control name across window
 * instances, so init clears them with ResetResizeRecords before each test.
 */
#include "core/resizeform.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// A form of its own name whose inner size starts at width x height pixels.
struct Form {
    // Parent of every control added, so the controls are deleted with the form.
    QWidget w;
    Form(const QString& name, int width, int height)
    {
        w.setObjectName(name);
        w.resize(width, height);
    }
    template <class T> T* add(const QString& name, int x, int y, int width, int height)
    {
        auto* c = new T(&w);
        c->setObjectName(name);
        c->setGeometry(x, y, width, height);
        return c;
    }
    // Every resize is followed by an explicit ResizeForm call that rescales the controls.
    void resizeTo(int width, int height)
    {
        w.resize(width, height);
        ResizeForm(&w);
    }
};
}

class TestResizeForm : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetResizeRecords(); }

    void scalesControls_data();
    void scalesControls();
    void comboKeepsItsHeight();
    void lineScalesItsEnds();
    void parkedControlStaysParked();
    void windowLowOnTheScreenIsLeftAlone();
    void recordsAreKeptPerWindowNameForTheRun();
    void nestedControlsAndLateControls();
};

void TestResizeForm::scalesControls_data()
{
    QTest::addColumn<int>("recordedWidth");
    QTest::addColumn<int>("recordedHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("control");
    QTest::addColumn<QRect>("expected");
    // 150 %: left 120 and width 735 become 180 and 1102 (fraction dropped).
    QTest::newRow("enlarged by half") << 5000 << 1000 << 7500 << 1000 << QRect(120, 40, 735, 30)
                                      << QRect(180, 40, 1102, 30);
    // 333/500 is 66.6 %: whole percent 66, not 67.
    QTest::newRow("shrunk, fraction of percent dropped") << 500 << 400 << 333 << 400 << QRect(100, 50, 201, 20)
                                                         << QRect(66, 50, 132, 20);
    // Height 200 to 300 is 150 %: top 100 becomes 150 and height 25 becomes 37, with the width
    // untouched.
    QTest::newRow("height alone") << 400 << 200 << 400 << 300 << QRect(10, 100, 50, 25)
                                  << QRect(10, 150, 50, 37);
    QTest::newRow("unchanged size") << 400 << 300 << 400 << 300 << QRect(7, 9, 11, 13) << QRect(7, 9, 11, 13);
}

void TestResizeForm::scalesControls()
{
    QFETCH(int, recordedWidth);
    QFETCH(int, recordedHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, control);
    QFETCH(QRect, expected);
    Form f(QStringLiteral("F"), recordedWidth, recordedHeight);
    auto* label = f.add<QLabel>("l", control.x(), control.y(), control.width(), control.height());
    auto* edit = f.add<QLineEdit>("e", control.x(), control.y(), control.width(), control.height());
    auto* button = f.add<QPushButton>("b", control.x(), control.y(), control.width(), control.height());
    ResizeForm(&f.w);   // the first resize records
    QCOMPARE(label->geometry(), control);
    f.resizeTo(width, height);
    QCOMPARE(label->geometry(), expected);
    QCOMPARE(edit->geometry(), expected);
    QCOMPARE(button->geometry(), expected);
    // Back to the recorded size: every control is back in its place.
    f.resizeTo(recordedWidth, recordedHeight);
    QCOMPARE(label->geometry(), control);
}

void TestResizeForm::comboKeepsItsHeight()
{
    Form f(QStringLiteral("F"), 400, 200);
    auto* combo = f.add<QComboBox>("c", 40, 20, 100, 21);
    ResizeForm(&f.w);
    f.resizeTo(600, 400);
    // Going from 400 by 200 to 600 by 400 is 150 % and 200 %: left 40 becomes 60, top 20 becomes
    // 40 and width 100 becomes 150, but the combo keeps its height of 21.
    QCOMPARE(combo->geometry(), QRect(60, 40, 150, 21));
}

void TestResizeForm::lineScalesItsEnds()
{
    // A line from (0, 1080) to (5040, 1080) in a window made 120 % wide and 110 % high
    // runs from (0, 1188) to (6048, 1188); it keeps its thickness.
    Form f(QStringLiteral("F"), 6000, 2000);
    // Three pixels high starting at 1079, so its middle is at 1080, the point that is scaled.
    auto* line = f.add<QFrame>("Line1", 0, 1079, 5040, 3);
    line->setFrameShape(QFrame::HLine);
    auto* vline = f.add<QFrame>("Line2", 99, 100, 3, 500);
    vline->setFrameShape(QFrame::VLine);
    ResizeForm(&f.w);
    f.resizeTo(7200, 2200);
    QCOMPARE(line->geometry().left(), 0);
    QCOMPARE(line->geometry().left() + line->width(), 6048);
    QCOMPARE(line->geometry().top() + line->height() / 2, 1188);
    QCOMPARE(line->height(), 3);
    // The vertical line's middle at 100 becomes 120, and its ends 100 and 600 become 110 and 660,
    // at width 3.
    QCOMPARE(vline->geometry().left() + vline->width() / 2, 120);
    QCOMPARE(vline->geometry().top(), 110);
    QCOMPARE(vline->geometry().top() + vline->height(), 660);
    QCOMPARE(vline->width(), 3);
}

void TestResizeForm::parkedControlStaysParked()
{
    // The park offset is in twips and is converted at 15 twips a pixel.
    const int park = kParkOffsetTwips / 15;   // in pixels
    Form f(QStringLiteral("F"), 400, 200);
    auto* parked = f.add<QLabel>("p", 100 - park, 20, 50, 10);
    auto* visible = f.add<QLabel>("v", 100, 20, 50, 10);
    ResizeForm(&f.w);
    f.resizeTo(600, 200);
    // At 150 % the visible label moves from 100 to 150, and the parked one lands the same offset
    // to its left, so the offset itself is not scaled.
    QCOMPARE(parked->geometry(), QRect(150 - park, 20, 75, 10));
    QCOMPARE(visible->geometry(), QRect(150, 20, 75, 10));
    // Brought back into sight by its window, it is scaled from its unparked place.
    parked->move(parked->x() + park, parked->y());
    f.resizeTo(800, 200);
    // At 200 % it goes to 200, twice its recorded 100, not twice the 150 it was moved to.
    QCOMPARE(parked->geometry(), QRect(200, 20, 100, 10));
}

void TestResizeForm::windowLowOnTheScreenIsLeftAlone()
{
    Form f(QStringLiteral("F"), 400, 200);
    auto* label = f.add<QLabel>("l", 40, 20, 100, 20);
    // 2000 pixels down, which is 30000 twips.
    f.w.move(0, 30000 / 15);
    f.resizeTo(800, 400);
    QCOMPARE(label->geometry(), QRect(40, 20, 100, 20));
    // Nothing was recorded there: its first resize higher up records this size.
    f.w.move(0, 100);
    ResizeForm(&f.w);
    QCOMPARE(label->geometry(), QRect(40, 20, 100, 20));
    // The size just recorded counts as 100 %.
    QCOMPARE(WidthPercent(&f.w), 100);
}

void TestResizeForm::recordsAreKeptPerWindowNameForTheRun()
{
    {
        Form a(QStringLiteral("A"), 400, 200);
        a.add<QLabel>("same", 40, 20, 100, 20);
        ResizeForm(&a.w);
        Form b(QStringLiteral("B"), 400, 200);
        auto* inB = b.add<QLabel>("same", 80, 40, 40, 20);
        ResizeForm(&b.w);
        b.resizeTo(800, 200);
        QCOMPARE(inB->geometry(), QRect(160, 40, 80, 20));   // its own record, not A's
    }
    // Window A loaded again at another size is scaled against its first record.
    Form again(QStringLiteral("A"), 800, 400);
    auto* label = again.add<QLabel>("same", 0, 0, 10, 10);
    ResizeForm(&again.w);
    // The first record of A, a label at (40, 20, 100, 20) in a 400 by 200 window, scaled by 200 %
    // gives this place; the new label's own place is ignored.
    QCOMPARE(label->geometry(), QRect(80, 40, 200, 40));
}

void TestResizeForm::nestedControlsAndLateControls()
{
    Form f(QStringLiteral("F"), 400, 200);
    auto* frame = f.add<QFrame>("frame", 100, 50, 200, 100);
    auto* inner = new QLabel(frame);
    inner->setObjectName(QStringLiteral("inner"));
    inner->setGeometry(10, 10, 50, 20);
    ResizeForm(&f.w);
    f.resizeTo(800, 400);
    QCOMPARE(frame->geometry(), QRect(200, 100, 400, 200));
    // The inner label is scaled by the window's 200 % inside its frame: (10, 10, 50, 20) becomes
    // (20, 20, 100, 40).
    QCOMPARE(inner->geometry(), QRect(20, 20, 100, 40));
    // A control created after the first resize is recorded as if at the first size.
    auto* late = f.add<QLabel>("late", 200, 100, 100, 40);
    ResizeForm(&f.w);
    // Added at 200 %, it is recorded as (100, 50, 50, 20) at the first size and stays where it is.
    QCOMPARE(late->geometry(), QRect(200, 100, 100, 40));
    f.resizeTo(400, 200);
    // Back at 100 %, the late label takes its recorded place as is.
    QCOMPARE(late->geometry(), QRect(100, 50, 50, 20));
}

QTEST_MAIN(TestResizeForm)
#include "tst_resizeform.moc"
