/*
 * Launches and cancels the round-1 draw of one table, and reads what the draw window shows. The
 * window calls LaunchDraw more than once. The first calls may return a question, and the window
 * calls again with the answer set in the request. The checks run before any write and again inside
 * the transaction. Every write and the change announcement happen before the commit. Tables are
 * told apart by TableCode, and each query is limited to one competition.
 */
#include "draws/tabledraw.h"
#include "core/changeevents.h"
#include "core/codes.h"
#include "core/messages.h"
#include "core/competitions.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "platform/database.h"

namespace {

// Removes the table's matches, structure and template, and marks it not drawn.
void clearTable(CompetitionState& state, int competition, Table table)
{
    // The match rows, the round structure and the template are deleted only for this competition
    // and this table code. Other tables keep their rows.
    exec("DELETE FROM scores WHERE concours = ? AND tableau = ?", {competition, TableCode(table)});
    exec("DELETE FROM tnequipes WHERE concours = ? AND tableau = ?", {competition, TableCode(table)});
    exec("DELETE FROM tirages_zub WHERE concours = ? AND tableau = ?", {competition, TableCode(table)});
    // The current round and the round count go back to 0 through state. A fresh draw then starts
    // from round 1 with no rounds recorded.
    StoreCurrentRound(state, competition, table, 0);
    StoreRoundCount(state, competition, table, 0);
}

// Table B's byes become places waiting for a table-A loser while table-A matches of
// the rounds that still feed table B are unplayed.
int makeWaitingPlaces(int competition)
{
    // Table-A rounds below Tour_verser still feed table B. open counts their real matches, where
    // neither side is a bye, that have no score yet.
    const int transferRound = scalar("SELECT Tour_verser FROM concours WHERE concours = ?", {competition}).toInt();
    const int open = scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = ? AND tour < ?"
                            " AND Equipe_1 <> ? AND Equipe_2 <> ? AND score_1 IS NULL AND score_2 IS NULL",
                            {competition, TableCode(Table::A), transferRound, ByeTeam, ByeTeam}).toInt();
    // When all those matches are played, the byes stay byes and nothing is written.
    if (open == 0)
        return 0;
    // Only round-1 bye rows of table B that have no score change. The bye side and both scores are
    // set to WaitingTeam. TableHasResults skips rows whose Equipe_2 is WaitingTeam, so these rows
    // never count as results.
    SqlRows q = exec("UPDATE scores SET Equipe_2 = ?, score_1 = ?, score_2 = ?"
                       " WHERE concours = ? AND tableau = ? AND tour = 1 AND Equipe_2 = ?"
                       " AND score_1 IS NULL AND score_2 IS NULL",
                       {WaitingTeam, WaitingTeam, WaitingTeam, competition, TableCode(Table::B), ByeTeam});
    return q.numRowsAffected();
}

} // namespace

int CountLeftOutOfTableB(int competition)
{
    // Any negative complement marks a team left out.
    return scalar("SELECT count(*) FROM evolution WHERE concours = ? AND complement < 0", {competition}).toInt();
}

bool TableHasResults(int competition, Table table)
{
    // isValid is true only when the query finds a row. One fully scored match with a real second
    // team is enough.
    return scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND score_1 IS NOT NULL"
                  " AND score_2 IS NOT NULL AND Equipe_2 <> ? LIMIT 1", {competition, TableCode(table), WaitingTeam}).isValid();
}

bool TableHasRows(int competition, Table table)
{
    return scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? LIMIT 1", {competition, TableCode(table)}).isValid();
}

bool FirstRoundDrawn(int competition, Table table)
{
    return scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 LIMIT 1",
                  {competition, TableCode(table)}).isValid();
}

QString LeftOutWarningText(int leftOut)
{
    return QStringLiteral("Il reste ") + QString::number(leftOut)
        + QStringLiteral(" équipe(s) en rouge  pour le tableau B ") + '\n' + QStringLiteral("Répondez ") + '\n'
        + QStringLiteral("        Oui pour les éliminer toutes du tirage et continuer") + '\n'
        + QStringLiteral("        Non pour abandonner ce lancement");
}

QString RedrawQuestionText()
{
    return QStringLiteral("ATTENTION, le tirage a déjà été fait. Voulez vous recommencer?");
}

QString DrawRefusedText()
{
    return QStringLiteral("Tirage Impossible, Il y a déjà des résultats de tombés");
}

QString AlreadyDrawnText(Table table)
{
    // Message 114, then the table's name (message 15 for A, 16 for B), then message 115, with one
    // blank between each.
    return msg(114) + ' ' + msg(table == Table::A ? 15 : 16) + ' ' + msg(115);
}

QString CancelRefusedText()
{
    return QStringLiteral("Annulation impossible : des résultats ont déjà été enregistrés dans ce tableau.");
}

LaunchOutcome LaunchDraw(CompetitionState& state, const LaunchRequest& request)
{
    LaunchOutcome out;
    const int c = request.competition;
    const Table table = request.table;
    // Only table B checks for left-out teams, and it checks before anything else. If leftOut is 2
    // and the answer is not yet given, the call returns AskLeftOut and nothing is read from the
    // table.
    if (table == Table::B) {
        out.leftOut = CountLeftOutOfTableB(c);
        if (out.leftOut > 0 && !request.leftOutAccepted) {
            out.step = LaunchStep::AskLeftOut;
            return out;
        }
    }
    // Results refuse the draw before any redraw question is asked. A table that has results is
    // never offered a redraw.
    if (TableHasResults(c, table)) {
        out.step = LaunchStep::HasResults;
        return out;
    }
    // redraw is decided before the transaction starts. It chooses both whether the table is
    // cleared and which change is announced.
    const bool redraw = TableHasRows(c, table);
    if (redraw && !request.redrawAccepted) {
        out.step = LaunchStep::AskRedraw;
        return out;
    }

    Transaction t;
    // Read again under the write lock: results may have come in since the question.
    if (TableHasResults(c, table)) {
        t.commit();   // nothing written
        out.step = LaunchStep::HasResults;
        return out;
    }
    if (redraw)
        clearTable(state, c, table);
    // The table is already empty at this point on a redraw, so DrawFirstRound reports AlreadyDrawn
    // only for rows written in the meantime.
    const FirstRoundResult drawn = DrawFirstRound(state, c, table, request.cadrage);
    out.teams = drawn.teams;
    out.rows = drawn.rows;
    switch (drawn.status) {
    case FirstRoundStatus::Drawn: out.step = LaunchStep::Drawn; break;
    case FirstRoundStatus::TooFewTeams: out.step = LaunchStep::TooFewTeams; break;
    case FirstRoundStatus::AlreadyDrawn: out.step = LaunchStep::AlreadyDrawn; break;
    }
    // Waiting places are made only after a successful table-B draw. Their count is reported to the
    // window.
    if (table == Table::B && drawn.status == FirstRoundStatus::Drawn)
        out.waitingPlaces = makeWaitingPlaces(c);
    // A redraw wrote even when the draw found too few teams: the table was cleared.
    if (redraw)
        ChangeEvents::announce({Change::Kind::Redraw, c, table});
    else if (drawn.status == FirstRoundStatus::Drawn)
        ChangeEvents::announce({Change::Kind::Draw, c, table});
    t.commit();
    return out;
}

CancelStep CancelFirstRound(CompetitionState& state, int competition, Table table)
{
    // The cheap checks run without a transaction. A call with nothing to cancel opens none.
    if (!TableHasRows(competition, table))
        return CancelStep::NotDrawn;
    if (TableHasResults(competition, table))
        return CancelStep::HasResults;
    Transaction t;
    // Read again under the write lock: a result or another cancel may have come in since.
    if (!TableHasRows(competition, table)) {
        t.commit();   // nothing written
        return CancelStep::NotDrawn;
    }
    if (TableHasResults(competition, table)) {
        t.commit();   // nothing written
        return CancelStep::HasResults;
    }
    clearTable(state, competition, table);
    ChangeEvents::announce({Change::Kind::Cancel, competition, table});
    t.commit();
    return CancelStep::Cancelled;
}

DrawWindowFacts ReadDrawWindowFacts(int competition)
{
    DrawWindowFacts f;
    const std::optional<CompetitionRecord> r = ReadCompetition(competition);
    // For an unknown competition, found stays false and every other field keeps its default.
    if (!r)
        return f;
    f.found = true;
    f.date = r->dateText();
    // mid(3) drops the first three characters of type.
    f.discipline = r->type.mid(3);
    f.tables = r->tables;
    f.category = r->categoryText();
    f.place = r->place;
    // One query gives three counts: all evolution rows, rows with principal equal to EnteredTable,
    // and rows with complement equal to EnteredTable. With no rows, sum gives NULL, and coalesce
    // turns it into 0.
    SqlRows counts = exec("SELECT count(*), coalesce(sum(principal = ?), 0), coalesce(sum(complement = ?), 0)"
                            " FROM evolution WHERE concours = ?", {EnteredTable, EnteredTable, competition});
    if (counts.next()) {
        f.teams = counts.value(0).toInt();
        f.teamsA = counts.value(1).toInt();
        f.teamsB = counts.value(2).toInt();
    }
    f.drawnA = FirstRoundDrawn(competition, Table::A);
    f.drawnB = FirstRoundDrawn(competition, Table::B);
    return f;
}
