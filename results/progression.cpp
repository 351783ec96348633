/*
 * Applies to the database what one stored knock-out result changes. The competition row, and for a
 * table-A loser the state of table B, are read once as ResultFacts before the first write. At a
 * table's first result the code builds the bracket template, and for table B it turns unfilled
 * waiting places into byes. It then raises the current round, advances the winner and the byes,
 * and sends a table-A loser towards table B; when the operator must be asked, it throws
 * TableBQuestionNeeded. A correction (correction == 1) instead puts the new winner into the
 * later-round rows and swaps evolution progress. Every writer commits its Transaction only at its
 * end, so a throw leaves its writes uncommitted.
 */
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

// A waiting place of table B's round 1 that no table-A loser has filled by the
// table's first result can never be filled any more: it becomes a bye.
void turnWaitingPlacesIntoByes(int competition)
{
    // Only round-1 rows of table B whose first side holds a team and whose second side still waits
    // are changed, and their scores are cleared.
    exec("UPDATE scores INDEXED BY " INDEX_SCORES_EQUIPEKEY2 " SET Equipe_2 = ?, score_1 = NULL, score_2 = NULL"
         " WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_2 = ? AND Equipe_1 > 0",
         {ByeTeam, competition, TableCode(Table::B), WaitingTeam});
}

void exchangeProgress(int competition, int winner, int loser, bool principal, bool complement)
{
    // Both rows are read before any update, so the values are exchanged rather than overwritten.
    // Winner principal 3 and loser principal 1 become 1 and 3.
    SqlRows q = exec("SELECT equipe, principal, complement FROM evolution WHERE concours = ? AND equipe IN (?, ?)",
                       {competition, winner, loser});
    int wp = 0, wc = 0, lp = 0, lc = 0;
    bool haveW = false, haveL = false;
    while (q.next()) {
        // Any row that is not the winner's is taken as the loser's.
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
    // If either team has no evolution row, nothing is exchanged.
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

bool TableBBegun(int competition)
{
    // A row counts only with both scores set and no WaitingTeam on either side.
    return scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ?"
                  " AND score_1 IS NOT NULL AND score_2 IS NOT NULL AND Equipe_1 <> ? AND Equipe_2 <> ? LIMIT 1",
                  {competition, TableCode(Table::B), WaitingTeam, WaitingTeam}).isValid();
}

bool StandsInTableBRoundOne(int competition, int team)
{
    // A team of 0 or less is never looked up. The two SELECTs look up each side of the match
    // separately.
    return team > 0
        && scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_1 = ?"
                  " UNION ALL SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_2 = ?"
                  " LIMIT 1",
                  {competition, TableCode(Table::B), team, competition, TableCode(Table::B), team}).isValid();
}

TableBStanding ReadTableBStanding(int competition, int loser)
{
    // One statement: whether table B has a result, whether it is drawn, and whether
    // the loser stands in its round 1 (by each of its two places).
    SqlRows q = exec("SELECT"
                     " EXISTS (SELECT 1 FROM scores WHERE concours = ? AND tableau = ?"
                     " AND score_1 IS NOT NULL AND score_2 IS NOT NULL AND Equipe_1 <> ? AND Equipe_2 <> ?),"
                     " EXISTS (SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1),"
                     " EXISTS (SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_1 = ?"
                     " UNION ALL SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_2 = ?)",
                     {competition, TableCode(Table::B), WaitingTeam, WaitingTeam, competition, TableCode(Table::B),
                      competition, TableCode(Table::B), loser, competition, TableCode(Table::B), loser});
    // With no row read, all three flags stay false.
    TableBStanding b;
    if (q.next()) {
        b.begun = q.value(0).toBool();
        b.drawn = q.value(1).toBool();
        // A loser of 0 or less is never counted as standing in round 1.
        b.loserInRoundOne = loser > 0 && q.value(2).toBool();
    }
    return b;
}

bool TableBQuestionApplies(int competition, int loser)
{
    return loser > 0 && ReadTableBStanding(competition, loser).questionApplies();
}

ResultFacts ReadResultFacts(int competition, Table table, int round, int loser, int correction)
{
    ResultFacts f;
    SqlRows q = exec("SELECT zub, nbtours_a, nbtours_b, tourpri, tourcom FROM concours WHERE concours = ?", {competition});
    // An unknown competition gives found false, roundCount 0 and no table-B read.
    if (!q.next())
        return f;
    f.found = true;
    f.progressionRuns = q.value(0).toBool();
    const bool a = table == Table::A;
    // Table A reads nbtours_a and tourpri; table B reads nbtours_b and tourcom.
    f.roundCount = q.value(a ? 1 : 2).toInt();
    f.currentRound = q.value(a ? 3 : 4).toInt();
    f.loser = loser;
    // Table B is read only for a table-A result that is not a correction and has a positive loser.
    if (a && correction != 1 && loser > 0) {
        int count = f.roundCount;
        // A table not built yet has no stored count, so the count comes from the figures of its
        // first round.
        if (count == 0) {
            const FirstRoundFigures figures = ReadFirstRoundFigures(competition, Table::A);
            count = int(RoundStructureFromFirstRound(figures.playing, figures.byes).size());
        }
        // The final sends no loser anywhere: table B is not read for it.
        if (round < count - 1) {
            // With count 5, round 3 reads table B, but round 4, the final, does not.
            f.tableB = ReadTableBStanding(competition, loser);
            f.tableBRead = true;
        }
    }
    return f;
}

bool ResultNeedsTableBQuestion(const ResultFacts& facts, Table table, int correction)
{
    // A false tableBRead (table B, a correction, the final, or no loser) means no question.
    return table == Table::A && correction != 1 && facts.tableBRead && facts.loser > 0
        && facts.tableB.questionApplies();
}

bool ResultNeedsTableBQuestion(int competition, int round, Table table, int loser, int correction)
{
    // Avoids reading anything for results that can never ask.
    if (table != Table::A || correction == 1)
        return false;
    return ResultNeedsTableBQuestion(ReadResultFacts(competition, table, round, loser, correction), table, correction);
}

namespace {

void sendLoserToTableB(int competition, int loser, TableBAnswer answer, const TableBStanding& b)
{
    // A begun table B, or a loser already in its round 1, leaves everything unchanged.
    if (loser <= 0 || b.begun || b.loserInRoundOne)
        return;
    Transaction t;
    if (!b.drawn) {
        // A team that already takes part in table B keeps its place.
        exec("UPDATE evolution SET complement = ? WHERE concours = ? AND equipe = ? AND complement < ?",
             {LeftOutOfTableB, competition, loser, EnteredTable});
        t.commit();
        return;
    }
    switch (answer) {
    case TableBAnswer::NotAsked:
        // Nothing is committed; the caller asks, then saves again with the answer.
        throw TableBQuestionNeeded();
    case TableBAnswer::No:
        // Unlike the undrawn case, this sets the loser as a candidate whatever its present
        // complement.
        exec("UPDATE evolution SET complement = ? WHERE concours = ? AND equipe = ?",
             {LeftOutOfTableB, competition, loser});
        break;
    case TableBAnswer::Yes: {
        const LateEntryOutcome out = PlaceLateEntry(competition, Table::B, loser);
        // Only a free place or a new match counts as placed; any other outcome throws before the
        // commit.
        if (out.kind != LateEntryKind::PlacedInFreePlace && out.kind != LateEntryKind::NewMatch)
            throw ProgressionError(QStringLiteral("Le perdant n'a pas pu être inscrit au tableau B."));
        break;
    }
    }
    t.commit();
}

} // namespace

void SendLoserToTableB(int competition, int loser, TableBAnswer answer)
{
    if (loser <= 0)
        return;
    sendLoserToTableB(competition, loser, answer, ReadTableBStanding(competition, loser));
}

bool PlayedInTableB(int competition, int team)
{
    // Same result test as TableBBegun, limited to matches that include the team.
    return team > 0
        && scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND (Equipe_1 = ? OR Equipe_2 = ?)"
                  " AND score_1 IS NOT NULL AND score_2 IS NOT NULL AND Equipe_1 <> ? AND Equipe_2 <> ? LIMIT 1",
                  {competition, TableCode(Table::B), team, team, WaitingTeam, WaitingTeam}).isValid();
}

bool CorrectionChangesWinner(int competition, Table table, int round, int loser)
{
    // The loser standing in any later round of the same table shows that it went on as the
    // previous winner.
    return scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour > ? AND (Equipe_1 = ? OR Equipe_2 = ?)"
                  " LIMIT 1",
                  {competition, TableCode(table), round, loser, loser}).isValid();
}

int TableBKeptByCorrection(int competition, Table table, int round, int winner, int loser)
{
    // Returns the team number of the new winner, or 0.
    if (table != Table::A || !CorrectionChangesWinner(competition, table, round, loser))
        return 0;
    return PlayedInTableB(competition, winner) ? winner : 0;
}

void CorrectEnteredResult(int competition, Table table, int round, int winner, int loser)
{
    Transaction t;
    std::vector<std::pair<qint64, int>> sides;   // row, side (1 or 2) holding the loser
    // The two SELECTs use separate indexes, one for each side of a match.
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
        // Each later-round place of the old winner passes to the new winner.
        if (side == 1)
            exec("UPDATE scores SET Equipe_1 = ? WHERE rowid = ?", {winner, row});
        else
            exec("UPDATE scores SET Equipe_2 = ? WHERE rowid = ?", {winner, row});
    }
    if (table == Table::A) {
        // The old loser (the new winner) leaves table B to the new loser, as long as
        // it has played no match there; once it has, table B stays as it stands.
        if (!PlayedInTableB(competition, winner)) {
            // Swaps the two teams in every table-B row that holds either one: with winner 7 and
            // loser 12, a row (7, 30) becomes (12, 30).
            exec("UPDATE scores SET"
                 " Equipe_1 = CASE WHEN Equipe_1 = ? THEN ? WHEN Equipe_1 = ? THEN ? ELSE Equipe_1 END,"
                 " Equipe_2 = CASE WHEN Equipe_2 = ? THEN ? WHEN Equipe_2 = ? THEN ? ELSE Equipe_2 END"
                 " WHERE concours = ? AND tableau = ? AND (Equipe_1 IN (?, ?) OR Equipe_2 IN (?, ?))",
                 {winner, loser, loser, winner, winner, loser, loser, winner, competition, TableCode(Table::B), winner, loser,
                  winner, loser});
            // Both progress columns are swapped here; table B already played keeps complement, and
            // a table-B correction swaps only complement.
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
    // Facts are read inside this transaction, before any write.
    ProcessMatchResult(state, competition, round, table, match, winner, loser, correction, answer,
                       ReadResultFacts(competition, table, round, loser, correction));
    t.commit();
}

void ProcessMatchResult(CompetitionState& state, int competition, int round, Table table, int match, int winner,
                        int loser, int correction, TableBAnswer answer, const ResultFacts& facts)
{
    Transaction t;
    // A table-A correction only repairs: no template, no current round, no advance.
    if (table == Table::A && correction == 1) {
        CorrectEnteredResult(competition, table, round, winner, loser);
        t.commit();
        return;
    }
    bool firstResult = false;
    BracketResult built;
    int roundCount = facts.roundCount;
    // A round count of 0 means the table has no template yet, so this is its first result.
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
        // From here the freshly built count replaces the stored 0.
        roundCount = built.roundCount;
        firstResult = true;
    }
    // Every result that is not a correction brings the current round up to its own
    // round, whatever its kind, the final included; it never moves it back.
    if (correction != 1 && round > facts.currentRound)
        StoreCurrentRound(state, competition, table, round);
    // With roundCount 5, round 4 returns here.
    if (round >= roundCount - 1) {
        t.commit();
        return;   // the final: no advance, no loser step
    }
    // A table-B correction is reached only below the final, after the current-round step, which it
    // skips.
    if (table == Table::B && correction == 1) {
        CorrectEnteredResult(competition, table, round, winner, loser);
        t.commit();
        return;
    }
    AdvanceWinner(competition, table, match, winner, roundCount);
    if (firstResult)
        AdvanceByes(competition, table, round, built.matches);
    if (table == Table::A) {
        // Table B as read before the first write: the writes above touch table A only.
        sendLoserToTableB(competition, loser, answer,
                          facts.tableBRead ? facts.tableB : ReadTableBStanding(competition, loser));
    }
    t.commit();
}
