#pragma once
// One competition played from its creation to its honours list through the
// functions the windows call, as an operator would, with each operation timed.
#include "bench/benchoptions.h"
#include "bench/timings.h"

#include <QString>
#include <QStringList>

struct RunResult {
    bool finished = false;      // both finals played, honours filled
    int competition = 0;
    QStringList problems;       // faults found on the way or by the final check
    int resultsA = 0, resultsB = 0;
    int tableBQuestions = 0, tableBYes = 0;
    int boxes = 0;              // message boxes that the logic showed (it should show none)
};

// Plays one competition. With resume set, carries on with the last competition of
// the open database when it is not finished (its own tables; teams up to
// options.teams while table A is not drawn), and creates a new one otherwise.
// Everything it decides is read back from the database, so it can carry on after
// a crash at any moment.
// With a desk, every result is typed into the real windows instead.
class WindowDesk;
RunResult PlayCompetition(const BenchOptions& options, bool resume, OperationTimings& timings,
                          WindowDesk* desk = nullptr);
