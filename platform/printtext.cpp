#include "platform/printtext.h"

#include "platform/page.h"

#include <algorithm>

namespace {
constexpr double kSmallestSize = 7;
}

void PrintFitted(Page& page, const QString& text, int x, int maxRight, bool endLine)
{
    const double size = page.fontSize();
    const int y = page.currentY();
    QString shown = text;
    const int room = std::max(0, maxRight - x);
    while (page.textWidth(shown) > room && page.fontSize() > kSmallestSize)
        page.setFontSize(std::max(kSmallestSize, page.fontSize() - 0.5));
    while (!shown.isEmpty() && page.textWidth(shown) > room)
        shown.chop(1);
    page.setCurrentX(x);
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

void PrintFittedAt(Page& page, const QString& text, int x, int maxRight)
{
    PrintFitted(page, text, x, maxRight, false);
}

void EndLineFrom(Page& page, int lineTop)
{
    page.setCurrentX(0);
    page.setCurrentY(lineTop + page.textHeight());
}

void LineBreakAndEnd(Page& page)
{
    page.setCurrentY(page.currentY() + 2 * page.textHeight());
    page.setCurrentX(0);
}

int LineHeightOf(Page& page, double size, bool bold)
{
    const double oldSize = page.fontSize();
    const bool oldBold = page.fontBold();
    page.setFontSize(size);
    page.setFontBold(bold);
    const int h = page.textHeight();
    page.setFontSize(oldSize);
    page.setFontBold(oldBold);
    return h;
}
