#pragma once
// The stopwatch's counts: hundredths, seconds, minutes and hours.
//
// It advances by steps of one hundredth. A step carries at most once: when the
// hundredths reach 100 they become 0 and the seconds go up; otherwise 60 seconds
// become 0 and the minutes go up; otherwise 60 minutes become 0 and the hours go
// up; otherwise 100 hours become 0. So each limit shows for one step.
//
// While it runs it follows a millisecond counter: update() makes as many steps as
// hundredths have passed since start().
#include <QString>
#include <QtGlobal>

class Stopwatch {
public:
    int hundredths() const { return hundredths_; }
    int seconds() const { return seconds_; }
    int minutes() const { return minutes_; }
    int hours() const { return hours_; }
    bool running() const { return running_; }

    // Tests and restore: sets the counts as they stand.
    void setCounts(int hours, int minutes, int seconds, int hundredths);

    void step();
    void advance(qint64 steps);
    // All counts to 0 (does not stop it).
    void reset();

    // Starting while running changes nothing; the counts go on from where they are.
    void start(qint64 nowMs);
    // Makes the steps due at nowMs.
    void update(qint64 nowMs);
    // Makes the steps due, then stops.
    void stop(qint64 nowMs);

    // The text of a count: "00" for 0, otherwise the plain number.
    static QString countText(int value);

private:
    int hundredths_ = 0;
    int seconds_ = 0;
    int minutes_ = 0;
    int hours_ = 0;
    bool running_ = false;
    qint64 startMs_ = 0;
    qint64 stepsDone_ = 0;
};
