#include "results/progression.h"
#include "core/codes.h"
#include "core/schema.h"

#include "bracket/advance.h"
#include "bracket/bracket.h"
#include "core/competitions.h"
#include "core/competitionstate.h"
#include "draws/lateentry.h"

#include <utility>
#include <vector>

namespace {

// The table's current round becomes round when it stood below it (read from the
// row, inside the caller's transaction).
void raiseCurrentRound(CompetitionState& state, int competition, Table table, int round)
{
    const int current = scalar(QStringLiteral("SELECT %1 FROM concours WHERE concours = ?")
                                   .arg(ColumnsOf(table).currentRound),
                               {competition}).toInt();
    if (round > current)
        StoreCurrentRound(state, competition, table, round);
}

// A waiting place of table B's round 1 that no table-A loser has filled by the
// table's first result can never be filled any more: it becomes a bye.
void turnWaitingPlacesIntoByes(int competition)
{
    exec("UPDATE scores INDEXED BY " INDEX_SCORES_EQUIPEKEY2 " SET Equipe_2 = ?, score_1 = NULL, score_2 = NULL"
         " WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_2 = ? AND Equipe_1 > 0",
         {ByeTeam, competition, TableCode(Table::B), WaitingTeam});
}

void exchangeProgress(int competition, int winner, int loser, bool principal, bool complement)
{
    SqlRows q = exec("SELECT equipe, principal, complement FROM evolution WHERE concours = ? AND equipe IN (?, ?)",
                       {competition, winner, loser});
    int wp = 0, wc = 0, lp = 0, lc = 0;
    bool haveW = false, haveL = false;
    while (q.next()) {
        if (q.value(0).toInt() == winner) {
            haveW = true;
            wp = q.value(1).toInt();
            wc = q.value(2).toInt();
        } else {
            haveL = true;
            lp = q.value(1).toInt();
            lc = q.value(2).toInt();
        }
    }
    if (!haveW || !haveL)
        return;
    if (principal) {
        exec("UPDATE evolution SET principal = ? WHERE concours = ? AND equipe = ?", {lp, competition, winner});
        exec("UPDATE evolution SET principal = ? WHERE concours = ? AND equipe = ?", {wp, competition, loser});
    }
    if (complement) {
        exec("UPDATE evolution SET complement = ? WHERE concours = ? AND equipe = ?", {lc, competition, winner});
        exec("UPDATE evolution SET complement = ? WHERE concours = ? AND equipe = ?", {wc, competition, loser});
    }
}

} // namespace

QString TableBQuestionText()
{
    return QStringLiteral("Le lancement du tableau B a déjà été effectué.\r\n"
                          "Aucun résultat n'a encore été enregistré\r\n"
                          "Voulez-vous y inscrire le perdant de cette rencontre");
}

int CountFinishedMatches(int competition, Table table, int round)
{
    return scalar("SELECT count(*) FROM (SELECT 1 FROM scores INDEXED BY " INDEX_SCORES_COUNTED
                  " WHERE concours = ? AND tableau = ? AND tour = ?"
                  " AND score_1 > 0 AND score_2 > 0 AND Equipe_1 > 0 AND Equipe_2 > 0 LIMIT 2)",
                  {competition, TableCode(table), round}).toInt();
}

bool TableBBegun(int competition)
{
    return scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ?"
                  " AND score_1 IS NOT NULL AND score_2 IS NOT NULL AND Equipe_1 <> ? AND Equipe_2 <> ? LIMIT 1",
                  {competition, TableCode(Table::B), WaitingTeam, WaitingTeam}).isValid();
}

bool StandsInTableBRoundOne(int competition, int team)
{
    return team > 0
        && scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_1 = ?"
                  " UNION ALL SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_2 = ?"
                  " LIMIT 1",
                  {competition, TableCode(Table::B), team, competition, TableCode(Table::B), team}).isValid();
}

bool TableBQuestionApplies(int competition, int loser)
{
    return loser > 0 && !TableBBegun(competition) && TableDrawn(competition, Table::B)
        && !StandsInTableBRoundOne(competition, loser);
}

bool ResultNeedsTableBQuestion(int competition, int round, Table table, int loser, int correction)
{
    if (table != Table::A || correction == 1)
        return false;
    int count = StoredRoundCount(competition, Table::A);
    if (count == 0) {
        const FirstRoundFigures f = ReadFirstRoundFigures(competition, Table::A);
        count = int(RoundStructureFromFirstRound(f.playing, f.byes).size());
    }
    if (round >= count - 1)
        return false;
    return TableBQuestionApplies(competition, loser);
}

void SendLoserToTableB(int competition, int loser, TableBAnswer answer)
{
    if (loser <= 0 || TableBBegun(competition) || StandsInTableBRoundOne(competition, loser))
        return;
    Transaction t;
    if (!TableDrawn(competition, Table::B)) {
        // A team that already takes part in table B keeps its place.
        exec("UPDATE evolution SET complement = ? WHERE concours = ? AND equipe = ? AND complement < ?",
             {LeftOutOfTableB, competition, loser, EnteredTable});
        t.commit();
        return;
    }
    switch (answer) {
    case TableBAnswer::NotAsked:
        throw TableBQuestionNeeded();
    case TableBAnswer::No:
        exec("UPDATE evolution SET complement = ? WHERE concours = ? AND equipe = ?",
             {LeftOutOfTableB, competition, loser});
        break;
    case TableBAnswer::Yes: {
        const LateEntryOutcome out = PlaceLateEntry(competition, Table::B, loser);
        if (out.kind != LateEntryKind::PlacedInFreePlace && out.kind != LateEntryKind::NewMatch)
            throw ProgressionError(QStringLiteral("Le perdant n'a pas pu être inscrit au tableau B."));
        break;
    }
    }
    t.commit();
}

bool PlayedInTableB(int competition, int team)
{
    return team > 0
        && scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND (Equipe_1 = ? OR Equipe_2 = ?)"
                  " AND score_1 IS NOT NULL AND score_2 IS NOT NULL AND Equipe_1 <> ? AND Equipe_2 <> ? LIMIT 1",
                  {competition, TableCode(Table::B), team, team, WaitingTeam, WaitingTeam}).isValid();
}

bool CorrectionChangesWinner(int competition, Table table, int round, int loser)
{
    return scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour > ? AND (Equipe_1 = ? OR Equipe_2 = ?)"
                  " LIMIT 1",
                  {competition, TableCode(table), round, loser, loser}).isValid();
}

int TableBKeptByCorrection(int competition, Table table, int round, int winner, int loser)
{
    if (table != Table::A || !CorrectionChangesWinner(competition, table, round, loser))
        return 0;
    return PlayedInTableB(competition, winner) ? winner : 0;
}

void CorrectEnteredResult(int competition, Table table, int round, int winner, int loser)
{
    Transaction t;
    std::vector<std::pair<qint64, int>> sides;   // row, side (1 or 2) holding the loser
    SqlRows q = exec("SELECT rowid, Equipe_1, Equipe_2 FROM scores INDEXED BY " INDEX_SCORES_EQUIPES
                       " WHERE concours = ? AND tableau = ? AND Equipe_1 = ? AND tour > ?"
                       " UNION ALL SELECT rowid, Equipe_1, Equipe_2 FROM scores INDEXED BY " INDEX_SCORES_EQUIPE2
                       " WHERE concours = ? AND tableau = ? AND Equipe_2 = ? AND tour > ?",
                       {competition, TableCode(table), loser, round, competition, TableCode(table), loser, round});
    while (q.next())
        sides.push_back({q.value(0).toLongLong(), q.value(1).toInt() == loser ? 1 : 2});
    if (sides.empty()) {
        // The previous winner stays the winner (or the match is the final).
        t.commit();
        return;
    }
    for (const auto& [row, side] : sides) {
        if (side == 1)
            exec("UPDATE scores SET Equipe_1 = ? WHERE rowid = ?", {winner, row});
        else
            exec("UPDATE scores SET Equipe_2 = ? WHERE rowid = ?", {winner, row});
    }
    if (table == Table::A) {
        // The old loser (the new winner) leaves table B to the new loser, as long as
        // it has played no match there; once it has, table B stays as it stands.
        if (!PlayedInTableB(competition, winner)) {
            exec("UPDATE scores SET"
                 " Equipe_1 = CASE WHEN Equipe_1 = ? THEN ? WHEN Equipe_1 = ? THEN ? ELSE Equipe_1 END,"
                 " Equipe_2 = CASE WHEN Equipe_2 = ? THEN ? WHEN Equipe_2 = ? THEN ? ELSE Equipe_2 END"
                 " WHERE concours = ? AND tableau = ? AND (Equipe_1 IN (?, ?) OR Equipe_2 IN (?, ?))",
                 {winner, loser, loser, winner, winner, loser, loser, winner, competition, TableCode(Table::B), winner, loser,
                  winner, loser});
            exchangeProgress(competition, winner, loser, true, true);
        } else {
            exchangeProgress(competition, winner, loser, true, false);
        }
    } else {
        exchangeProgress(competition, winner, loser, false, true);
    }
    t.commit();
}

void ProcessMatchResult(CompetitionState& state, int competition, int round, Table table, int match, int winner,
                        int loser, int correction, TableBAnswer answer)
{
    Transaction t;
    if (table == Table::A && correction == 1) {
        CorrectEnteredResult(competition, table, round, winner, loser);
        t.commit();
        return;
    }
    bool firstResult = false;
    BracketResult built;
    int roundCount = StoredRoundCount(competition, table);
    if (roundCount == 0) {
        if (table == Table::B)
            turnWaitingPlacesIntoByes(competition);
        built = BuildBracketTemplate(state, competition, table, 2, true);
        if (built.status == BracketStatus::AlreadyBuilt)
            throw ProgressionError(QStringLiteral("La suite du tableau existe déjà sans son nombre de tours : "
                                                  "le résultat n'a pas été enregistré."));
        if (built.status != BracketStatus::Built)
            throw ProgressionError(QStringLiteral("La suite du tableau ne peut pas être construite : "
                                                  "le tour 1 ne correspond pas au nombre d'équipes."));
        roundCount = built.roundCount;
        firstResult = true;
    }
    // Every result that is not a correction brings the current round up to its own
    // round, whatever its kind, the final included; it never moves it back.
    if (correction != 1)
        raiseCurrentRound(state, competition, table, round);
    if (round >= roundCount - 1) {
        t.commit();
        return;   // the final: no advance, no loser step
    }
    if (table == Table::B && correction == 1) {
        CorrectEnteredResult(competition, table, round, winner, loser);
        t.commit();
        return;
    }
    AdvanceWinner(competition, table, match, winner);
    if (firstResult)
        AdvanceByes(competition, table, round, built.matches);
    if (table == Table::A)
        SendLoserToTableB(competition, loser, answer);
    t.commit();
}
