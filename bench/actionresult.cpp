/*
 * Types one result as the operator would. The winner's 13 and the loser's figure go into the two
 * boxes, and the save runs on the shared competition state. If the save asks the table-B question,
 * it is answered and the save is run once more.
 */
#include "bench/benchactions.h"
#include "core/competitionstate.h"

#include "results/matchentry.h"

ResultDone EnterBenchResult(const ResultEntry& entry, bool answerYes)
{
    ResultDone done;
    SaveRequest request;
    request.competition = entry.competition;
    request.table = entry.table;
    request.match = entry.match;
    request.team1 = entry.team1;
    request.team2 = entry.team2;
    const QString loser = QString::number(entry.loserFigure);
    // The save is marked as coming from the loser's box. When team 1 wins, the loser's figure sits
    // in score 2, so from is Score2, and the other way round.
    if (entry.firstWins) {
        request.score1 = QStringLiteral("13");
        request.score2 = loser;
        request.from = SaveFrom::Score2;
    } else {
        request.score1 = loser;
        request.score2 = QStringLiteral("13");
        request.from = SaveFrom::Score1;
    }
    request.typed = true;
    ResultSaveOutcome out = SaveMatchResult(CompetitionState::instance(), request);
    // The question is answered at most once. If the second save asks again or refuses, its status
    // is not Saved and it ends in done.error.
    if (out.status == ResultSaveStatus::AskTableB) {
        done.asked = true;
        request.tableB = answerYes ? TableBAnswer::Yes : TableBAnswer::No;
        out = SaveMatchResult(CompetitionState::instance(), request);
    }
    if (out.status != ResultSaveStatus::Saved) {
        done.error = QStringLiteral("result of match %1 (table %2) not saved (status %3): %4")
                         .arg(QString::number(entry.match), QString::number(TableCode(entry.table)),
                              QString::number(int(out.status)), out.text);
        return done;
    }
    // The counter the result entry shows after a save: every match of the table still to play, whichever box saved.
    RemainingMatchesText(entry.competition, entry.table);
    done.saved = true;
    done.winner = out.winner;
    done.loser = out.loser;
    return done;
}
