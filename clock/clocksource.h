#pragma once
// The time of day, the elapsed-time counter and the beep used by the clock
// window. Tests replace them to run the clock, the alarm and the stopwatch
// without waiting and without noise.
#include <QDateTime>
#include <functional>

// The local time of day (date included, so that an alarm may lie past midnight).
QDateTime ClockNow();
// A steady millisecond counter, unaffected by changes of the system time.
qint64 ClockElapsedMs();
// The system beep.
void ClockBeep();

// Pass {} to restore the system's own.
void setClockNowSource(std::function<QDateTime()> source);
void setClockElapsedSource(std::function<qint64()> source);
void setClockBeep(std::function<void()> beep);
