/*
 * Prints a range of one table's honours rows onto a Page, or through the printer dialog.
 * SimplePrintout must be driven in order: pageHeader() once, row() for each row, then finish().
 * row() starts a new page itself, closing the old one with footer() and reopening with
 * pageHeader(), so pageCounter_ and rowsOnPage_ carry state across pages. The printer overload
 * normalises the range, opens the job with its dialog and hands its Page to the Page overload.
 */
#include "honours/honoursprint.h"
#include "core/codes.h"
#include "core/printing.h"
#include "platform/printtext.h"

#include "core/messages.h"
#include "core/state.h"
#include "platform/page.h"

#include <algorithm>

namespace {
// Places and sizes, twips from the top-left corner of the printable area; points.
constexpr int kRowGap = 50;            // above every row
// Added to kRowGap before a row that carries a heading, so headings stand further from the row
// above.
constexpr int kHeadingGap = 150;       // further above a heading
constexpr int kHeadingX = 14;
constexpr int kLineX = 300;
constexpr int kScoreMargin = 500;      // between the score's end and the paper's right edge
constexpr int kDisciplineFromRight = 4500;
constexpr int kFooterFromBottom = 1500;
constexpr int kFooterGap = 150;        // rows end at least this far above the footer
constexpr int kPageNumberFromRight = 2200;
constexpr double kBodySize = 14;

class SimplePrintout {
public:
    SimplePrintout(Page& page, Table table, bool landscape, const CompetitionPrintHeader& header)
        : page_(page), table_(table), landscape_(landscape), header_(header) {}

    void pageHeader()
    {
        page_.setOrientation(landscape_ ? Page::Orientation::Landscape : Page::Orientation::Portrait);
        const int width = page_.paperWidth();
        const int printable = page_.printableWidth();
        page_.setFontSize(18);
        page_.setFontBold(false);
        page_.setCurrentY(300);
        HeaderLine line;
        line.lead = {header_.date + QLatin1Char(' ') + header_.place + QLatin1Char(' ')};
        line.x = 400;
        line.word = DisciplineWord(header_.discipline);
        line.wordX = width - kDisciplineFromRight;
        line.tail = header_.category;
        PrintHeaderLine(page_, line);
        LineBreakAndEnd(page_);

        page_.setFontSize(28);
        page_.setFontBold(true);
        // Table A's title uses msg(46) and starts at x 2800; any other table uses msg(47) from x
        // 1000.
        const QString title = (table_ == Table::A ? msg(46) : msg(47)).toUpper();
        PrintFitted(page_, title, table_ == Table::A ? 2800 : 1000, printable, true);

        page_.setFontSize(kBodySize);
        page_.setFontBold(false);
        LineBreakAndEnd(page_);
        rowsOnPage_ = 0;
    }

    void footer()
    {
        // Counted before printing, so the first page shows 1.
        ++pageCounter_;
        page_.setFontBold(false);
        page_.setFontSize(10);
        const int numberX = page_.printableWidth() - kPageNumberFromRight;
        page_.setCurrentY(page_.printableHeight() - kFooterFromBottom);
        PrintFitted(page_, PrintFooterText(), 400, numberX - 100, false);
        page_.setCurrentX(numberX);
        page_.print(QStringLiteral("Page "), false);
        page_.printNumber(pageCounter_, true);
    }

    void row(const HonoursRow& r)
    {
        page_.setFontSize(kBodySize);
        page_.setFontBold(false);
        const int lineHeight = page_.textHeight();
        const bool heading = !r.heading.isEmpty();
        // With a line height of 300, a heading row needs 50 + 150 + 300 + 300 = 800 twips and a
        // plain row 50 + 300 = 350.
        const int need = kRowGap + (heading ? kHeadingGap + lineHeight : 0) + lineHeight;
        // A row that would reach into the footer goes to the next page whole, its
        // heading with it; a page always takes at least one row.
        const int bottom = page_.printableHeight() - kFooterFromBottom - kFooterGap;
        if (rowsOnPage_ > 0 && page_.currentY() + need > bottom) {
            // The footer goes on the page being left, before newPage; pageHeader then resets the
            // fonts and rowsOnPage_ for the new page.
            footer();
            page_.newPage();
            pageHeader();
        }
        const int printable = page_.printableWidth();
        page_.setCurrentY(page_.currentY() + kRowGap);
        if (heading) {
            page_.setFontBold(true);
            page_.setCurrentY(page_.currentY() + kHeadingGap);
            PrintFitted(page_, r.heading, kHeadingX, printable, true);
        }
        page_.setFontBold(false);
        // The score's right end is the nearer of the paper-based margin and the printable width.
        // With paper 11906 and printable 11500 it is 11406; a score 600 wide starts at 10806, and
        // the line is fitted up to 10706.
        const int scoreRight = std::min(page_.paperWidth() - kScoreMargin, printable);
        const int scoreWidth = page_.textWidth(r.score);
        // A score wider than the room left is still not started left of the match line's x.
        const int scoreX = std::max(kLineX, scoreRight - scoreWidth);
        // The score is printed at the line's y, whatever position PrintFitted leaves behind.
        const int y = page_.currentY();
        PrintFitted(page_, r.line, kLineX, r.score.isEmpty() ? scoreRight : scoreX - 100, false);
        page_.setCurrentY(y);
        page_.setCurrentX(scoreX);
        page_.print(r.score, true);
        ++rowsOnPage_;
    }

    void finish()
    {
        footer();
        page_.endDoc();
        // Every later use of the page starts from portrait, whatever this printout chose.
        page_.setOrientation(Page::Orientation::Portrait);
    }

private:
    Page& page_;
    Table table_;
    bool landscape_;
    CompetitionPrintHeader header_;
    int pageCounter_ = 0;
    int rowsOnPage_ = 0;
};

// The list rows of a selection, lower row first; row 0 (the header) is left out.
std::pair<int, int> printRange(int first, int last, int rowCount)
{
    // The ends may come in either order and are clamped to 1..rowCount. First 5 and last 2 with 10
    // rows give {2, 5}; first 0 gives low 1; last 20 gives high 10. With no rows, high 0 is below
    // low 1.
    const int low = std::max(1, std::min(first, last));
    const int high = std::min(rowCount, std::max(first, last));
    return {low, high};
}
}

void PrintHonoursListSimple(Page& page, Table table, const std::vector<HonoursRow>& rows, int first, int last,
                            bool landscape, const CompetitionPrintHeader& header)
{
    const auto [low, high] = printRange(first, last, int(rows.size()));
    page.setFontName(QStringLiteral("Times New Roman"));
    SimplePrintout out(page, table, landscape, header);
    out.pageHeader();
    // Grid row r shows rows[r - 1]. When low > high no row prints, but the header and footer still
    // do.
    for (int r = low; r <= high; ++r)
        out.row(rows[size_t(r - 1)]);
    out.finish();
}

HonoursPrintOutcome PrintHonoursListSimple(Table table, const std::vector<HonoursRow>& rows, int first, int last,
                                           bool landscape, const CompetitionPrintHeader& header)
{
    const auto [low, high] = printRange(first, last, int(rows.size()));
    // Checked before the dialog opens, so an empty range never asks for a printer.
    if (low > high)
        return HonoursPrintOutcome::NothingToPrint;
    PrintRequest request;
    request.documentName = QStringLiteral("Palmares");
    request.showDialog = true;
    request.orientation = landscape ? Page::Orientation::Landscape : Page::Orientation::Portrait;
    PrintJob job = openPrinter(request);
    // Both a cancelled dialog and a job without a page count as Cancelled.
    if (job.cancelled || !job.page)
        return HonoursPrintOutcome::Cancelled;
    job.page->setCopies(job.copies);   // the number of copies chosen in the dialog
    // low and high are already in order and in range, so the second printRange call keeps them as
    // they are.
    PrintHonoursListSimple(*job.page, table, rows, low, high, landscape, header);
    return HonoursPrintOutcome::Printed;
}
