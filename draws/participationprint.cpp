/*
 * Prints the table-B participation list: a section of teams taking part, then a section of teams
 * left out, each line being the text the list showed. ParticipationPrintout keeps the section
 * title, the page counter and the count of lines on the current page. section prints a page
 * header, the lines of one state and a footer. teamLine moves to a new page, with footer and
 * header, when the next line would not fit. The page-level function chooses which sections to
 * print, and the printer-level one opens the printer dialog first.
 */
#include "draws/participationprint.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "platform/page.h"

#include <algorithm>

using namespace drawprint;

namespace {
// Vertical distances in the page's units: the step between lines, where a page stops taking lines,
// and where the footer sits above the bottom.
constexpr int kLineStep = 400;
constexpr int kBreakFromBottom = 2500;
constexpr int kFooterFromBottom = 1500;
constexpr int kFooterGap = 100;
constexpr double kLineSize = 18;

class ParticipationPrintout {
public:
    ParticipationPrintout(Page& page, const CompetitionPrintHeader& header) : page_(page), header_(header) {}

    // Run at the start of every page, including continuation pages, so each one repeats the
    // competition line and the section title.
    void pageHeader()
    {
        page_.setOrientation(Page::Orientation::Portrait);
        PrintCompetitionLine(page_, header_, page_.paperWidth() - 4500);
        page_.setFontSize(20);
        page_.setFontBold(true);
        PrintFitted(page_, title_, 2000, page_.printableWidth(), true);
        page_.setFontSize(kLineSize);
        page_.setFontBold(false);
        LineBreakAndEnd(page_);
        // Zeroed so that the first line of a page never triggers a break, even when the header
        // ends low.
        linesOnPage_ = 0;
    }

    void section(const QString& title, const std::vector<ParticipationPrintLine>& lines,
                 ParticipationPrintLine::State state)
    {
        // Kept in a member because pageHeader reads it again when teamLine breaks to a new page.
        title_ = title;
        pageHeader();
        for (const ParticipationPrintLine& l : lines)
            if (l.state == state)
                teamLine(l.text);
        footer();
    }

    void footer()
    {
        // The counter is never reset, so the left-out section's page numbers follow on from those
        // of the first section.
        ++pageCounter_;
        PrintPageFooter(page_, page_.printableHeight() - kFooterFromBottom, pageCounter_);
    }

private:
    void teamLine(const QString& text)
    {
        page_.setFontSize(kLineSize);
        page_.setFontBold(false);
        // A page that is full goes on to the next one before its next line is printed,
        // so that no page is started for nothing.
        const int height = page_.printableHeight();
        // With a printable height of 16000 a break comes when currentY is above 13500, or when
        // currentY plus 400 plus the text height passes 14400. For example, currentY 14000 with
        // text height 300 gives 14700, so the page breaks.
        if (linesOnPage_ > 0
            && (page_.currentY() > height - kBreakFromBottom
                || page_.currentY() + kLineStep + page_.textHeight() > height - kFooterFromBottom - kFooterGap)) {
            footer();
            page_.newPage();
            pageHeader();
        }
        // The step comes before printing, so the first line of a page sits one step below the
        // header.
        page_.setCurrentY(page_.currentY() + kLineStep);
        // Set again after a possible break, so the line prints in the line font whatever the
        // footer and header left.
        page_.setFontSize(kLineSize);
        page_.setFontBold(false);
        PrintFitted(page_, text, 300, page_.printableWidth(), false);
        ++linesOnPage_;
    }

    Page& page_;
    // Held by value, so the printout does not depend on how long the caller's header lives.
    CompetitionPrintHeader header_;
    QString title_;
    int pageCounter_ = 0;
    int linesOnPage_ = 0;
};
} // namespace

QString ParticipationDocumentName(int competition)
{
    return QStringLiteral("Participation tableau B concours ") + ZeroPad(competition, 6);
}

QString TakingPartTitle() { return QStringLiteral("EQUIPES PARTICIPANT AU TABLEAU B"); }
QString LeftOutTitle() { return QStringLiteral("EQUIPES NE PARTICIPANT PAS AU TABLEAU B"); }

void PrintTableBParticipation(Page& page, const std::vector<ParticipationPrintLine>& lines,
                              const CompetitionPrintHeader& header)
{
    // Set before anything is printed, so headers, lines and footers all use this font.
    page.setFontName(QStringLiteral("Times New Roman"));
    ParticipationPrintout out(page, header);
    auto any = [&lines](ParticipationPrintLine::State state) {
        return std::any_of(lines.begin(), lines.end(),
                           [state](const ParticipationPrintLine& l) { return l.state == state; });
    };
    // A section without a team is left out, so that no page stays empty; with no team
    // at all the first section's page says so by its title alone.
    const bool takingPart = any(ParticipationPrintLine::State::TakesPart);
    const bool leftOut = any(ParticipationPrintLine::State::LeftOut);
    // Taking part only, or both sections, prints this section. With neither state present, it
    // prints this section's page with its title alone. With only left-out teams, it is skipped.
    // Lines in the Neither state are never printed.
    if (takingPart || !leftOut)
        out.section(TakingPartTitle(), lines, ParticipationPrintLine::State::TakesPart);
    if (leftOut) {
        // The new page is started only after a first section, so the left-out section never
        // follows an empty page.
        if (takingPart)
            page.newPage();
        out.section(LeftOutTitle(), lines, ParticipationPrintLine::State::LeftOut);
    }
    page.endDoc();
    // Reset after endDoc so the page is left in portrait for its next use.
    page.setOrientation(Page::Orientation::Portrait);
}

ParticipationPrintOutcome PrintTableBParticipation(const CompetitionState& competition,
                                                   const std::vector<ParticipationPrintLine>& lines)
{
    PrintRequest request;
    request.documentName = ParticipationDocumentName(competition.competition());
    request.showDialog = true;
    PrintJob job = openPrinter(request);
    // A job with no page is treated like a cancelled dialog: nothing is printed.
    if (job.cancelled || !job.page)
        return ParticipationPrintOutcome::Cancelled;
    // The copies chosen in the dialog are not passed on: one copy.
    PrintTableBParticipation(*job.page, lines, CompetitionPrintHeaderOf(competition));
    return ParticipationPrintOutcome::Printed;
}
