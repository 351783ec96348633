#pragma once
// Where a match's winner goes next: the template row (tirages_zub) of the next round
// that names the match as one of its sources. Nothing here writes.
#include "bracket/bracket.h"
#include "core/codes.h"

#include <QHash>
#include <optional>
#include <vector>

// The next match of a match's winner, as the template gives it.
struct NextMatch {
    int round = 0;          // tour of the next match
    int match = 0;          // its rencontre
    int side = 0;           // the template side that names the match: 1 (Equipe_1) or 2 (Equipe_2)
    bool facesBye = false;  // a side of the next match is a bye (0): the winner passes it
    bool operator==(const NextMatch&) const = default;
};

// The place the winner of `match` takes in the template row `next`; nothing when
// `next` names it on neither side.
std::optional<NextMatch> NextMatchIn(const TemplateMatch& next, int match);

// The next match of `match` in the table's stored template; nothing when no template
// row names it.
std::optional<NextMatch> ReadNextMatch(int competition, Table table, int match);

// The next match of each match of `round` that the rows of the following round of
// `bracket` name, by the match's number.
QHash<int, NextMatch> NextMatchesFrom(const std::vector<TemplateMatch>& bracket, int round);
