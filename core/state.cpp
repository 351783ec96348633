#include "core/state.h"
#include "core/messages.h"
#include "platform/database.h"

#include <QDate>

int gCurrentCompetition = 0;
QString gCompetitionDate;
QString gCompetitionPlace;
QString gCategoryText;
int gTables = 0;
int gRoundA = 0, gRoundB = 0;
bool gZub = false;
int gRoundCountA = 0, gRoundCountB = 0;
int gTransferRound = 0;
int gDiscipline = 0;

int LoadCompetition(int& number)
{
    if (number == 0) {
        const QVariant top = scalar("SELECT max(concours) FROM concours");
        if (top.isNull())
            return -1;
        number = top.toInt();
    }
    if (number <= 0)
        return -1;
    SqlRows q = exec("SELECT date, lieu, categorie, tourpri, tourcom, zub, abc, nbtours_a, nbtours_b, "
                       "Tour_verser, type FROM concours WHERE concours = ?", {number});
    if (!q.next())
        return -1;
    gCurrentCompetition = number;
    gCompetitionDate = FormatDate(DateFromStorage(q.value(0)));
    gCompetitionPlace = q.value(1).toString();
    gCategoryText = q.value(2).toString();
    gRoundA = q.value(3).toInt();
    gRoundB = q.value(4).toInt();
    gZub = q.value(5).toBool();
    gTables = q.value(6).toInt();
    gRoundCountA = q.value(7).toInt();
    gRoundCountB = q.value(8).toInt();
    gTransferRound = q.value(9).toInt();
    if (gTables == 1)
        gCategoryText += " A";
    else if (gTables == 2)
        gCategoryText += " AB";
    if (const int p = PlayersForTypeCode(q.value(10).toString()); p > 0)
        gDiscipline = p;
    return number;
}

void ClearCompetitionState()
{
    gCurrentCompetition = 0;
    gCompetitionDate.clear();
    gCompetitionPlace.clear();
    gCategoryText.clear();
    gTables = 0;
    gRoundA = gRoundB = 0;
    gZub = false;
    gRoundCountA = gRoundCountB = 0;
    gTransferRound = 0;
}

bool CompetitionExists(int competition)
{
    return competition > 0 && scalar("SELECT 1 FROM concours WHERE concours = ?", {competition}).isValid();
}

QString ZeroPad(const QVariant& value, int width)
{
    if (width <= 0)
        return QString();
    const QString s = QString(width, QLatin1Char('0')) + value.toString();
    return s.right(width);
}

int PlayersForTypeCode(const QString& type)
{
    if (type.isEmpty())
        return 0;
    switch (type.at(0).unicode()) {
    case '1': return 2;
    case '2': return 3;
    case '3': return 1;
    default: return 0;
    }
}

QString DisciplineWord(int playersPerTeam)
{
    if (playersPerTeam == 1)
        return QStringLiteral("Tête à tête ");
    if (playersPerTeam == 2)
        return QStringLiteral("Doublettes ");
    return QStringLiteral("Triplettes ");
}

QString DateToStorage(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QDate DateFromStorage(const QVariant& v)
{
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
        loose.replace(QStringLiteral("dd"), QStringLiteral("d")).replace(QStringLiteral("MM"), QStringLiteral("M"));
        d = QDate::fromString(t, loose);
    }
    return d;
}
