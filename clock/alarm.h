#pragma once
// The digital clock's text and the alarm a number of minutes ahead.
#include <QDateTime>
#include <QString>

// "HH:mm:ss", 24-hour clock.
QString ClockText(const QTime& time);
// The clock window's caption: "HOROLOGE " and the time.
QString ClockCaption(const QTime& time);

// What the operator's answer to "Alarme dans combien de minutes?" sets.
struct AlarmSetting {
    enum class Kind {
        None,    // empty answer or Cancel: no alarm, target fields emptied
        Set,     // a number of minutes: the alarm is set
        Invalid  // anything else: no alarm, target fields show "--"
    };
    Kind kind = Kind::None;
    QDateTime target;     // Set: the moment to ring, to the whole second
    QString alarmText;    // Set: the target as "HH:mm:ss"; empty otherwise
    QString hourText;     // the three target fields of the window
    QString minuteText;
    QString secondText;
};

// The answer reads as a number of minutes (blanks around it allowed, '.' or ','
// as decimal separator, fractions of a minute counted in whole seconds, negative
// values allowed); the target is now plus that time.
AlarmSetting AlarmFromAnswer(const QString& answer, const QDateTime& now);

// True when the clock, showing `shown`, has reached the target second.
bool AlarmReached(const QDateTime& target, const QDateTime& shown);

// The colours of the digital clock while the alarm rings: each ring swaps
// white/red backgrounds and red/white texts. Face is the button colour of the
// window's palette; the clock window gives each its colour.
enum class LabelColour { Face, Black, White, Red };
struct LabelColours {
    LabelColour background = LabelColour::Face;
    LabelColour text = LabelColour::Black;
};
LabelColours FlashColours(const LabelColours& current);
