#include "draws/lateentry.h"
#include "core/codes.h"
#include "core/schema.h"
#include "core/changeevents.h"
#include "platform/database.h"

namespace {

// The first free place of round 1, in match order. Found through the index that
// leads with the round and the second side, so that it costs two look-ups however
// many matches the round holds (the rows found, byes and waiting places, are few).
// The lowest number is taken with MIN rather than ORDER BY, which would sort the
// rows found in a temporary tree; Equipe_1 is read from the row that holds the
// minimum (SQLite gives a bare column the values of the MIN row).
bool findFreePlace(int competition, Table table, int& match, int& opponent)
{
    SqlRows q = exec("SELECT MIN(rencontre), Equipe_1 FROM scores INDEXED BY " INDEX_SCORES_EQUIPEKEY2
                       " WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_2 IN (?, ?)"
                       " AND Equipe_1 > 0",
                       {competition, TableCode(table), ByeTeam, WaitingTeam});
    if (!q.next() || q.isNull(0))
        return false;
    match = q.value(0).toInt();
    opponent = q.value(1).toInt();
    return true;
}

// One above every match number the table uses, in its matches and in its bracket
// template, so the new match never shares a number with a later round.
int nextMatchNumber(int competition, Table table)
{
    const int inScores = scalar("SELECT COALESCE(MAX(rencontre), 0) FROM scores WHERE concours = ? AND tableau = ?",
                                {competition, TableCode(table)}).toInt();
    const int inTemplate = scalar("SELECT COALESCE(MAX(rencontre), 0) FROM tirages_zub"
                                  " WHERE concours = ? AND tableau = ?", {competition, TableCode(table)}).toInt();
    return std::max(inScores, inTemplate) + 1;
}

bool teamInRoundOne(int competition, Table table, int team)
{
    return team > 0
        && scalar("SELECT 1 FROM scores INDEXED BY " INDEX_SCORES_EQUIPEKEY1
                  " WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_1 = ?"
                  " UNION ALL SELECT 1 FROM scores INDEXED BY " INDEX_SCORES_EQUIPEKEY2
                  " WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_2 = ? LIMIT 1",
                  {competition, TableCode(table), team, competition, TableCode(table), team}).isValid();
}
}

bool TableDrawn(int competition, Table table)
{
    return scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 LIMIT 1",
                  {competition, TableCode(table)}).isValid();
}

bool TableHasResult(int competition, Table table)
{
    return scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ?"
                  " AND score_1 IS NOT NULL AND score_2 IS NOT NULL"
                  " AND Equipe_1 <> ? AND Equipe_2 <> ? LIMIT 1",
                  {competition, TableCode(table), WaitingTeam, WaitingTeam}).isValid();
}

LateEntryOutcome PreviewLateEntry(int competition, Table table, int team)
{
    LateEntryOutcome out;
    if (!TableDrawn(competition, table)) {
        out.kind = LateEntryKind::NotDrawn;
        return out;
    }
    if (TableHasResult(competition, table)) {
        out.kind = LateEntryKind::RefusedTableHasResult;
        return out;
    }
    if (teamInRoundOne(competition, table, team)) {
        out.kind = LateEntryKind::AlreadyInRoundOne;
        return out;
    }
    if (findFreePlace(competition, table, out.match, out.opponent)) {
        out.kind = LateEntryKind::PlacedInFreePlace;
        return out;
    }
    out.kind = LateEntryKind::NewMatch;
    out.match = nextMatchNumber(competition, table);
    return out;
}

LateEntryOutcome PlaceLateEntry(int competition, Table table, int team)
{
    Transaction t;
    const LateEntryOutcome out = PreviewLateEntry(competition, table, team);
    if (team <= 0 && (out.kind == LateEntryKind::PlacedInFreePlace || out.kind == LateEntryKind::NewMatch))
        throw DbError(QStringLiteral("late entry without a team number"));
    switch (out.kind) {
    case LateEntryKind::PlacedInFreePlace:
        exec("UPDATE scores SET Equipe_2 = ?, score_1 = NULL, score_2 = NULL, score_reel = 0"
             " WHERE concours = ? AND tableau = ? AND tour = 1 AND rencontre = ?",
             {team, competition, TableCode(table), out.match});
        break;
    case LateEntryKind::NewMatch:
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
             " VALUES (?, ?, 1, ?, ?, 0, NULL, NULL)",
             {competition, TableCode(table), out.match, team});
        break;
    case LateEntryKind::NotDrawn:
    case LateEntryKind::RefusedTableHasResult:
    case LateEntryKind::AlreadyInRoundOne:
        t.commit();
        return out;
    }
    // The column from the fixed mapping of the tables (core/codes.h).
    exec(QStringLiteral("UPDATE evolution SET %1 = ? WHERE concours = ? AND equipe = ?").arg(ColumnsOf(table).progress),
         {EnteredTable, competition, team});
    ChangeEvents::announce({Change::Kind::LateEntry, competition, table, 1, out.match});
    t.commit();
    return out;
}
