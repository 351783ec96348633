#pragma once
// Counts of a competition's teams, read from their evolution rows and team rows.
#include "core/codes.h"

// The teams of the competition whose round reached in the table is at least
// `round`: `principal` for table A, `complement` for table B. Teams left
// out of table B (negative complement) never count for a round of 1 or more.
int CountTeamsReachingRound(int competition, Table table, int round);

// Every team registered in the competition, whatever its tables (the distinct
// team numbers of its player rows).
int CountCompetitionTeams(int competition);
