#pragma once
// The number of matches of a table still to be played between two known teams
// (no score yet, a real second team), in every round, kept up to date from the
// scores rows the program writes: after the first count of a competition's table,
// each call reads again only the rows written since, so that it costs the same
// whatever the size of the table.
//
// Rows written by another program are not seen; the count is for display and no
// write depends on it.
#include "core/codes.h"

int CountRemainingMatches(int competition, Table table);
