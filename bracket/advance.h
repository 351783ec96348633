#pragma once
// A winner carried on through the bracket: out of the match it won (or its bye) into
// its next match of the template, and a round's byes moved on once the template is
// built.
//
// Every function here joins the caller's Transaction when one is running, and opens
// its own otherwise; it reads what it depends on from the database and touches no
// widget.
#include "bracket/bracket.h"
#include "core/codes.h"
#include "platform/database.h"

#include <QString>
#include <vector>

// The bracket cannot carry the result on (template row missing, next match
// already holding other teams, a structure that does not fit round 1). The
// caller's transaction rolls back.
class ProgressionError : public DbError {
public:
    explicit ProgressionError(const QString& what) : DbError(what) {}
};

// Moves the team out of the match it won (or its bye) into its next match of the
// template, passing straight through byes, and records the round reached.
// roundCount: the table's stored round count when the caller has read it in its
// transaction (bounds the steps), 0 to have it read here.
void AdvanceWinner(int competition, Table table, int match, int team, int roundCount = 0);

// After a table's first result, the teams with a bye in that round move on to the
// matches the template just built (bracket) gives them, in one write: the rows they
// open or fill, then their progress. When a bye's next match is not as the template
// promises (a bye side there, a match already complete), every bye takes the
// step-by-step way instead (AdvanceWinner), which goes through byes or reports the
// fault.
void AdvanceByes(int competition, Table table, int round, const std::vector<TemplateMatch>& bracket);
