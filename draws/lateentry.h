#pragma once
// Entering a team into round 1 of a table that has already been drawn.
//
// These functions write nothing of their own accord outside PlaceLateEntry, and
// PlaceLateEntry runs inside the caller's Transaction when there is one (it opens
// one that joins it), so a save, a deletion or a result can place a team as part
// of its own single action.
#include "core/codes.h"

enum class LateEntryKind {
    NotDrawn,               // round 1 of the table has no match yet: nothing to place
    PlacedInFreePlace,      // the team took a bye or a waiting place of round 1
    NewMatch,               // no free place: a round-1 match of its own was added
    RefusedTableHasResult,  // the table already has a result: nothing written
    AlreadyInRoundOne,      // the team already stands in round 1 of the table: nothing written
};

struct LateEntryOutcome {
    LateEntryKind kind = LateEntryKind::NotDrawn;
    int match = 0;      // the rencontre taken or added
    int opponent = 0;   // PlacedInFreePlace: the team already in that match (Equipe_1)
};

// True when round 1 of the table (1 = A, 2 = B) has at least one match row.
bool TableDrawn(int competition, Table table);

// True when a match of the table, in any round, holds a real result: both scores
// set on a row whose two sides are not a waiting place (-9). A cadrage bye
// (score_1 0, score_2 empty) is not a result.
bool TableHasResult(int competition, Table table);

// What PlaceLateEntry would do now, without writing anything: NotDrawn,
// RefusedTableHasResult, PlacedInFreePlace (match and opponent of the free place)
// or NewMatch (the number the new match would get). Lets a window ask its
// questions before the first write. team may be 0 when it is not known yet;
// with a team already in round 1 it gives AlreadyInRoundOne.
LateEntryOutcome PreviewLateEntry(int competition, Table table, int team = 0);

// Places the team into round 1 of a drawn table. The free place is the first
// round-1 row, in match order, with a real first team and a bye (0) or a waiting
// place (-9) as second side: its Equipe_2 becomes the team and both scores are
// emptied. When there is none, a new round-1 row (team, bye) is added with the next
// match number of the table. The team's evolution row then shows it entered in that
// table (principal 1 for table A, complement 1 for table B).
// Refuses (writing nothing) once the table has a result. Throws DbError on a
// database failure; the caller's transaction then rolls back.
LateEntryOutcome PlaceLateEntry(int competition, Table table, int team);
