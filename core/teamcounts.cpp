#include "core/teamcounts.h"
#include "core/codes.h"

#include "platform/database.h"

int CountTeamsReachingRound(int competition, Table table, int round)
{
    const QVariant n = table == Table::A
        ? scalar("SELECT count(equipe) FROM evolution WHERE concours = ? AND principal >= ?", {competition, round})
        : scalar("SELECT count(equipe) FROM evolution WHERE concours = ? AND complement >= ?", {competition, round});
    return n.toInt();
}

int CountCompetitionTeams(int competition)
{
    return scalar("SELECT count(DISTINCT equipe) FROM equipes WHERE concours = ?", {competition}).toInt();
}
