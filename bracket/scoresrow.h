#pragma once
// One row of the scores table, read whole the same way wherever a match is read:
// the columns are named once (SCORES_ROW_COLUMNS) and mapped once (ScoresRowOf).
#include "core/codes.h"
#include "platform/database.h"

#include <QVariant>
#include <optional>

// The columns a ScoresRow is read from, in the order ScoresRowOf takes them; a
// statement selects them first:
//     "SELECT " SCORES_ROW_COLUMNS " FROM scores WHERE ..."
#define SCORES_ROW_COLUMNS \
    "rowid, concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2, score_reel, lancee"

// One scores row.
struct ScoresRow {
    qint64 rowid = 0;
    int competition = 0;        // concours
    Table table = Table::A;     // tableau
    int round = 0, match = 0;   // tour, rencontre
    int team1 = 0, team2 = 0;   // Equipe_1, Equipe_2
    QVariant score1, score2;    // Null = not played
    bool typed = false;         // score_reel
    bool called = false;        // lancee (a called match holds -1)
    bool hasResult() const { return !score1.isNull() && !score2.isNull(); }
};

// The row the statement stands on, which selects SCORES_ROW_COLUMNS first; nothing
// when its tableau names neither table.
std::optional<ScoresRow> ScoresRowOf(const SqlRows& q);

// The row of this rowid: false when there is none (deleted). *row is left empty when
// the row's tableau names neither table.
bool ReadScoresRow(qint64 rowid, std::optional<ScoresRow>* row);
