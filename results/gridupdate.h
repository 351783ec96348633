#pragma once
// Bringing the two result grids up to date with the rows a save wrote, instead of
// filling them again: the rows the database reports as written since the last fill
// or update are read again by their row ids, and each one's line is removed,
// replaced or added where a fill would put it (PlaceGridLine, results/gridsort.h).
#include "bracket/scoresrow.h"
#include "results/resultgrids.h"

#include <vector>

// The rows of the scores table written since *position (then moved on), read again,
// into *rows; a row whose tableau names neither table is left out. False when they
// cannot be told (too many, a row deleted, the log lost track): the caller fills its
// grids whole.
bool ReadWrittenScoresRows(quint64* position, std::vector<ScoresRow>* rows);
// The same rows, only those of tables A and B of the competition a window shows,
// for a window whose competition may have changed (current): false when it must
// fill its grids whole instead.
bool ReadWrittenRowsOf(int shown, int current, quint64* position, std::vector<ScoresRow>* rows);
// The position a fill starts from: what is written after it is reported.
quint64 ScoresWritePosition();

// The line of each grid a row gives, if any.
bool HasMissingLine(const ScoresRow& r);     // no score, two known teams
MissingLine MissingLineOf(const ScoresRow& r);
bool HasRecordedLine(const ScoresRow& r);    // a score, or a bye
RecordedResultLine RecordedLineOf(const ScoresRow& r);
