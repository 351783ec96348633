/*
 * Reads and writes the societes table for the club boxes and the clubs list. Names are normalised
 * before look-ups and creation, and CreateClub and DeleteClubNamed work inside a Transaction,
 * announcing a change only when a row is added or removed.
 */
#include "registration/clubs.h"
#include "core/changeevents.h"
#include "core/messages.h"
#include "platform/database.h"
#include "platform/textclean.h"
#include "platform/textfold.h"

QString NormaliseClubName(const QString& typed)
{
    // Trimming before the cut keeps leading blanks from using up the 30 characters, and trimming
    // after removes a blank the cut leaves at the end: "  Club A  " becomes "Club A".
    return CutText(CleanText(typed).trimmed(), kClubNameLength).trimmed();
}

bool ClubNeedsNoRow(const QString& typed)
{
    const QString c = NormaliseClubName(typed);
    // Comparing in capitals makes any case of the mixed-club text match.
    return c.isEmpty() || c.toUpper() == msg(80);
}

bool ClubExists(const QString& name)
{
    const QString c = NormaliseClubName(name);
    if (c.isEmpty())
        return false;
    // societe is declared COLLATE FOLD: the comparison ignores case and accents.
    return scalar("SELECT 1 FROM societes WHERE societe = ? LIMIT 1", {c}).isValid();
}

int NextClubCode()
{
    // MAX over an empty table is NULL, so COALESCE gives 0 and the first code is 1.
    return scalar("SELECT COALESCE(MAX(codesoc), 0) FROM societes").toInt() + 1;
}

int CreateClub(const QString& name)
{
    const QString c = NormaliseClubName(name);
    if (ClubNeedsNoRow(c))
        return 0;
    Transaction t;
    // The check and the insert share one transaction, so this function inserts a name only once
    // and returns the stored code otherwise.
    const QVariant existing = scalar("SELECT codesoc FROM societes WHERE societe = ? LIMIT 1", {c});
    if (existing.isValid()) {
        t.commit();
        return existing.toInt();
    }
    const int code = NextClubCode();
    exec("INSERT INTO societes (societe, codesoc) VALUES (?, ?)", {c, code});
    ChangeEvents::announce({Change::Kind::ClubCreated, 0});
    t.commit();
    return code;
}

QStringList ClubNames()
{
    QStringList names;
    SqlRows q = exec("SELECT societe FROM societes ORDER BY societe COLLATE FOLD, rowid");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

int DeleteClubNamed(const QString& name)
{
    Transaction t;
    // The rows are counted before the delete, so the result and the announcement reflect the rows
    // actually removed.
    const int n = scalar("SELECT COUNT(*) FROM societes WHERE societe = ?", {name}).toInt();
    exec("DELETE FROM societes WHERE societe = ?", {name});
    if (n > 0)
        ChangeEvents::announce({Change::Kind::ClubDeleted, 0});
    t.commit();
    return n;
}

int FindClubByPrefix(const QStringList& clubs, const QString& search)
{
    const QString s = foldText(search);
    for (int i = 0; i < clubs.size(); ++i) {
        // With the search "BR", "BOULE" gives "BO", which is below "BR" and skipped, while "BRIVE"
        // gives "BR" and is chosen; in sorted order this is the first name whose start reaches the
        // search.
        if (foldText(clubs.at(i)).left(s.size()) >= s)
            return i;
    }
    return -1;
}
