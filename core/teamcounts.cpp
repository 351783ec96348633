/*
 * Two counts over a competition's rows: the teams whose progress column in a table reaches a
 * round, and the distinct team numbers among its player rows.
 */
#include "core/teamcounts.h"
#include "core/codes.h"

#include "platform/database.h"

int CountTeamsReachingRound(int competition, Table table, int round)
{
    // The column from the fixed mapping of the tables (core/codes.h).
    return scalar(QStringLiteral("SELECT count(equipe) FROM evolution WHERE concours = ? AND %1 >= ?")
                      .arg(ColumnsOf(table).progress),
                  {competition, round}).toInt();
}

int CountCompetitionTeams(int competition)
{
    return scalar("SELECT count(DISTINCT equipe) FROM equipes WHERE concours = ?", {competition}).toInt();
}
