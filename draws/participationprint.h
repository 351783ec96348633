#pragma once
// The table-B participation printout: the teams that take part in table B, then, from
// a new page, the teams that are left out of it, one line per team, as the
// participation window lists them.
#include "draws/printframe.h"

#include <QString>
#include <vector>

class Page;

struct ParticipationPrintLine {
    enum class State { TakesPart, LeftOut, Neither };
    State state = State::Neither;
    QString text;   // the team's text as the list shows it
};

// The name of the printed document (and of its PDF).
QString ParticipationDocumentName(int competition);

// The two section titles.
QString TakingPartTitle();    // "EQUIPES PARTICIPANT AU TABLEAU B"
QString LeftOutTitle();       // "EQUIPES NE PARTICIPANT PAS AU TABLEAU B"

// Prints both sections on the page (lines of neither state in none), each from a new
// page; a section without a team is left out (with no team at all, the first section's
// page alone). Then ends the document and sets the page back to portrait.
void PrintTableBParticipation(Page& page, const std::vector<ParticipationPrintLine>& lines,
                              const drawprint::CompetitionPrintHeader& header);

enum class ParticipationPrintOutcome { Printed, Cancelled };
// Opens the printer with its dialog and prints as above for the competition the state
// holds, one copy. Cancel in the dialog prints nothing.
ParticipationPrintOutcome PrintTableBParticipation(const CompetitionState& competition,
                                                   const std::vector<ParticipationPrintLine>& lines);
