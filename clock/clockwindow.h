#pragma once
// The clock window "FrmHorloge": analog and digital clock, alarm, stopwatch and
// the draw of a token number on three turning reels.
#include "clock/alarm.h"
#include "clock/stopwatch.h"
#include "clock/tokendraw.h"
#include "platform/windows.h"

#include <QDateTime>
#include <QPixmap>
#include <array>

class AnalogClock;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

class FrmHorloge : public WorkWindow {
    Q_OBJECT
public:
    FrmHorloge();

    // Wipes the hands and draws them at the current time.
    void DrawClockHands();
    // Shows the three reels.
    void Afficher();
    // Turns reel (1 to 3) by one step.
    void Decale(int reel);

    // For tests: the alarm target ("HH:mm:ss", empty when none) and the token drawn.
    QString alarmText() const { return alarmText_; }
    int drawnToken() const { return drawn_; }
    int tokenMax() const { return maxValue_; }
    const TokenReels& reels() const { return reels_; }

private:
    void clockTick();
    void alarmClicked();
    void ring();
    void setStayOnTop(bool onTop);
    void applyLabel1Colours();

    void startClicked();
    void stopClicked();
    void resetClicked();
    void stopwatchTick();
    void showStopwatch();

    void razClicked();
    void launchClicked();
    void drawStep();

    void buildClock();
    void buildStopwatch();
    void buildTokenDraw();

    // Clock and alarm
    QToolButton* alarmButton_ = nullptr;
    QLabel* clockLabel_ = nullptr;
    std::array<QLabel*, 3> targetLabels_{};
    AnalogClock* face_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QString alarmText_;
    QDateTime alarmTarget_;
    QDateTime shownTime_;      // the time the digital clock shows (previous tick)
    LabelColours label1Colours_;
    bool onTop_ = false;

    // Stopwatch
    Stopwatch stopwatch_;
    QLabel* hoursLabel_ = nullptr;
    QLabel* minutesLabel_ = nullptr;
    QLabel* secondsLabel_ = nullptr;
    QLabel* hundredthsLabel_ = nullptr;
    QProgressBar* msecBar_ = nullptr;
    QProgressBar* secBar_ = nullptr;
    QProgressBar* minBar_ = nullptr;
    QProgressBar* hourBar_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QTimer* stopwatchTimer_ = nullptr;

    // Token draw
    TokenReels reels_;
    std::array<QLabel*, 15> cells_{};
    std::array<QPixmap, 10> digitPictures_;
    std::array<QTimer*, 3> reelTimers_{};
    QTimer* drawTimer_ = nullptr;
    int maxValue_ = 0;
    int minValue_ = 1;
    int drawn_ = 0;
    int stopStep_ = 0;
};
