#pragma once
// What the disk and SQLite allow, measured beside the program's own figures so that
// each of them reads as a ratio: a bare durable commit, and the bare insertion of a
// draw's rows and its table's template.
#include "core/codes.h"
#include "bench/timings.h"

#include <QString>

// Times `samples` bare commits of four statements (BEGIN, an insert, an update,
// COMMIT) on a file of its own in folder, in WAL mode with synchronous FULL, and
// records them as "disk floor". The file is removed afterwards. False with *error
// when the file cannot be used.
bool MeasureDiskFloor(const QString& folder, int samples, OperationTimings& timings, QString* error);

// Copies the scores, tnequipes and tirages_zub rows of one table of the competition
// (as the draw and the table's first result wrote them) into an empty copy of those
// tables and their indexes, in a file of its own in folder, in one transaction with
// synchronous FULL, `samples` times, and records the durations as "insert floor".
// The rows are read before the clock starts. False with *error on failure.
bool MeasureInsertFloor(const QString& folder, int competition, Table table, int samples,
                        OperationTimings& timings, QString* error);
