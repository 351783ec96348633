/*
 * Prints texts within a given width on a Page: PrintFitted shrinks the font by half points down to
 * 7 before cutting, FitToWidth cuts and adds an ellipsis, and PrintHeaderLine uses both on one
 * line. Helpers that change the font size restore it before returning.
 */
#include "platform/printtext.h"

#include "platform/page.h"
#include "platform/textclean.h"

#include <algorithm>

namespace {
constexpr double kSmallestSize = 7;

// The longest beginning of the text in whole characters, blanks at its end left out,
// that fits within room once followed by the mark. The cut at each length keeps whole
// characters and a longer cut is never narrower: the longest is found by halving.
QString longestFitting(const Page& page, const QString& text, int room, const QString& mark)
{
    QString kept;
    // Starts at one character and stops short of the whole text, which callers only pass when it
    // is too wide; an empty text skips the loop and kept stays empty.
    qsizetype low = 1, high = text.size() - 1;
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        QString cut = CutText(text, int(mid));
        while (cut.endsWith(QLatin1Char(' ')))
            cut.chop(1);
        // For 10 characters the first try is 5, then 7 if it fits or 2 if not: about four
        // measurements instead of ten.
        if (page.textWidth(cut + mark) <= room) {
            kept = cut;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return kept;
}

int widthOf(const Page& page, const QStringList& texts)
{
    int w = 0;
    for (const QString& t : texts)
        w += page.textWidth(t);
    return w;
}
} // namespace

void PrintFitted(Page& page, const QString& text, int x, int maxRight, bool endLine)
{
    const double size = page.fontSize();
    const int y = page.currentY();
    QString shown = text;
    // A maxRight left of x leaves no room: the text shrinks to the smallest size, then is cut.
    const int room = std::max(0, maxRight - x);
    while (page.textWidth(shown) > room && page.fontSize() > kSmallestSize)
        page.setFontSize(std::max(kSmallestSize, page.fontSize() - 0.5));
    if (page.textWidth(shown) > room)
        shown = longestFitting(page, shown, room, QString());
    page.setCurrentX(x);
    page.print(shown, false);
    const int afterX = page.currentX();
    // The size is put back before the line height is taken, so the line is as high as in the
    // caller's size.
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

QString FitToWidth(const Page& page, const QString& text, int room)
{
    if (page.textWidth(text) <= room)
        return text;
    const QString mark(QChar(0x2026));
    if (page.textWidth(mark) > room)
        return QString();
    return longestFitting(page, text, room, mark) + mark;
}

void PrintHeaderLine(Page& page, const HeaderLine& line)
{
    const double size = page.fontSize();
    const int y = page.currentY();
    const int right = page.printableWidth();
    // The tail is left out of the test: only the lead, the gap and the word decide the size.
    while (line.x + widthOf(page, line.lead) + line.gap + page.textWidth(line.word) > right
           && page.fontSize() > kSmallestSize)
        page.setFontSize(std::max(kSmallestSize, page.fontSize() - 0.5));
    const int wordWidth = page.textWidth(line.word);
    page.setCurrentX(line.x);
    page.setCurrentY(y);
    for (const QString& text : line.lead)   // whole, unless even the smallest size is too wide
        page.print(FitToWidth(page, text, right - line.gap - wordWidth - page.currentX()), false);
    // With the lead ending at 3000, gap 200, wordX 5000, right 9000 and word plus tail 5000 wide,
    // min gives 4000 and max keeps it: the word moves left so the tail fits.
    const int wordX = std::max(page.currentX() + line.gap,
                               std::min(line.wordX, right - page.textWidth(line.word + line.tail)));
    page.setCurrentX(wordX);
    page.print(line.word, false);
    page.print(FitToWidth(page, line.tail, right - page.currentX()), false);
    page.setFontSize(size);
    page.setCurrentY(y);
}
