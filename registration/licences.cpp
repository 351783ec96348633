#include "registration/licences.h"
#include "core/codes.h"
#include "registration/clubs.h"
#include "platform/database.h"
#include "platform/textclean.h"
#include "platform/textfold.h"

namespace {
struct KnownPlayer {
    bool found = false;
    QString nom, prenom, societe;
};

// A player known from the register of pre-registered players first, else from
// the most recent competition that has the licence.
KnownPlayer knownPlayer(const QString& licence)
{
    KnownPlayer k;
    if (licence.isEmpty())
        return k;
    SqlRows q = exec("SELECT nom, prenom, societe FROM equipes WHERE licence = ? COLLATE NOCASE"
                       " ORDER BY concours = ? DESC, concours DESC, rowid DESC LIMIT 1", {licence, PreregisteredPlayers});
    if (q.next())
        k = {true, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return k;
}
}

LicenceLookUpResult LookUpTeamLicences(const LicenceLookUp& in)
{
    LicenceLookUpResult r;
    if (in.slot < 0 || in.slot >= in.players.size())
        return r;
    const QString l = StoredLicence(in.players.at(in.slot).licence);
    if (l.isEmpty())
        return r;

    // Held by another player of the competition?
    SqlRows q = exec("SELECT equipe, nom, prenom, societe FROM equipes"
                       " WHERE licence = ? COLLATE NOCASE AND concours = ? AND NOT (equipe = ? AND doublon = ?)"
                       " ORDER BY equipe, doublon LIMIT 1",
                       {l, in.competition, in.team, in.slot});
    if (q.next()) {
        r.status = LicenceLookUpStatus::Duplicate;
        r.duplicate = {in.slot, l, q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(0).toInt()};
    } else {
        // Or typed in another row of this team, saved or not.
        for (int k = 0; k < in.players.size(); ++k) {
            if (k != in.slot && SameLicence(in.players.at(k).licence, l)) {
                r.status = LicenceLookUpStatus::Duplicate;
                r.duplicate = {in.slot, l, in.players.at(k).nom, in.players.at(k).prenom, in.club.trimmed(),
                               in.team};
                break;
            }
        }
    }
    if (r.status == LicenceLookUpStatus::Duplicate) {
        const TeamPlayer& typed = in.players.at(in.slot);
        r.clearWholeRow = r.duplicate.nom == CleanText(typed.nom) && r.duplicate.prenom == CleanText(typed.prenom)
                       && r.duplicate.societe == NormaliseClubName(in.club);
        return r;
    }
    if (scalar("SELECT 1 FROM equipes WHERE licence = ? COLLATE NOCASE AND concours = ? AND equipe = ?"
               " AND doublon = ?",
               {l, in.competition, in.team, in.slot}).isValid()) {
        r.status = LicenceLookUpStatus::OwnRow;
        return r;
    }

    // Known players give their names; their clubs give the team's club. Players
    // not found leave the club as typed.
    r.status = LicenceLookUpStatus::Filled;
    r.players = in.players;
    r.club = in.club;
    QString common;
    bool mixed = false;
    for (int k = 0; k < r.players.size(); ++k) {
        const QString lk = StoredLicence(r.players.at(k).licence);
        if (lk.isEmpty())
            break;
        const KnownPlayer p = knownPlayer(lk);
        if (!p.found)
            continue;
        r.players[k].nom = p.nom;
        r.players[k].prenom = p.prenom;
        // A player last seen in a mixed team brings no club of his own.
        const QString club = p.societe.trimmed();
        if (ClubNeedsNoRow(club))
            continue;
        if (common.isEmpty())
            common = club;
        else if (foldText(common) != foldText(club))
            mixed = true;
    }
    if (mixed)
        r.club = MixedClubText();
    else if (!common.isEmpty())
        r.club = common;
    r.askMixed = mixed && !in.mixedTeamsAllowed;
    return r;
}
