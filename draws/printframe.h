#pragma once
// What the draw printouts share: the competition line of their page headers, the
// numbered footer, and texts kept within the room they have on the page.
#include <QString>

class Page;

// The draw printouts' own helpers, apart from the other folders' printouts.
namespace drawprint {

// What a page header names of the competition.
struct CompetitionPrintHeader {
    QString date;          // already in the date format of the texts
    QString place;
    int discipline = 0;    // players per team
    QString category;      // category and " A" / " AB"
};
// The current competition's header values.
CompetitionPrintHeader CurrentCompetitionPrintHeader();

// Prints the text from x so that it ends before maxRight: a text too wide is printed
// in a smaller size (and, beyond the smallest size, cut). The cursor moves as if the
// text had been printed in the size in use, which stays the size in use.
void PrintFitted(Page& page, const QString& text, int x, int maxRight, bool endLine);

// Ends the line and leaves one empty line under it (a line break printed as a line).
void PrintEmptyLine(Page& page);

// The competition line of a page header, 18 pt regular at y 300: the date and the
// place from x 400, the discipline word and the category from disciplineX (moved to
// the left when they would run past the printable width; the place gives way to
// them). Leaves one empty line under it, the cursor at x 0.
void PrintCompetitionLine(Page& page, const CompetitionPrintHeader& header, int disciplineX);

// The footer of a page, 10 pt regular at the given height: the footer text at x 400,
// "Page " and the page number 2200 twips left of the printable width.
void PrintPageFooter(Page& page, int y, int pageNumber);

} // namespace drawprint
