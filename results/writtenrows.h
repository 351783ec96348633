#pragma once
// The scores rows a result's save wrote, read once inside its transaction after its
// last write, for the readers that bring themselves up to date after it (the
// remaining counts, the two result grids): what they would read again after the
// commit, each in a statement of its own, they take from here.
//
// The rows kept stand for the rows as they are for as long as nothing else is
// written to scores: a later write, or the action's rollback, drops them, and a
// reader then reads the rows again as before.
#include "bracket/scoresrow.h"

#include <optional>

// One row as the action left it.
struct WrittenRow {
    qint64 id = 0;
    bool exists = false;            // false: deleted
    std::optional<ScoresRow> row;   // empty when deleted or its tableau names neither table
};

// Inside an action's transaction, after its last write to scores: the rows written
// since the rows last kept (each once) are read and kept. Nothing is kept when they
// cannot all be told or are more than a reader would place one by one.
void KeepWrittenScoresRows();

// The row of this id as kept, while the rows kept still stand (neither rolled back
// nor followed by another write to scores); nullptr otherwise, and the reader reads
// the row itself.
const WrittenRow* KeptWrittenRow(qint64 id);
