/*
 * Builds the clock window from three parts: a clock with an alarm, a stopwatch, and a token draw
 * on turning reels. Each widget is placed in twips, and its buttons and timers are connected to
 * handlers. Timer1 ticks every 100 ms to move the hands, refresh the text and test the alarm, and
 * Timer2 ticks every 10 ms while the stopwatch runs. A draw runs on Timer14, whose steps start the
 * reel timers and then stop the reels one by one; stopStep_, nonzero during a draw, keeps RAZ and
 * a second launch out. The window only shows what AlarmFromAnswer, Stopwatch, TokenReels and the
 * token functions compute.
 */
#include "clock/clockwindow.h"
#include "core/windowids.h"

#include "clock/analogclock.h"
#include "clock/clocksource.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {
const QString kTokenTitle = QStringLiteral("Tirage d'un jeton");

// Maps the colour names of alarm.h onto real colours, with Face following the application
// palette's button colour. The final return covers a value outside the enum.
QColor labelColour(LabelColour c)
{
    switch (c) {
    case LabelColour::Face:
        return QApplication::palette().color(QPalette::Button);
    case LabelColour::Black:
        return Qt::black;
    case LabelColour::White:
        return Qt::white;
    case LabelColour::Red:
        return Qt::red;
    }
    return Qt::black;
}

QFont makeFont(const QString& family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Names the widget and sets its geometry in twips, then returns it, so one expression can create,
// place and store a widget.
template <class T> T* place(T* w, const QString& name, int left, int top, int width, int height)
{
    w->setObjectName(name);
    setTwipsGeometry(w, left, top, width, height);
    return w;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
              const QFont& font, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto* l = place(new QLabel(text, parent), name, left, top, width, height);
    l->setTextFormat(Qt::PlainText);   // places and names typed by the operator are never markup
    l->setFont(font);
    l->setAlignment(align);
    return l;
}

// Every stopwatch bar has the same size; only the maximum the caller passes differs.
QProgressBar* bar(QWidget* parent, const QString& name, int maximum, int left, int top)
{
    auto* b = place(new QProgressBar(parent), name, left, top, 2655, 255);
    b->setRange(0, maximum);
    b->setValue(0);
    b->setTextVisible(false);
    return b;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                    int height)
{
    auto* b = place(new QPushButton(text, parent), name, left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

// A small round clock face: the window's icon.
QIcon clockIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 14, 14);
    p.drawLine(QPointF(16, 16), QPointF(16, 6));
    p.drawLine(QPointF(16, 16), QPointF(23, 16));
    return QIcon(pm);
}

// A bell: the alarm button's picture.
QIcon bellIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bell;
    bell.moveTo(6, 24);
    bell.cubicTo(10, 20, 8, 6, 16, 5);
    bell.cubicTo(24, 6, 22, 20, 26, 24);
    bell.closeSubpath();
    p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5));
    p.setBrush(QColor(0xff, 0xc8, 0x20));
    p.drawPath(bell);
    p.drawEllipse(QPointF(16, 27), 3, 3);
    return QIcon(pm);
}

// The picture of one reel digit: a blue digit on white.
QPixmap digitPicture(int digit)
{
    QPixmap pm(90, 105);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(88);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0xc0));
    p.drawText(pm.rect(), Qt::AlignCenter, QString::number(digit));
    return pm;
}

// The background of the reels and the raised frame around them, with the sunken
// box around the centre row.
class ReelFrame : public QWidget {
public:
    explicit ReelFrame(QWidget* parent) : QWidget(parent)
    {
        // The frame is only decoration, so mouse events pass through it to the widgets beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Positions in twips of the frame; the widget covers it from (0, 0).
        auto at = [](int x, int y) { return QPointF(twipsToPixels(x), twipsToPixels(y)); };
        const QColor light(0xe0, 0xe0, 0xe0);
        const QColor grey(0x80, 0x80, 0x80);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(at(480, 540), at(480 + 1455, 540 + 1515)));
        auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
            p.setPen(QPen(c, 3));
            p.drawLine(at(x1, y1), at(x2, y2));
        };
        // The light top and left edges with grey right and bottom edges make the outer frame look
        // raised. The box around the centre row reverses them so that it looks sunken.
        line(light, 360, 360, 2040, 360);
        line(light, 360, 2520, 360, 360);
        line(grey, 2040, 360, 2040, 2520);
        line(grey, 360, 2520, 2040, 2520);
        line(grey, 495, 1080, 1885, 1080);
        line(grey, 495, 1080, 495, 1560);
        line(light, 495, 1560, 1885, 1560);
        line(light, 1890, 1080, 1890, 1560);
    }
};
}

FrmHorloge::FrmHorloge() : WorkWindow(WindowId::Clock)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(clockIcon());
    // The size is set in twips first and then frozen at its pixel value, so the window cannot be
    // resized.
    setTwipsGeometry(this, 0, 0, 7425, 5010);
    setFixedSize(size());

    buildClock();
    buildStopwatch();
    buildTokenDraw();

    // Load: the reels, the stopwatch's reset button, the clock face, the digital
    // clock's colours, no alarm.
    Afficher();
    // There is nothing to reset yet; Stop enables this button.
    resetButton_->setEnabled(false);
    label1Colours_ = LabelColours();
    applyLabel1Colours();
    alarmText_.clear();

    // The clock timer starts only after every part is built, so its first tick finds each label in
    // place.
    clockTimer_->start();
}

void FrmHorloge::buildClock()
{
    alarmButton_ = place(new QToolButton(this), QStringLiteral("Command1"), 0, 0, 855, 855);
    alarmButton_->setText(QStringLiteral("Alarme"));
    alarmButton_->setIcon(bellIcon());
    alarmButton_->setIconSize(QSize(32, 32));
    alarmButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    alarmButton_->setFont(makeFont(QStringLiteral("MS Sans Serif"), 9.75));
    on(alarmButton_, &QToolButton::clicked, [this] { alarmClicked(); });

    clockLabel_ = label(this, QStringLiteral("Label1"), QString(), 840, 0, 2295, 855,
                        makeFont(QStringLiteral("Arial"), 26.25, false, true), Qt::AlignCenter);
    // This is needed for the palette's Window colour, set by applyLabel1Colours, to paint the
    // label's background.
    clockLabel_->setAutoFillBackground(true);

    const QFont targetFont = makeFont(QStringLiteral("MS Sans Serif"), 12);
    // The three target fields sit side by side under the alarm button: the hour, ": minutes" and
    // ": seconds".
    const int lefts[3] = {75, 360, 840};
    const int widths[3] = {375, 420, 420};
    for (int i = 0; i < 3; ++i) {
        targetLabels_[i] = label(this, QStringLiteral("Label2(%1)").arg(i), QString(), lefts[i], 840, widths[i], 495,
                                 targetFont);
        QPalette pal = targetLabels_[i]->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        targetLabels_[i]->setPalette(pal);
    }

    face_ = place(new AnalogClock(this), QStringLiteral("Picture1"), 120, 1800, 3000, 3000);

    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("Timer1"));
    // Polling every tenth of a second keeps the shown second within 100 ms of the real one. The
    // face itself repaints only when the second changes.
    clockTimer_->setInterval(100);
    on(clockTimer_, &QTimer::timeout, [this] { clockTick(); });
}

void FrmHorloge::buildStopwatch()
{
    auto* frame = place(new QGroupBox(QStringLiteral("Chrono"), this), QStringLiteral("Frame1"), 3240, 0, 4095, 2055);
    const QFont countFont = makeFont(QStringLiteral("MS Sans Serif"), 13.5);
    const QFont colonFont = makeFont(QStringLiteral("MS Sans Serif"), 12, true);
    const QFont titleFont = makeFont(QStringLiteral("MS Sans Serif"), 9.75);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    const QString zero = QStringLiteral("00");
    const QString colon = QStringLiteral(":");

    hoursLabel_ = label(frame, QStringLiteral("heures"), zero, 1440, 120, 345, 360, countFont, right);
    label(frame, QStringLiteral("Label9"), colon, 1800, 120, 105, 375, colonFont);
    minutesLabel_ = label(frame, QStringLiteral("minutes"), zero, 1920, 120, 345, 360, countFont, right);
    label(frame, QStringLiteral("Label10"), colon, 2280, 120, 105, 375, colonFont);
    secondsLabel_ = label(frame, QStringLiteral("secondes"), zero, 2400, 120, 375, 360, countFont, right);
    label(frame, QStringLiteral("Label11"), colon, 2790, 120, 90, 375, colonFont);
    hundredthsLabel_ = label(frame, QStringLiteral("Mseconde"), zero, 2880, 120, 350, 360, countFont, right);

    label(frame, QStringLiteral("Label4"), QStringLiteral("1/100"), 165, 600, 600, 240, titleFont);
    msecBar_ = bar(frame, QStringLiteral("msec"), 100, 1080, 600);
    label(frame, QStringLiteral("Label5"), QStringLiteral("sec"), 165, 840, 330, 240, titleFont);
    secBar_ = bar(frame, QStringLiteral("sec"), 60, 1080, 840);
    label(frame, QStringLiteral("Label6"), QStringLiteral("min"), 165, 1080, 420, 240, titleFont);
    minBar_ = bar(frame, QStringLiteral("min"), 60, 1080, 1080);
    label(frame, QStringLiteral("Label8"), QStringLiteral("H"), 165, 1320, 150, 240, titleFont);
    hourBar_ = bar(frame, QStringLiteral("Heure"), 100, 1080, 1320);

    startButton_ = button(frame, QStringLiteral("start"), QStringLiteral("Démarrage"), 1080, 1680, 1200, 300);
    stopButton_ = button(frame, QStringLiteral("stop"), QStringLiteral("Arrêt"), 2400, 1680, 645, 300);
    resetButton_ = button(frame, QStringLiteral("effacer"), QStringLiteral("R.A.Z."), 3120, 1680, 690, 300);
    on(startButton_, &QPushButton::clicked, [this] { startClicked(); });
    on(stopButton_, &QPushButton::clicked, [this] { stopClicked(); });
    on(resetButton_, &QPushButton::clicked, [this] { resetClicked(); });

    // One tick a hundredth; each tick makes the steps that the elapsed time calls for.
    stopwatchTimer_ = new QTimer(this);
    stopwatchTimer_->setObjectName(QStringLiteral("Timer2"));
    // PreciseTimer keeps the ticks close to a hundredth of a second. The counts come from the
    // elapsed counter, so a late tick only delays the display.
    stopwatchTimer_->setInterval(10);
    stopwatchTimer_->setTimerType(Qt::PreciseTimer);
    on(stopwatchTimer_, &QTimer::timeout, [this] { stopwatchTick(); });
}

void FrmHorloge::buildTokenDraw()
{
    auto* frame = place(new QGroupBox(this), QStringLiteral("Frame2"), 3240, 2160, 4095, 2655);
    place(new ReelFrame(frame), QStringLiteral("Shape1"), 0, 0, 2100, 2580);

    for (int d = 0; d < 10; ++d)
        digitPictures_[d] = digitPicture(d);
    // The middle of the five rows, from 1080 to 1560, lines up with the sunken box that ReelFrame
    // draws; the rows above and below it are narrower.
    const int rowTops[TokenReels::kRows] = {540, 720, 1080, 1560, 1860};
    const int rowHeights[TokenReels::kRows] = {180, 360, 480, 360, 180};
    for (int c = 0; c < TokenReels::kReels; ++c) {
        for (int r = 0; r < TokenReels::kRows; ++r) {
            // Cells are numbered reel by reel, five to a reel, so IMG(7) is row 2 of the second
            // reel. Afficher uses the same numbering with reels counted from 1.
            const int index = 5 * c + r;
            auto* cell = place(new QLabel(frame), QStringLiteral("IMG(%1)").arg(index), 480 + 480 * c, rowTops[r],
                               480, rowHeights[r]);
            cell->setScaledContents(true);
            cells_[index] = cell;
        }
    }

    auto* raz = button(frame, QStringLiteral("RAZ"), QStringLiteral("RAZ"), 480, 2100, 495, 315);
    auto* launch = button(frame, QStringLiteral("lancer"), QStringLiteral("LANCER"), 1020, 2100, 855, 315);
    on(raz, &QPushButton::clicked, [this] { razClicked(); });
    on(launch, &QPushButton::clicked, [this] { launchClicked(); });

    for (int c = 0; c < TokenReels::kReels; ++c) {
        auto* t = new QTimer(this);
        t->setObjectName(QStringLiteral("Timer1%1").arg(c + 1));
        // Each reel timer turns its own reel one step and then redraws every cell. TokenReels
        // counts reels from 1, hence c + 1.
        on(t, &QTimer::timeout, [this, c] {
            Decale(c + 1);
            Afficher();
        });
        reelTimers_[c] = t;
    }
    drawTimer_ = new QTimer(this);
    drawTimer_->setObjectName(QStringLiteral("Timer14"));
    on(drawTimer_, &QTimer::timeout, [this] { drawStep(); });
}

// ---- Clock and alarm ----

void FrmHorloge::DrawClockHands() { face_->setTime(ClockNow().time()); }

void FrmHorloge::clockTick()
{
    DrawClockHands();
    const QDateTime now = ClockNow();
    // The test is made against the time shown since the previous tick.
    if (!alarmText_.isEmpty() && AlarmReached(alarmTarget_, shownTime_))
        ring();
    // Once the target is reached, the test holds on every later tick, so ring repeats every 100 ms
    // until the alarm button is pressed.
    shownTime_ = now;
    clockLabel_->setText(ClockText(now.time()));
    const QString caption = ClockCaption(now.time());
    // The caption changes once a second, so comparing first spares nine title updates out of ten.
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void FrmHorloge::ring()
{
    // Each ring beeps, swaps the label's colours so that it flashes, and keeps the window above
    // the others.
    ClockBeep();
    label1Colours_ = FlashColours(label1Colours_);
    applyLabel1Colours();
    setStayOnTop(true);
}

void FrmHorloge::applyLabel1Colours()
{
    QPalette pal = clockLabel_->palette();
    pal.setColor(QPalette::Window, labelColour(label1Colours_.background));
    pal.setColor(QPalette::WindowText, labelColour(label1Colours_.text));
    clockLabel_->setPalette(pal);
}

void FrmHorloge::setStayOnTop(bool onTop)
{
    // ring calls this on every tick; without this early return the window would be shown again ten
    // times a second.
    if (onTop == onTop_)
        return;
    onTop_ = onTop;
    // Changing the flag takes the window off the screen: put it back where it was,
    // without taking the focus from the window the operator works in.
    const bool visible = isVisible();
    const QPoint at = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        move(at);
        const bool quiet = testAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
}

void FrmHorloge::alarmClicked()
{
    // Any press first stops the flashing by restoring the default colours.
    label1Colours_ = LabelColours();
    applyLabel1Colours();
    // A press while an alarm is set cancels it: no question is asked, the target fields are
    // emptied, and the window no longer stays on top.
    if (!alarmText_.isEmpty()) {
        alarmText_.clear();
        alarmTarget_ = QDateTime();
        for (QLabel* l : targetLabels_)
            l->clear();
        setStayOnTop(false);
        return;
    }
    // inputBox runs a modal loop during which the window can be destroyed. The guard keeps the
    // code after it from touching a deleted object.
    QPointer<FrmHorloge> self(this);
    const QString answer = inputBox(QStringLiteral("Alarme dans combien de minutes?"), QStringLiteral("Alarme"));
    if (!self)
        return;
    // An empty answer or Cancel leaves alarmText_ empty and the fields blank. An unreadable answer
    // also sets no alarm but shows "--". Only a number fills alarmText_, which is what clockTick
    // tests. For example, 1.5 at 10:00:00.400 gives a target of 10:01:30.
    const AlarmSetting s = AlarmFromAnswer(answer, ClockNow());
    targetLabels_[0]->setText(s.hourText);
    targetLabels_[1]->setText(s.minuteText);
    targetLabels_[2]->setText(s.secondText);
    alarmText_ = s.alarmText;
    alarmTarget_ = s.target;
}

// ---- Stopwatch ----

void FrmHorloge::startClicked()
{
    resetButton_->setEnabled(false);
    stopwatch_.start(ClockElapsedMs());
    // A second Start while the stopwatch runs leaves the timer running instead of restarting it.
    if (!stopwatchTimer_->isActive())
        stopwatchTimer_->start();
}

void FrmHorloge::stopClicked()
{
    // Stopping the timer ends the ticks; the final reading is then shown once and Reset becomes
    // usable.
    stopwatchTimer_->stop();
    stopwatch_.stop(ClockElapsedMs());
    showStopwatch();
    resetButton_->setEnabled(true);
}

void FrmHorloge::resetClicked()
{
    // Reset while the stopwatch runs is ignored.
    if (stopwatch_.running())
        return;
    stopwatch_.reset();
    showStopwatch();
}

void FrmHorloge::stopwatchTick()
{
    stopwatch_.update(ClockElapsedMs());
    showStopwatch();
}

void FrmHorloge::showStopwatch()
{
    hoursLabel_->setText(Stopwatch::countText(stopwatch_.hours()));
    minutesLabel_->setText(Stopwatch::countText(stopwatch_.minutes()));
    secondsLabel_->setText(Stopwatch::countText(stopwatch_.seconds()));
    hundredthsLabel_->setText(Stopwatch::countText(stopwatch_.hundredths()));
    msecBar_->setValue(stopwatch_.hundredths());
    secBar_->setValue(stopwatch_.seconds());
    minBar_->setValue(stopwatch_.minutes());
    hourBar_->setValue(stopwatch_.hours());
}

// ---- Token draw ----

void FrmHorloge::Afficher()
{
    // Draws every cell from the reels' current digits. The "digit" property records the digit
    // shown, so it can be read without comparing pictures.
    for (int c = 1; c <= TokenReels::kReels; ++c) {
        for (int r = 0; r < TokenReels::kRows; ++r) {
            const int d = reels_.visibleDigit(c, r);
            QLabel* cell = cells_[5 * (c - 1) + r];
            cell->setPixmap(digitPictures_[d]);
            cell->setProperty("digit", d);
        }
    }
}

void FrmHorloge::Decale(int reel) { reels_.shift(reel); }

void FrmHorloge::razClicked()
{
    // Resetting the reels under a running draw would mix them with its stops.
    if (stopStep_ != 0)
        return;
    QPointer<FrmHorloge> self(this);
    const QString answer = inputBox(QStringLiteral("entrez la valeur max"), kTokenTitle);
    if (!self)
        return;
    // A capped answer is reported together with the limit it was brought down to; the reels are
    // reset either way.
    const TokenMaxAnswer a = TokenMaxFromAnswer(answer);
    maxValue_ = a.maxValue;
    if (a.capped) {
        messageBox(QStringLiteral("Les rouleaux n'affichent que trois chiffres : la valeur max est ramenée à %1.")
                       .arg(kTokenMaxLimit),
                   Buttons::Ok, Icon::Exclamation, kTokenTitle);
        // messageBox is modal too, so the window is checked again before the reels are touched.
        if (!self)
            return;
    }
    reels_.reset();
    Afficher();
}

void FrmHorloge::launchClicked()
{
    // One draw at a time: a second launch would mix the digits of two tokens.
    if (stopStep_ != 0)
        return;
    // DrawTokenLaunch picks the token and the timing of the show: how fast each reel turns and how
    // long to wait between stops. Its maxValue replaces maxValue_.
    const TokenLaunch launch = DrawTokenLaunch(maxValue_);
    drawTimer_->setInterval(launch.stopInterval);
    for (int c = 0; c < TokenReels::kReels; ++c)
        reelTimers_[c]->setInterval(launch.reelIntervals[c]);
    minValue_ = 1;
    maxValue_ = launch.maxValue;
    drawn_ = launch.drawn;
    drawTimer_->start();
    // The first step runs at once, so the reels start turning without waiting one stop interval.
    drawStep();
}

void FrmHorloge::drawStep()
{
    // The token's digits, one per reel in order; only the stopping steps use them.
    const std::array<int, 3> digits = TokenDigits(drawn_);
    ++stopStep_;
    switch (stopStep_) {
    // Step 1 starts every reel. Each later drawTimer_ tick stops one more reel on its digit, and
    // the fourth step ends the draw. For example, with a stop interval of 1000 ms the reels stop
    // 1, 2 and 3 seconds after LANCER.
    case 1:
        for (QTimer* t : reelTimers_)
            t->start();
        break;
    case 2:
        // The reels still turning redraw every cell on their own ticks, so the stopped reel's new
        // centre appears without calling Afficher here.
        reelTimers_[0]->stop();
        reels_.setCentre(1, digits[0]);
        break;
    case 3:
        reelTimers_[0]->stop();
        reelTimers_[1]->stop();
        reels_.setCentre(2, digits[1]);
        break;
    default:
        for (QTimer* t : reelTimers_)
            t->stop();
        drawTimer_->stop();
        reels_.setCentre(3, digits[2]);
        // Returning to 0 lets RAZ and LANCER be accepted again.
        stopStep_ = 0;
        // This redraw is needed because no reel timer is left running to show the last reel's
        // digit.
        Afficher();
        break;
    }
}
