#pragma once
// The detailed printout of the honours list (a range of rows of one table, with the
// players of the winners and/or losers under each played match and of the table's
// winner under the winner row) and the list of all teams of a competition with their
// players; both share one page frame.
#include "core/codes.h"
#include "honours/honourslines.h"
#include "honours/honoursprint.h"

#include <QString>
#include <vector>

class Page;

// One player as printed.
struct TeamMemberLine {
    QString licence;
    QString fullName;   // nom, a blank, prenom
    QString club;       // the register's club for a licence found there, else the team row's
    int team = 0;
    bool operator==(const TeamMemberLine&) const = default;
};
struct TeamMembers {
    int team = 0;
    std::vector<TeamMemberLine> players;   // in slot order
};

// The players of one team of the competition, in slot order (none for team <= 0 or
// competition <= 0).
std::vector<TeamMemberLine> TeamMemberLines(int competition, int team);
// Every team of the competition in ascending number, each with all of its own rows.
std::vector<TeamMembers> AllTeamMembers(int competition);

struct DetailedPrintOptions {
    bool landscape = false;   // "Format paysage"
    bool winners = false;     // players of the winner under each played match
    bool losers = false;      // players of the loser under each played match
};

// Prints rows[first - 1] .. rows[last - 1] (grid rows, as the simple printout takes
// them) of table 1 or 2 with the players' blocks, then ends the document and sets the
// page back to portrait. The players are those of the competition.
void PrintDetailedHonours(Page& page, int competition, Table table, const std::vector<HonoursRow>& rows,
                          int first, int last, const DetailedPrintOptions& options,
                          const CompetitionPrintHeader& header);
// Opens the printer (with its dialog) and prints as above. Cancel prints nothing.
HonoursPrintOutcome PrintDetailedHonours(int competition, Table table, const std::vector<HonoursRow>& rows,
                                         int first, int last, const DetailedPrintOptions& options,
                                         const CompetitionPrintHeader& header);

// The list of all teams of the competition under the title "Liste des équipes",
// portrait; ends the document.
void PrintTeamList(Page& page, int competition, const CompetitionPrintHeader& header);

// The list of all teams of the competition the state holds on the printer, without a
// printer dialog. (The detailed honours printout is PrintDetailedHonours, called
// with the selection and options of whoever asks for it.)
void PrintTeamList(const CompetitionState& competition);
