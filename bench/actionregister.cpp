/*
 * Creates clubs and registers teams for the bench through the registration logic, with player
 * names generated from the numbers. Also passes on the competition's next team number.
 */
#include "bench/benchactions.h"

#include "registration/clubs.h"
#include "registration/teams.h"

bool EnsureBenchClub(const QString& club, QString* error)
{
    // A club that needs no row, or that already exists, is accepted without a write. CreateClub
    // returning zero or less counts as a refusal.
    if (ClubNeedsNoRow(club) || ClubExists(club))
        return true;
    if (CreateClub(club) <= 0) {
        if (error)
            *error = QStringLiteral("club %1 not created").arg(club);
        return false;
    }
    return true;
}

bool RegisterBenchTeam(const TeamEntry& entry, QString* error)
{
    TeamForm form;
    form.competition = entry.competition;
    form.team = entry.team;
    form.club = entry.club;
    // There is one player per slot. The first field joins competition, team and slot, so no two
    // bench players share it: competition 3, team 7, slot 0 gives B3-7-0. Surnames follow the
    // team, and first names follow the slot counted from 1.
    for (int slot = 0; slot < entry.players; ++slot)
        form.players.append(TeamPlayer{QStringLiteral("B%1-%2-%3").arg(entry.competition).arg(entry.team).arg(slot),
                                       QStringLiteral("Nom%1").arg(entry.team),
                                       QStringLiteral("Prenom%1").arg(slot + 1)});
    form.tableA = entry.tableA;
    form.tableB = entry.tableB;
    const SaveOutcome out = SaveTeam(form);
    if (out.status != SaveStatus::Saved) {
        if (error)
            *error = QStringLiteral("team %1 not saved (status %2)").arg(entry.team).arg(int(out.status));
        return false;
    }
    return true;
}

int NextBenchTeamNumber(int competition) { return NextTeamNumber(competition); }
