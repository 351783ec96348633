#include "clock/alarm.h"

#include <cmath>

namespace {
// Beyond this an answer is not taken as a number of minutes (about two years).
constexpr double kMaxAlarmMinutes = 1'000'000.0;

// The whole of the text read as a number: blanks around it, '.' or ',' as the
// decimal separator. False for anything else, infinities and NaN included.
bool readMinutes(const QString& answer, double& minutes)
{
    QString text = answer.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty())
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);   // C locale: '.' only
    if (!ok || !std::isfinite(value) || std::fabs(value) > kMaxAlarmMinutes)
        return false;
    minutes = value;
    return true;
}
}

QString ClockText(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

QString ClockCaption(const QTime& time) { return QStringLiteral("HOROLOGE ") + ClockText(time); }

AlarmSetting AlarmFromAnswer(const QString& answer, const QDateTime& now)
{
    AlarmSetting s;
    if (answer.isEmpty())
        return s;
    double minutes = 0;
    if (!readMinutes(answer, minutes)) {
        s.kind = AlarmSetting::Kind::Invalid;
        s.hourText = QStringLiteral("--");
        s.minuteText = QStringLiteral(": --");
        s.secondText = QStringLiteral(": --");
        return s;
    }
    s.kind = AlarmSetting::Kind::Set;
    const QDateTime wholeSecond = now.addMSecs(-now.time().msec());
    s.target = wholeSecond.addSecs(std::llround(minutes * 60.0));
    const QTime t = s.target.time();
    s.alarmText = ClockText(t);
    s.hourText = t.toString(QStringLiteral("HH"));
    s.minuteText = QStringLiteral(": ") + t.toString(QStringLiteral("mm"));
    s.secondText = QStringLiteral(": ") + t.toString(QStringLiteral("ss"));
    return s;
}

bool AlarmReached(const QDateTime& target, const QDateTime& shown)
{
    if (!target.isValid() || !shown.isValid())
        return false;
    const QDateTime shownSecond = shown.addMSecs(-shown.time().msec());
    return target <= shownSecond;
}

LabelColours FlashColours(const LabelColours& current)
{
    LabelColours next;
    next.background = current.background == LabelColour::White ? LabelColour::Red : LabelColour::White;
    next.text = current.text == LabelColour::Red ? LabelColour::White : LabelColour::Red;
    return next;
}
