/*
 * Reads and writes the pre-registered players, which are the equipes rows whose concours is
 * PreregisteredPlayers, through the exec and scalar helpers. The reads and the licence look-up
 * only query. A save and a deletion each run inside a Transaction and announce the change through
 * ChangeEvents before committing. A save checks club, name, number and licence, in that order,
 * before any write.
 */
#include "registration/players.h"
#include "core/changeevents.h"
#include "core/codes.h"
#include "registration/clubs.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/textclean.h"

namespace {
// An empty or unreadable birth date gives a null QString variant, which Qt SQL binds as NULL; a
// readable date is stored in DateToStorage's form.
QVariant birthValue(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    const QDate d = ParseDate(typed.trimmed());
    return d.isValid() ? QVariant(DateToStorage(d)) : QVariant(QMetaType(QMetaType::QString));
}
}

int HighestPlayerNumber()
{
    // COALESCE makes an empty register give 0 instead of NULL.
    return scalar("SELECT COALESCE(MAX(equipe), 0) FROM equipes WHERE concours = ?", {PreregisteredPlayers}).toInt();
}

// Gaps are not reused: with numbers 1, 2 and 5 stored, the next is 6.
int NextPlayerNumber() { return HighestPlayerNumber() + 1; }

QList<int> PlayerNumbers()
{
    QList<int> numbers;
    // DISTINCT keeps one entry per number even when several rows share it; likewise ReadPlayer
    // takes the lowest doublon.
    SqlRows q = exec("SELECT DISTINCT equipe FROM equipes WHERE concours = ? ORDER BY equipe", {PreregisteredPlayers});
    while (q.next())
        numbers << q.value(0).toInt();
    return numbers;
}

StoredPlayer ReadPlayer(int number)
{
    StoredPlayer p;
    SqlRows q = exec("SELECT societe, licence, nom, prenom, sexe, ne FROM equipes"
                       " WHERE concours = ? AND equipe = ? ORDER BY doublon LIMIT 1", {PreregisteredPlayers, number});
    if (!q.next())
        return p;
    p.exists = true;
    p.club = q.value(0).toString();
    p.licence = q.value(1).toString();
    p.nom = q.value(2).toString();
    p.prenom = q.value(3).toString();
    p.sexe = q.value(4).toString();
    p.birth = DateFromStorage(q.value(5));
    return p;
}

PlayerSaveOutcome SavePlayer(const PlayerForm& form)
{
    PlayerSaveOutcome out;
    const QString club = NormaliseClubName(form.club);
    if (club.isEmpty()) {
        out.status = PlayerSaveStatus::NoClub;
        return out;
    }
    if (CleanText(form.nom).trimmed().isEmpty()) {
        out.status = PlayerSaveStatus::NoName;
        return out;
    }
    // The number is checked after the club and the name, so a missing club is reported first.
    if (form.number < 1) {
        out.status = PlayerSaveStatus::InvalidNumber;
        return out;
    }
    // The read, the duplicate search and the write share the transaction; the early return on a
    // duplicate leaves before t.commit().
    Transaction t;
    const StoredPlayer stored = ReadPlayer(form.number);
    out.isNew = !stored.exists;
    QString licence = StoredLicence(form.licence);
    QString nom = CleanText(form.nom), prenom = CleanText(form.prenom);
    // Only a new player's texts are cut to the column lengths; an update writes the cleaned texts
    // at their full length.
    if (out.isNew) {
        licence = CutText(licence, kPlayerLicenceLength).trimmed();
        nom = CutText(nom, kPlayerNameLength);
        prenom = CutText(prenom, kPlayerNameLength);
    }
    // An empty licence skips the search, so any number of players may have no licence. The
    // comparison ignores case and leaves out this player's own number.
    if (!licence.isEmpty()) {
        SqlRows q = exec("SELECT equipe, nom, prenom, societe FROM equipes"
                           " WHERE licence = ? COLLATE NOCASE AND concours = ? AND equipe <> ? ORDER BY equipe LIMIT 1",
                           {licence, PreregisteredPlayers, form.number});
        if (q.next()) {
            out.status = PlayerSaveStatus::DuplicateLicence;
            out.duplicate = {0, licence, q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(0).toInt()};
            return out;
        }
    }
    const QString sexe = form.male ? QStringLiteral("M") : QStringLiteral("F");
    if (out.isNew) {
        exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, ne, sexe)"
             " VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?)",
             {PreregisteredPlayers, form.number, nom, prenom, licence, club, birthValue(form.birthDate), sexe});
    } else {
        // Rewrites every row stored under this number.
        exec("UPDATE equipes SET nom = ?, prenom = ?, licence = ?, societe = ?, ne = ?, sexe = ?"
             " WHERE concours = ? AND equipe = ?",
             {nom, prenom, licence, club, birthValue(form.birthDate), sexe, PreregisteredPlayers, form.number});
    }
    // The change is announced before the commit, inside the transaction.
    ChangeEvents::announce({Change::Kind::PlayerSaved, PreregisteredPlayers});
    t.commit();
    out.status = PlayerSaveStatus::Saved;
    return out;
}

bool DeletePlayer(int number)
{
    Transaction t;
    SqlRows q = exec("DELETE FROM equipes WHERE concours = ? AND equipe = ?", {PreregisteredPlayers, number});
    // Reports whether any row was removed; a number with no row announces nothing.
    const bool deleted = q.numRowsAffected() > 0;
    if (deleted)
        ChangeEvents::announce({Change::Kind::PlayerDeleted, PreregisteredPlayers});
    t.commit();
    return deleted;
}

PlayerLicenceResult LookUpPlayerLicence(int number, const QString& licence, const QString& nom,
                                        const QString& prenom, const QString& club)
{
    PlayerLicenceResult r;
    const QString l = StoredLicence(licence);
    if (l.isEmpty())
        return r;
    // Sorting on equipe <> number puts this player's own row first, because false sorts before
    // true. Example: a licence held by players 2 and 7, looked up for 7, returns 7's row.
    SqlRows q = exec("SELECT equipe, doublon, nom, prenom, societe FROM equipes"
                       " WHERE licence = ? COLLATE NOCASE AND concours = ? ORDER BY equipe <> ?, equipe LIMIT 1",
                       {l, PreregisteredPlayers, number});
    if (q.next()) {
        // The own row counts only with doublon 0; any other doublon of the same number is reported
        // as a holder.
        if (q.value(0).toInt() == number && q.value(1).toInt() == 0) {
            r.status = PlayerLicenceStatus::OwnRow;
            return r;
        }
        r.status = PlayerLicenceStatus::Duplicate;
        r.duplicate = {0, l, q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                       q.value(0).toInt()};
        // Whole-row clearing applies when the typed names, once cleaned, and the normalised club
        // equal the holder's.
        r.clearWholeRow = r.duplicate.nom == CleanText(nom) && r.duplicate.prenom == CleanText(prenom)
                       && r.duplicate.societe == NormaliseClubName(club);
        return r;
    }
    // Any pre-registered holder was already returned by the first query, so this search finds rows
    // of other competitions: the highest concours first, then the latest rowid.
    SqlRows any = exec("SELECT nom, prenom, societe FROM equipes WHERE licence = ? COLLATE NOCASE"
                         " ORDER BY concours DESC, rowid DESC LIMIT 1", {l});
    if (any.next()) {
        r.status = PlayerLicenceStatus::Found;
        r.nom = any.value(0).toString();
        r.prenom = any.value(1).toString();
        r.club = any.value(2).toString();
    } else {
        r.status = PlayerLicenceStatus::NotFound;
    }
    return r;
}

QString DeletePlayerQuestionText(int number)
{
    // The number is padded to four digits: 7 gives "0007".
    return QStringLiteral("Supprimer le joueur ") + ZeroPad(number, 4) + QStringLiteral(" ?");
}
