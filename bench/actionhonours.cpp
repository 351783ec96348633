/*
 * Fills a table's honours rows the way the honours window does and counts them, keeping the team
 * of the last winner row.
 */
#include "bench/benchactions.h"

#include "honours/honourslines.h"

HonoursFill FillBenchHonours(int competition, Table table)
{
    HonoursFill fill;
    const std::vector<HonoursRow> rows = FillHonoursRows(competition, table, true);
    fill.rows = int(rows.size());
    for (const HonoursRow& r : rows)
        if (r.kind == HonoursRowKind::Winner)
            fill.winner = r.first.team;
    return fill;
}
