#include "clock/analogclock.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.2831853072;
const QPointF kCentre(100, 100);
// "Practically black", as the face's dots have always been drawn.
const QColor kDotColour(1, 0, 0);

void dot(QPainter& p, const QPointF& at, double width)
{
    p.setPen(QPen(kDotColour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawPoint(at);
}

void hand(QPainter& p, int value, int perTurn, double length, double width)
{
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(kCentre, ClockHandEnd(value, perTurn, length));
}
}

QPointF ClockHandEnd(int value, int perTurn, double length)
{
    const double a = value * kTwoPi / perTurn;
    return QPointF(100 + length * std::sin(a), 100 - length * std::cos(a));
}

AnalogClock::AnalogClock(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void AnalogClock::setTime(const QTime& time)
{
    if (time.isValid() && time_.isValid() && time.hour() == time_.hour() && time.minute() == time_.minute()
        && time.second() == time_.second())
        return;
    time_ = time;
    update();
}

void AnalogClock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The face: the rim, the marks of 12, 6, 9 and 3 o'clock, then the other hours.
    p.setPen(QPen(palette().color(QPalette::WindowText), 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kCentre, 90, 90);
    for (const QPointF& at : {QPointF(100, 20), QPointF(100, 180), QPointF(20, 100), QPointF(180, 100)})
        dot(p, at, 5);
    dot(p, kCentre, 3);
    for (const QPointF& at : {QPointF(135, 30), QPointF(170, 65), QPointF(170, 135), QPointF(135, 170),
                              QPointF(65, 170), QPointF(30, 135), QPointF(30, 65), QPointF(65, 30)})
        dot(p, at, 3);

    if (!time_.isValid())
        return;
    // The hands stand on a white disc inside the hour marks.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(kCentre, 70, 70);
    hand(p, time_.hour() % 12, 12, 50, 3);   // the hour hand moves once an hour
    hand(p, time_.minute(), 60, 70, 2);
    hand(p, time_.second(), 60, 55, 1);
}
