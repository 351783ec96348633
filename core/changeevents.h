#pragma once
// Announces every committed write that a window shows (a result, a draw, a cancel,
// a late entry, a team or a competition saved or deleted, a team's table-B
// participation switched, a match called, a club or a pre-registered player
// created or deleted), so that the windows
// that show it bring themselves up to date without the logic knowing them. The
// logic function of each operator action announces what it wrote; the writes of one
// action reach the windows together, once it has committed, so that a window reads
// again once per action (an import of many teams is one action); a window picks the
// kinds it follows.
#include "core/codes.h"

#include <QMetaType>
#include <QList>
#include <QObject>
#include <optional>

// One write, as it is announced.
struct Change {
    enum class Kind {
        Result,               // a result saved, corrected or replaced by a special result, with its progression
        Draw,                 // round 1 of a table drawn
        Redraw,               // round 1 of a table cleared and drawn again
        Cancel,               // round 1 of a table cancelled: its matches and rounds removed
        LateEntry,            // a team placed into a drawn round 1 (a free place taken or a match added)
        TeamSaved,            // a team created or rewritten (a late entry it made is announced beside it)
        TeamDeleted,
        CompetitionSaved,     // a competition created, rewritten or duplicated
        CompetitionDeleted,
        TableBSwitch,         // a team switched between taking part in table B and being left out
        MatchCalled,          // a match called, or its call undone
        ClubCreated,          // a club added to the list (competition 0: clubs belong to none)
        ClubDeleted,
        PlayerSaved,          // a pre-registered player created or rewritten (competition 0)
        PlayerDeleted,
    };
    Change() = default;
    Change(Kind kind, int competition, std::optional<Table> table = std::nullopt, int round = 0, int match = 0)
        : kind(kind), competition(competition), table(table), round(round), match(match) {}

    Kind kind = Kind::Result;
    int competition = 0;
    std::optional<Table> table;   // the table written, for results, draws, cancels, late entries,
                                  // table-B switches and called matches
    int round = 0;                // the match's round, for a result or a late entry; 0 otherwise
    int match = 0;                // the match written, for a result or a late entry; 0 otherwise

    bool operator==(const Change&) const = default;
};
Q_DECLARE_METATYPE(Change)

// The writes of one committed action, in the order made, each once.
using Changes = QList<Change>;

class ChangeEvents : public QObject {
    Q_OBJECT
public:
    static ChangeEvents& instance();

    // Announces the write: at once when no transaction runs, otherwise with the other
    // writes of the running transaction once it has committed, and never when it
    // rolls back. A listener must not throw: the write is already committed.
    static void announce(const Change& change);

signals:
    void committed(const Changes& changes);

private:
    ChangeEvents() = default;
};
