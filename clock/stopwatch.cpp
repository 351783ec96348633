/*
 * Implements the stopwatch: step() adds one hundredth with a single carry, and advance() repeats
 * it. start(), update() and stop() turn the milliseconds passed since start into steps, and a stop
 * and restart leave the counts where they are.
 */
#include "clock/stopwatch.h"

void Stopwatch::setCounts(int hours, int minutes, int seconds, int hundredths)
{
    hours_ = hours;
    minutes_ = minutes;
    seconds_ = seconds;
    hundredths_ = hundredths;
}

void Stopwatch::step()
{
    ++hundredths_;
    if (hundredths_ == 100) {
        hundredths_ = 0;
        ++seconds_;
    } else if (seconds_ == 60) {
        seconds_ = 0;
        ++minutes_;
    } else if (minutes_ == 60) {
        minutes_ = 0;
        ++hours_;
    } else if (hours_ == 100) {
        hours_ = 0;
    }
}

void Stopwatch::advance(qint64 steps)
{
    for (qint64 i = 0; i < steps; ++i)
        step();
}

void Stopwatch::reset() { setCounts(0, 0, 0, 0); }

void Stopwatch::start(qint64 nowMs)
{
    if (running_)
        return;
    running_ = true;
    startMs_ = nowMs;
    stepsDone_ = 0;
}

void Stopwatch::update(qint64 nowMs)
{
    if (!running_)
        return;
    // Steps are counted from start rather than from the last call, so no remainder is lost:
    // started at 1000, an update at 1257 makes 25 steps, and one at 1263 makes 1 more.
    const qint64 due = (nowMs - startMs_) / 10 - stepsDone_;
    if (due <= 0)
        return;
    advance(due);
    stepsDone_ += due;
}

void Stopwatch::stop(qint64 nowMs)
{
    update(nowMs);
    running_ = false;
}

QString Stopwatch::countText(int value) { return value == 0 ? QStringLiteral("00") : QString::number(value); }
