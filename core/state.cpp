/*
 * Small helpers for competitions. They check that a competition exists by looking up its row,
 * zero-pad numbers for display, read a discipline's code and team size from its text, and convert
 * dates between the stored, shown and typed forms. The shown and typed format is message 117, so
 * dates follow the current texts.
 */
#include "core/state.h"
#include "core/messages.h"
#include "platform/database.h"

#include <QDate>

bool CompetitionExists(int competition)
{
    // A number of 0 or below is refused without a query; otherwise an invalid scalar means no row
    // came back.
    return competition > 0 && scalar("SELECT 1 FROM concours WHERE concours = ?", {competition}).isValid();
}

QString ZeroPad(const QVariant& value, int width)
{
    if (width <= 0)
        return QString();
    // Padding first and keeping the right end handles both cases at once: 42 at width 6 gives
    // "00000042", then "000042"; 1234567 at width 6 gives "234567".
    const QString s = QString(width, QLatin1Char('0')) + value.toString();
    return s.right(width);
}

QString DisciplineCode(const QString& type)
{
    const int dash = type.indexOf(QLatin1Char('-'));
    // Without a dash the whole text is kept. "1 - Doublettes" is cut to "1 ", and the chop leaves
    // "1"; only one trailing blank is removed.
    QString code = dash < 0 ? type : type.left(dash);
    if (code.endsWith(QLatin1Char(' ')))
        code.chop(1);
    return code;
}

int PlayersPerTeam(const QString& type)
{
    const QVariant n = scalar("SELECT Nbjoueurs FROM typconcours WHERE type = ?", {DisciplineCode(type)});
    // A discipline with no row gives an invalid value, read as 0.
    return n.isValid() ? n.toInt() : 0;
}

QString DisciplineWord(int playersPerTeam)
{
    if (playersPerTeam == 1)
        return QStringLiteral("Tête à tête ");
    if (playersPerTeam == 2)
        return QStringLiteral("Doublettes ");
    // Any other size, 0 included, gets the triples word.
    return QStringLiteral("Triplettes ");
}

QString DateToStorage(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QDate DateFromStorage(const QVariant& v)
{
    // Only the first ten characters are read, so a stored value with a time after the date still
    // parses.
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

static QString dateFormat()
{
    const QString f = msg(117);
    return f.isEmpty() ? QStringLiteral("dd/MM/yyyy") : f;
}

QString FormatDate(const QDate& d) { return d.isValid() ? d.toString(dateFormat()) : QString(); }

QDate ParseDate(const QString& typed)
{
    const QString t = typed.trimmed();
    QDate d = QDate::fromString(t, dateFormat());
    if (!d.isValid()) {
        // One-digit days and months ("1/3/2026") read as well.
        QString loose = dateFormat();
        // Only the two-letter day and month codes are shortened; a format without them is simply
        // tried a second time unchanged.
        loose.replace(QStringLiteral("dd"), QStringLiteral("d")).replace(QStringLiteral("MM"), QStringLiteral("M"));
        d = QDate::fromString(t, loose);
    }
    return d;
}
