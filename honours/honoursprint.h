#pragma once
// The simple printout of the honours list: a range of rows of one table's list,
// each heading in bold on its own line, each match line with its score at the right,
// under a page header naming the competition and the table, with a numbered footer.
#include "core/codes.h"
#include "core/printing.h"
#include "honours/honourslines.h"

#include <QString>
#include <vector>

class Page;


// Prints rows[first - 1] .. rows[last - 1] (grid rows: row 1 is the first list row;
// the two ends may come in either order, row 0, the grid's header, is never printed)
// on the page, then ends the document and sets the page back to portrait.
// landscape chooses the orientation of every page.
void PrintHonoursListSimple(Page& page, Table table, const std::vector<HonoursRow>& rows, int first, int last,
                            bool landscape, const CompetitionPrintHeader& header);

enum class HonoursPrintOutcome { Printed, Cancelled, NothingToPrint };
// Opens the printer (with its dialog) and prints as above. Cancel in the dialog
// prints nothing.
HonoursPrintOutcome PrintHonoursListSimple(Table table, const std::vector<HonoursRow>& rows, int first, int last,
                                           bool landscape, const CompetitionPrintHeader& header);
