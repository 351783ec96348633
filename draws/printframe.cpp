/*
 * Prints the two parts the draw printouts share: the competition line at the top of a page header
 * and the numbered footer. Each function sets its own font size and weight first, so it does not
 * depend on what was printed before it.
 */
#include "draws/printframe.h"
#include "platform/printtext.h"
#include "core/printing.h"
#include "core/state.h"
#include "platform/page.h"

namespace {
constexpr int kPageNumberFromRight = 2200;
}

namespace drawprint {

void PrintCompetitionLine(Page& page, const CompetitionPrintHeader& header, int disciplineX)
{
    page.setFontSize(18);
    page.setFontBold(false);
    page.setCurrentY(300);
    HeaderLine line;
    line.lead = {header.date, QLatin1Char(' ') + header.place + QLatin1Char(' ')};
    line.x = 400;
    line.word = DisciplineWord(header.discipline);
    line.wordX = disciplineX;
    line.tail = header.category;
    PrintHeaderLine(page, line);
    LineBreakAndEnd(page);
}

void PrintPageFooter(Page& page, int y, int pageNumber)
{
    page.setFontBold(false);
    page.setFontItalic(false);
    page.setFontSize(10);
    const int numberX = page.printableWidth() - kPageNumberFromRight;
    page.setCurrentY(y);
    // The footer text is fitted between x 400 and 100 twips short of the page number, so it never
    // runs into "Page n".
    PrintFitted(page, PrintFooterText(), 400, numberX - 100, false);
    page.setCurrentX(numberX);
    page.print(QStringLiteral("Page "), false);
    page.printNumber(pageNumber, true);
}

} // namespace drawprint
