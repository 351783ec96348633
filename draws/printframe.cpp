#include "draws/printframe.h"
#include "platform/printtext.h"
#include "core/printing.h"
#include "core/state.h"
#include "platform/page.h"

#include <algorithm>

namespace {
constexpr int kPageNumberFromRight = 2200;
}

namespace drawprint {

void PrintCompetitionLine(Page& page, const CompetitionPrintHeader& header, int disciplineX)
{
    page.setFontSize(18);
    page.setFontBold(false);
    page.setCurrentX(400);
    page.setCurrentY(300);
    const int printable = page.printableWidth();
    const QString discipline = DisciplineWord(header.discipline);
    const int disciplineWidth = page.textWidth(discipline + header.category);
    const int dx = std::max(400, std::min(disciplineX, printable - disciplineWidth));
    const int y = page.currentY();

    PrintFitted(page, header.date, 400, dx, false);
    PrintFitted(page, QLatin1Char(' ') + header.place + QLatin1Char(' '), page.currentX(), dx, false);
    page.setCurrentX(dx);
    page.print(discipline, false);
    PrintFitted(page, header.category, page.currentX(), printable, false);
    page.setCurrentY(y);
    LineBreakAndEnd(page);
}

void PrintPageFooter(Page& page, int y, int pageNumber)
{
    page.setFontBold(false);
    page.setFontItalic(false);
    page.setFontSize(10);
    const int numberX = page.printableWidth() - kPageNumberFromRight;
    page.setCurrentY(y);
    PrintFitted(page, PrintFooterText(), 400, numberX - 100, false);
    page.setCurrentX(numberX);
    page.print(QStringLiteral("Page "), false);
    page.printNumber(pageNumber, true);
}

} // namespace drawprint
