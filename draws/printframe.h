#pragma once
// What the draw printouts share: the competition line of their page headers, the
// numbered footer, and texts kept within the room they have on the page.
#include "core/printing.h"
#include "platform/printtext.h"

#include <QString>

class Page;

// The draw printouts' own helpers, apart from the other folders' printouts.
namespace drawprint {

using ::CompetitionPrintHeader;
using ::CompetitionPrintHeaderOf;

// Texts kept within their room, and the empty line, as every printout prints them.
using ::PrintFitted;
using ::LineBreakAndEnd;

// The competition line of a page header, 18 pt regular at y 300 (PrintHeaderLine):
// the date and the place from x 400, the discipline word and the category from
// disciplineX (moved to the left when they would run past the printable width, never
// over the place; the category gives way). Leaves one empty line under it, the
// cursor at x 0.
void PrintCompetitionLine(Page& page, const CompetitionPrintHeader& header, int disciplineX);

// The footer of a page, 10 pt regular at the given height: the footer text at x 400,
// "Page " and the page number 2200 twips left of the printable width.
void PrintPageFooter(Page& page, int y, int pageNumber);

} // namespace drawprint
