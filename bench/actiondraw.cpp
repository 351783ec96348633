/*
 * Draws round 1 of a table and switches teams into table B for the bench, each through the logic
 * the windows call. A refusal is reported as text carrying the step number that was reached.
 */
#include "bench/benchactions.h"
#include "core/competitionstate.h"

#include "draws/participation.h"
#include "draws/tabledraw.h"
#include "results/progression.h"

bool DrawBenchTable(int competition, Table table, bool cadrage, QString* error)
{
    LaunchRequest request;
    request.competition = competition;
    request.table = table;
    request.cadrage = cadrage;
    LaunchOutcome out = LaunchDraw(CompetitionState::instance(), request);
    // Only the left-out question is answered, and only once. The request is sent again with
    // leftOutAccepted set, and any step other than Drawn after that counts as a failure.
    if (out.step == LaunchStep::AskLeftOut) {
        // The bench switches every candidate in first; a left-out team here would
        // be one that a crash kept from its switch. The operator goes on.
        request.leftOutAccepted = true;
        out = LaunchDraw(CompetitionState::instance(), request);
    }
    if (out.step != LaunchStep::Drawn) {
        if (error)
            *error = QStringLiteral("table %1 not drawn (step %2)").arg(TableCode(table)).arg(int(out.step));
        return false;
    }
    return true;
}

// These pass straight through to the draw logic's own checks of round 1 and of table B.
bool BenchTableDrawn(int competition, Table table) { return FirstRoundDrawn(competition, table); }
bool BenchTableBBegun(int competition) { return TableBBegun(competition); }

bool SwitchIntoTableB(int competition, int team, QString* error)
{
    const SwitchStep step = ToggleTableBParticipation(competition, team);
    // Any step other than NowTakesPart, whatever the toggle did, is a failure and is reported with
    // its number.
    if (step != SwitchStep::NowTakesPart) {
        if (error)
            *error = QStringLiteral("team %1 not switched into table B (step %2)").arg(team).arg(int(step));
        return false;
    }
    return true;
}
