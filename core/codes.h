#pragma once
// The codes the database stores for tables, places and entries. SQL receives
// them as bound values; a literal that stays in SQL text says why.

// concours.abc: the tables a competition plays. A file may hold 3 (tables A, B
// and C) from elsewhere: shown as it is, never written by the program.
constexpr int TableAOnly = 1;
constexpr int TablesAAndB = 2;
constexpr int TablesABC = 3;

// equipes.concours of the pre-registered players: a number of its own, which no
// competition takes (competition numbers start at 1).
constexpr int PreregisteredPlayers = 0;

// scores.tableau, tnequipes.tableau, tirages_zub.tableau.
constexpr int TableA = 1;   // the main table ("Principal")
constexpr int TableB = 2;   // the complementary table, fed by table A's losers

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
