/*
 * Reads one round's match rows, with each team's club, and lays them out as the draw printout.
 * ReadDrawPrintRound gathers the rows, the counts and the round-structure size into a
 * DrawPrintRound, and DrawRoundTitle names the round from them. DrawPrintout prints the page
 * header, the title and the match lines, and ends a page with its footer and starts the next with
 * a header as the lines run down. The printer-side PrintDraw reads the rows, opens the print
 * dialog and only then hands the page to the layout PrintDraw, which ends the document.
 */
#include "draws/drawprint.h"
#include "core/codes.h"
#include "core/competitionstate.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/page.h"

#include <algorithm>

using namespace drawprint;

namespace {
constexpr int kLineStep = 550;        // between one match line and the next
constexpr int kFooterFromBottom = 800;
constexpr int kFooterGap = 100;       // match lines end at least this far above the footer
constexpr double kNumberSize = 33;
constexpr double kClubSize = 14;

// An empty club prints nothing at all, so no empty brackets appear after a number.
QString clubText(const QString& club) { return club.isEmpty() ? QString() : " (" + club + ") "; }

class DrawPrintout {
public:
    DrawPrintout(Page& page, const DrawPrintRound& round, const CompetitionPrintHeader& header)
        : page_(page), round_(round), header_(header) {}

    void pageHeader()
    {
        page_.setOrientation(Page::Orientation::Portrait);
        PrintCompetitionLine(page_, header_, page_.printableWidth() - 4500);
        page_.setFontSize(28);
        page_.setFontBold(true);
        PrintFitted(page_, (round_.table == Table::A ? msg(46) : msg(47)).toUpper(), 2800, page_.printableWidth(), true);
        page_.setFontSize(kClubSize);
        page_.setFontBold(false);
        LineBreakAndEnd(page_);
        // Resetting the count makes the first match line of each page print where the header left
        // the pen, without a line step.
        linesOnPage_ = 0;
    }

    void footer()
    {
        // Pages are numbered from 1 in the order their footers print; finish prints the last
        // page's footer.
        ++pageCounter_;
        PrintPageFooter(page_, page_.printableHeight() - kFooterFromBottom, pageCounter_);
    }

    void title(const QString& text)
    {
        page_.setFontSize(kClubSize);
        page_.setFontBold(false);
        PrintFitted(page_, text, 0, page_.printableWidth(), true);
        page_.setCurrentY(page_.currentY() + 150);
    }

    void matchLine(const DrawPrintMatch& m)
    {
        // The next line goes to a new page when it would reach into the footer; a page
        // always takes at least one line, and no page is started for nothing.
        if (linesOnPage_ > 0) {
            page_.setFontSize(kNumberSize);
            page_.setFontBold(true);
            // The test uses the height of the large number font set just above. With a printable
            // height of 15000, bottom is 14100, so a line starting at 13700 with text 450 high
            // (14150) goes to a new page.
            const int next = page_.currentY() + kLineStep;
            const int bottom = page_.printableHeight() - kFooterFromBottom - kFooterGap;
            if (next + page_.textHeight() > bottom) {
                footer();
                page_.newPage();
                pageHeader();
            } else {
                page_.setCurrentY(next);
            }
        }
        const int y = page_.currentY();
        const int middle = page_.paperWidth() / 2;
        // A team2 of 0 is a bye: three blanks take the number's place and message 42 the club's.
        const bool bye = m.team2 == 0;
        // The first team runs from x 100 to 100 short of the sheet's middle; the second runs from
        // the middle to the printable width and ends the line.
        numberAndClub(DrawNumberText(m.team1), clubText(m.club1), 100, y, middle - 100, false);
        numberAndClub(bye ? QStringLiteral("   ") : DrawNumberText(m.team2), bye ? msg(42) : clubText(m.club2),
                      middle, y, page_.printableWidth(), true);
        ++linesOnPage_;
    }

    void finish()
    {
        footer();
        page_.endDoc();
        page_.setOrientation(Page::Orientation::Portrait);
    }

private:
    void numberAndClub(const QString& number, const QString& club, int x, int y, int maxRight, bool endLine)
    {
        page_.setCurrentY(y);
        page_.setFontSize(kNumberSize);
        page_.setFontBold(true);
        page_.setCurrentX(x);
        page_.print(number + QLatin1Char(' '), false);
        // The club starts where the number ended, 200 lower, in the small plain font.
        const int clubX = page_.currentX();
        page_.setCurrentY(y + 200);
        page_.setFontSize(kClubSize);
        page_.setFontBold(false);
        PrintFitted(page_, club, clubX, maxRight, endLine);
    }

    Page& page_;
    const DrawPrintRound& round_;
    // The header is copied, while the round is only referenced, so the round must outlive the
    // printout.
    CompetitionPrintHeader header_;
    int pageCounter_ = 0;
    int linesOnPage_ = 0;
};
} // namespace

bool IsPowerOfTwo(double value)
{
    // Doubles from 1 until it passes the value: 8 meets 1, 2, 4, 8 and gives true; 6 goes from 4
    // to 8 and gives false; any value below 1 gives false at once.
    for (double p = 1; p <= value; p *= 2)
        if (p == value)
            return true;
    return false;
}

QString DrawDocumentName(int competition, Table table, int round)
{
    // Competition 42, table B, round 3 gives "Tirage concours 000042 tableau B tour 3".
    return QStringLiteral("Tirage concours %1 tableau %2 tour %3")
        .arg(ZeroPad(competition, 6), table == Table::A ? QStringLiteral("A") : QStringLiteral("B"), QString::number(round));
}

QString DrawNumberText(int team) { return QString::number(team).rightJustified(3, QLatin1Char(' ')); }

std::vector<int> DrawnRounds(int competition, Table table)
{
    std::vector<int> rounds;
    // DISTINCT with ORDER BY yields each drawn round once, lowest first.
    SqlRows q = exec("SELECT DISTINCT tour FROM scores WHERE concours = ? AND tableau = ? ORDER BY tour",
                     {competition, TableCode(table)});
    while (q.next())
        rounds.push_back(q.value(0).toInt());
    return rounds;
}

DrawPrintRound ReadDrawPrintRound(int competition, Table table, int round)
{
    DrawPrintRound r;
    r.table = table;
    r.round = round;
    // Each team's club is that of its first player (lowest slot) of the same competition.
    SqlRows q = exec(
        "SELECT s.Equipe_1, s.Equipe_2,"
        " (SELECT e.societe FROM equipes e WHERE e.concours = s.concours AND e.equipe = s.Equipe_1"
        "  ORDER BY e.doublon LIMIT 1),"
        " (SELECT e.societe FROM equipes e WHERE e.concours = s.concours AND e.equipe = s.Equipe_2"
        "  ORDER BY e.doublon LIMIT 1)"
        " FROM scores s WHERE s.concours = ? AND s.tableau = ? AND s.tour = ? ORDER BY s.rowid",
        {competition, TableCode(table), round});
    while (q.next()) {
        ++r.rowCount;
        DrawPrintMatch m;
        m.team1 = q.value(0).toInt();
        m.team2 = q.value(1).toInt();
        // Counted before the waiting-place skip, so rowCount covers every row, while matches
        // leaves waiting places out.
        r.teamCount += (m.team1 > 0 ? 1 : 0) + (m.team2 > 0 ? 1 : 0);
        if (m.team1 == WaitingTeam || m.team2 == WaitingTeam)
            continue;
        m.club1 = q.value(2).toString();
        // No club is read for a bye.
        m.club2 = m.team2 == 0 ? QString() : q.value(3).toString();
        r.matches.push_back(std::move(m));
    }
    const QVariant teams = scalar("SELECT nbequipes FROM tnequipes WHERE concours = ? AND tableau = ? AND tour = ?",
                                  {competition, TableCode(table), round});
    // A missing or NULL structure row gives -1, which DrawRoundTitle treats as no structure.
    r.structureTeams = teams.isValid() && !teams.isNull() ? teams.toInt() : -1;
    return r;
}

QString DrawRoundTitle(const DrawPrintRound& round)
{
    const int nbe = round.rowCount;
    // A round without rows gets no title; PrintDraw then prints no title either.
    if (nbe == 0)
        return QString();
    const QString teams = QStringLiteral(" - ") + QString::number(round.teamCount) + QStringLiteral(" Equipes");
    if (round.round <= 1)
        return QStringLiteral("Tour ") + QString::number(round.round) + teams;
    if (round.round == 2)
        return IsPowerOfTwo(nbe) ? QStringLiteral("Tour 2") + teams : QStringLiteral("Cadrage") + teams;
    // A later round: named by the teams entering it; the rows tell when the round
    // structure has no row for it.
    const int n = round.structureTeams >= 0 ? round.structureTeams : 2 * nbe;
    if (n == 2)
        return msg(64);
    return QStringLiteral("1/") + QString::number(n / 2.0);
}

void PrintDraw(Page& page, const DrawPrintRound& round, const CompetitionPrintHeader& header)
{
    page.setFontName(QStringLiteral("Times New Roman"));
    DrawPrintout out(page, round, header);
    out.pageHeader();
    // A round with no rows still prints its header and footer, as a single page without a title or
    // lines.
    if (round.rowCount > 0) {
        out.title(DrawRoundTitle(round));
        for (const DrawPrintMatch& m : round.matches)
            out.matchLine(m);
    }
    out.finish();
}

DrawPrintOutcome PrintDraw(const CompetitionState& competition, Table table, int round)
{
    const DrawPrintRound rows = ReadDrawPrintRound(competition.competition(), table, round);
    PrintRequest request;
    request.documentName = DrawDocumentName(competition.competition(), table, round);
    request.showDialog = true;
    PrintJob job = openPrinter(request);
    // A cancelled dialog or a job without a page prints nothing. The rows have already been read
    // by then.
    if (job.cancelled || !job.page)
        return DrawPrintOutcome::Cancelled;
    job.page->setCopies(job.copies);   // the number of copies chosen in the dialog
    PrintDraw(*job.page, rows, CompetitionPrintHeaderOf(competition));
    return DrawPrintOutcome::Printed;
}
