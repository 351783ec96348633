#pragma once
// The codes the database stores for tables, places and entries. SQL receives
// them as bound values; a literal that stays in SQL text says why.
#include <optional>

// concours.abc: the tables a competition plays. A file may hold 3 (tables A, B
// and C) from elsewhere: shown as it is, never written by the program.
constexpr int TableAOnly = 1;
constexpr int TablesAAndB = 2;
constexpr int TablesABC = 3;

// equipes.concours of the pre-registered players: a number of its own, which no
// competition takes (competition numbers start at 1).
constexpr int PreregisteredPlayers = 0;

// A competition's table: scores.tableau, tnequipes.tableau, tirages_zub.tableau
// store its value (1 or 2), which never changes.
enum class Table {
    A = 1,   // the main table ("Principal")
    B = 2,   // the complementary table, fed by table A's losers
};

// The stored value of a table, for binding into SQL.
constexpr int TableCode(Table table) { return static_cast<int>(table); }
// The table a stored value names; nullopt for any value but 1 and 2 (a row from
// elsewhere, or no row): such a row belongs to no table of the program.
constexpr std::optional<Table> TableFromCode(int code)
{
    if (code == TableCode(Table::A))
        return Table::A;
    if (code == TableCode(Table::B))
        return Table::B;
    return std::nullopt;
}
// The place of a table in a two-element array: 0 for A, 1 for B; and the table at
// such a place (0 gives A, any other B).
constexpr int TableIndex(Table table) { return table == Table::A ? 0 : 1; }
constexpr Table TableAtIndex(int index) { return index == 0 ? Table::A : Table::B; }

// The columns that hold a table's figures, the one place that names them by table.
// They are fixed names of our own, never data: statement text may take them (as
// "%1" filled with QString::arg), so that each table keeps one statement text of
// its own (statements are prepared once per text); every value stays bound.
struct TableColumnNames {
    const char* currentRound;   // concours: tourpri / tourcom, 0 = not drawn
    const char* roundCount;     // concours: nbtours_a / nbtours_b, 0 = not built
    const char* progress;       // evolution: principal / complement, the round reached
};
constexpr TableColumnNames ColumnsOf(Table table)
{
    return table == Table::A ? TableColumnNames{"tourpri", "nbtours_a", "principal"}
                             : TableColumnNames{"tourcom", "nbtours_b", "complement"};
}

// scores.Equipe_1 / Equipe_2 besides real team numbers (which are positive).
constexpr int ByeTeam = 0;        // no opponent: a bye (a cadrage bye holds score_1 = 0)
constexpr int WaitingTeam = -9;   // a place kept for a qualifier still to come; both scores hold it too

// evolution.principal (table A) and evolution.complement (table B): 0 not in the
// table, 1 entered, n > 1 the round reached; a negative complement marks a team
// entitled to table B but left out of it (shown red).
constexpr int NotInTable = 0;
constexpr int EnteredTable = 1;
constexpr int LeftOutOfTableB = -1;

// equipes.engage: the table boxes ticked at registration (A = 1, B = 2, both = 3).
constexpr int EngagedNone = 0;
constexpr int EngagedA = 1;
constexpr int EngagedBOnly = 2;
constexpr int EngagedBoth = 3;
