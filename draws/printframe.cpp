#include "draws/printframe.h"
#include "core/printing.h"
#include "core/state.h"
#include "platform/page.h"

#include <algorithm>

namespace {
constexpr double kSmallestSize = 7;
constexpr int kPageNumberFromRight = 2200;
}

namespace drawprint {

CompetitionPrintHeader CurrentCompetitionPrintHeader()
{
    return {gCompetitionDate, gCompetitionPlace, gDiscipline, gCategoryText};
}

void PrintFitted(Page& page, const QString& text, int x, int maxRight, bool endLine)
{
    const double size = page.fontSize();
    const int room = std::max(0, maxRight - x);
    QString shown = text;
    while (page.textWidth(shown) > room && page.fontSize() > kSmallestSize)
        page.setFontSize(std::max(kSmallestSize, page.fontSize() - 0.5));
    while (!shown.isEmpty() && page.textWidth(shown) > room)
        shown.chop(1);
    page.setCurrentX(x);
    if (page.fontSize() == size) {
        page.print(shown, endLine);
        return;
    }
    // Keep the line height of the size in use, so that the lines stay evenly spaced.
    const int y = page.currentY();
    page.print(shown, false);
    const int afterX = page.currentX();
    page.setFontSize(size);
    if (endLine) {
        page.setCurrentX(0);
        page.setCurrentY(y + page.textHeight());
    } else {
        page.setCurrentX(afterX);
        page.setCurrentY(y);
    }
}

void PrintEmptyLine(Page& page)
{
    page.setCurrentY(page.currentY() + 2 * page.textHeight());
    page.setCurrentX(0);
}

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
    PrintEmptyLine(page);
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
