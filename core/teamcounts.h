#pragma once
// Counts of a competition's teams, read from their evolution rows and team rows.

// The teams of the competition whose round reached in the table is at least
// `round`: `principal` for table 1, `complement` for any other table. Teams left
// out of table B (negative complement) never count for a round of 1 or more.
int CountTeamsReachingRound(int competition, int table, int round);

// Every team registered in the competition, whatever its tables (the distinct
// team numbers of its player rows).
int CountCompetitionTeams(int competition);
