#pragma once
// The competition being worked on, cached for every window, and the shared helpers
// that show numbers.
#include <QDate>
#include <QString>
#include <QVariant>

extern int gCurrentCompetition;     // 0 = none chosen yet
extern QString gCompetitionDate;    // formatted with message 117
extern QString gCompetitionPlace;
extern QString gCategoryText;       // category + " A" or " AB"
extern int gTables;                 // 1 = table A only, 2 = tables A and B
extern int gRoundA, gRoundB;        // current rounds, 0 = not drawn
extern bool gZub;
extern int gRoundCountA, gRoundCountB;  // round-structure rows, 0 = not built
extern int gTransferRound;
extern int gDiscipline;             // players per team

// Fills the state from the competition's row. number 0 means the highest
// competition, which is written back into number. Returns the number loaded,
// or -1 (nothing changed) when there is no such competition.
int LoadCompetition(int& number);
// Forgets the current competition (after it was deleted or the database was reset).
void ClearCompetitionState();
// True when the competition has its row.
bool CompetitionExists(int competition);

// The value as text, padded on the left with "0" to width characters and cut to
// its last width characters when longer. For display only: never read a number
// back from it.
QString ZeroPad(const QVariant& value, int width);

// Players per team for a discipline code's first character ("1" 2, "2" 3, "3" 1), 0 otherwise.
int PlayersForTypeCode(const QString& type);
// The discipline word of printout headers for a team size.
QString DisciplineWord(int playersPerTeam);   // "Tête à tête ", "Doublettes ", "Triplettes "

// Dates are stored as "yyyy-MM-dd"; shown and typed with the format of message 117.
QString DateToStorage(const QDate& d);
QDate DateFromStorage(const QVariant& v);
QString FormatDate(const QDate& d);         // message 117 (dd/MM/yyyy when empty)
QDate ParseDate(const QString& typed);      // invalid when it does not read
