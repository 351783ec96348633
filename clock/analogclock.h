#pragma once
// The analog clock: a face of 200 x 200 pixels, centre (100, 100), with the
// hour, minute and second hands of the time it is given.
#include <QPointF>
#include <QTime>
#include <QWidget>

class AnalogClock : public QWidget {
    Q_OBJECT
public:
    explicit AnalogClock(QWidget* parent = nullptr);
    // Shows the hands of that time.
    void setTime(const QTime& time);
    QTime time() const { return time_; }
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    QTime time_;
};

// The end of a hand of the given length pointing at value out of perTurn
// (hours out of 12, minutes or seconds out of 60), from the centre (100, 100).
QPointF ClockHandEnd(int value, int perTurn, double length);
