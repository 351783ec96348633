#pragma once
// Shared helpers of the competitions: existence, numbers and dates as shown,
// players per team. The competition being worked on is core/competitionstate.h.
#include <QDate>
#include <QString>
#include <QVariant>

// True when the competition has its row.
bool CompetitionExists(int competition);

// The value as text, padded on the left with "0" to width characters and cut to
// its last width characters when longer. For display only: never read a number
// back from it.
QString ZeroPad(const QVariant& value, int width);

// The code of a discipline text ("1 - Doublettes" gives "1"): what stands before
// its first "-", without the blank before it.
QString DisciplineCode(const QString& type);
// Players per team of a discipline text: typconcours.Nbjoueurs of its code, 0 when
// no discipline has that code.
int PlayersPerTeam(const QString& type);
// The discipline word of printout headers for a team size.
QString DisciplineWord(int playersPerTeam);   // "Tête à tête ", "Doublettes ", "Triplettes "

// Dates are stored as "yyyy-MM-dd"; shown and typed with the format of message 117.
QString DateToStorage(const QDate& d);
QDate DateFromStorage(const QVariant& v);
QString FormatDate(const QDate& d);         // message 117 (dd/MM/yyyy when empty)
QDate ParseDate(const QString& typed);      // invalid when it does not read
