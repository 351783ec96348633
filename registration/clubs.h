#pragma once
// The clubs (table societes): look-up, creation, deletion and the list's search.
// Names are compared ignoring case and accents; they reach SQL only as bound values.
#include <QString>
#include <QStringList>

// The club text of a mixed-club team.
inline QString MixedClubText() { return QStringLiteral("*Panachée"); }

// The longest club name the club boxes accept.
constexpr int kClubNameLength = 30;

// The name as it is stored: cleaned (CleanText), without surrounding blanks, cut to
// the box's length in whole characters.
QString NormaliseClubName(const QString& typed);

// True when the club box's text needs no club row: empty (blanks only) or the
// mixed-club text (message 80 once in capitals).
bool ClubNeedsNoRow(const QString& typed);

// True when a club of that name (ignoring case, accents and surrounding blanks) exists.
bool ClubExists(const QString& name);

// The code a new club gets: the highest code plus 1 (1 when no club has a code).
int NextClubCode();

// Adds the club (normalised) with the next code in one transaction and returns its
// code; a club already there is not added twice (its code is returned).
// Returns 0 for a name that needs no row.
int CreateClub(const QString& name);

// Every club name, in list order (ignoring case and accents).
QStringList ClubNames();

// Deletes every club row of that name in one transaction; the number deleted.
// Teams and players that name the club keep their texts.
int DeleteClubNamed(const QString& name);

// The list's search: the index of the first club (in list order) whose beginning,
// as long as the search text, is at or after it, ignoring case and accents; 0 for an
// empty search; -1 when none qualifies.
int FindClubByPrefix(const QStringList& clubs, const QString& search);
