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

#include <QtGlobal>
#include <vector>

int CountRemainingMatches(int competition, Table table);

// Inside an action's transaction, after its last write to scores: the counts take
// the rows it wrote once it commits (read now, inside it, each once; the rows of
// finished, written with a score, are known to count no more), so that the count
// shown after the action reads nothing. A rollback keeps nothing, and the next count
// reads those rows as they stand.
void KeepRemainingCountsAtCommit(int competition, const std::vector<qint64>& finished);
