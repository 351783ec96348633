/*
 * Supplies the time of day, the elapsed counter and the beep, each through a replaceable
 * std::function held in a function-local static. An empty function tests false, so the system's
 * own source is used.
 */
#include "clock/clocksource.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {
std::function<QDateTime()>& nowSource()
{
    static std::function<QDateTime()> f;
    return f;
}
std::function<qint64()>& elapsedSource()
{
    static std::function<qint64()> f;
    return f;
}
std::function<void()>& beepHook()
{
    static std::function<void()> f;
    return f;
}
}

QDateTime ClockNow()
{
    if (nowSource())
        return nowSource()();
    return QDateTime::currentDateTime();
}

qint64 ClockElapsedMs()
{
    if (elapsedSource())
        return elapsedSource()();
    // The timer starts on the first call, so the counter counts from then; only differences
    // between readings carry meaning.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

void ClockBeep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void setClockNowSource(std::function<QDateTime()> source) { nowSource() = std::move(source); }
void setClockElapsedSource(std::function<qint64()> source) { elapsedSource() = std::move(source); }
void setClockBeep(std::function<void()> beep) { beepHook() = std::move(beep); }
