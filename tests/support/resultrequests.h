#pragma once
// A table-A result as the operator types it, ready for SaveMatchResult: the match shown,
// its two teams and the two figures typed. A test sets what else it needs (the box the
// Enter came from, the table-B answer, the replace answer).
#include "results/matchentry.h"

inline SaveRequest TypedTableAResult(int competition, int match, int team1, int team2, const QString& score1,
                                     const QString& score2)
{
    SaveRequest r;
    r.competition = competition;
    r.table = Table::A;
    r.match = match;
    r.team1 = team1;
    r.team2 = team2;
    r.score1 = score1;
    r.score2 = score2;
    r.typed = true;
    return r;
}
