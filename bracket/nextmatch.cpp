/*
 * Finds where a match's winner goes in the bracket template. NextMatchIn reads a single template
 * row, ReadNextMatch looks up in the database the row that names the match, and NextMatchesFrom
 * builds the map for a whole round from rows already in memory.
 */
#include "bracket/nextmatch.h"
#include "platform/database.h"

std::optional<NextMatch> NextMatchIn(const TemplateMatch& next, int match)
{
    // A row naming the match on both sides gives side 1; 0 means the row does not name it at all.
    const int side = next.side1 == match ? 1 : next.side2 == match ? 2 : 0;
    if (side == 0)
        return std::nullopt;
    return NextMatch{next.round, next.match, side, next.side1 == 0 || next.side2 == 0};
}

std::optional<NextMatch> ReadNextMatch(int competition, Table table, int match)
{
    // Through the two source indexes of the template.
    SqlRows q = exec("SELECT rencontre, tour, Equipe_1, Equipe_2 FROM tirages_zub"
                     " WHERE concours = ? AND tableau = ? AND Equipe_1 = ?"
                     " UNION ALL SELECT rencontre, tour, Equipe_1, Equipe_2 FROM tirages_zub"
                     " WHERE concours = ? AND tableau = ? AND Equipe_2 = ? LIMIT 1",
                     {competition, TableCode(table), match, competition, TableCode(table), match});
    if (!q.next())
        return std::nullopt;
    // The query returns rencontre before tour, so the first two columns are swapped into
    // TemplateMatch's round, match order.
    return NextMatchIn({q.value(1).toInt(), q.value(0).toInt(), q.value(2).toInt(), q.value(3).toInt()}, match);
}

QHash<int, NextMatch> NextMatchesFrom(const std::vector<TemplateMatch>& bracket, int round)
{
    QHash<int, NextMatch> next;
    for (const TemplateMatch& m : bracket) {
        if (m.round != round + 1)
            continue;
        for (int source : {m.side1, m.side2})
            if (source > 0)   // a bye side (0) is no match
                next.insert(source, *NextMatchIn(m, source));
    }
    return next;
}
