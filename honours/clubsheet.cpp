#include "honours/clubsheet.h"
#include "core/codes.h"

#include "core/messages.h"
#include "core/printing.h"
#include "platform/printtext.h"
#include "platform/database.h"
#include "platform/textfold.h"
#include "platform/page.h"

#include <algorithm>

namespace {
// Places and sizes, twips from the top-left corner of the printable area; points.
const QString kIndent = QStringLiteral("     ");
constexpr int kHeaderX = 300;
constexpr int kHeaderY = 20;
constexpr int kTitleX = 2800;
constexpr int kRuleGap = 100;
constexpr int kRuleX = 10;
constexpr int kRuleFromRight = 500;
constexpr int kRowGap = 30;            // every honours row, printed or not
constexpr int kHeadingGap = 100;
constexpr int kHeadingX = 300;
constexpr int kLineX = 350;
constexpr int kScoreFromRight = 2000;
constexpr int kColumnGap = 100;
constexpr int kBreakFromBottom = 2000; // from the paper's height
constexpr int kFooterFromBottom = 1000;
constexpr int kFooterX = 200;
constexpr int kFooterGap = 100;        // texts end at least this far above the footer
constexpr int kNextPageTop = 1000;
constexpr double kHeaderSize = 18;
constexpr double kTitleSize = 20;
constexpr double kBodySize = 14;
constexpr double kFooterSize = 10;

constexpr double kSmallestFittedSize = 7;   // PrintFitted shrinks a text down to this size

// The text as printed lines within room twips at the page's size: the text alone when
// it fits at some size down to the smallest (PrintFitted shrinks it), otherwise
// broken at blanks into lines that fit, the later ones after indent, so that no name
// or club is cut.
QStringList sheetLines(Page& page, const QString& text, int room, const QString& indent)
{
    const double size = page.fontSize();
    page.setFontSize(kSmallestFittedSize);
    const bool fits = page.textWidth(text) <= room;
    page.setFontSize(size);
    if (fits)
        return {text};
    QStringList lines;
    QString current;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = current + QLatin1Char(' ') + word;
        if (current.trimmed().isEmpty() || page.textWidth(longer) <= room) {
            current = current.isEmpty() && lines.isEmpty() ? word : longer;
        } else {
            lines << current;
            current = indent + word;
        }
    }
    lines << current;
    return lines;
}

bool sameClub(const QString& a, const QString& b)
{
    return !a.isEmpty() && foldText(a) == foldText(b);
}

class SheetPrintout {
public:
    explicit SheetPrintout(Page& page) : page_(page) {}

    // Before a text of the given height is printed: a new page, without any header,
    // when the cursor has passed the break line or the text would reach the footer.
    // A page always takes at least one text.
    void makeRoom(int need)
    {
        const int y = page_.currentY();
        const bool low = y > page_.paperHeight() - kBreakFromBottom;
        if (textsOnPage_ > 0 && (low || y + need > footerY() - kFooterGap)) {
            footer();
            page_.newPage();
            page_.setCurrentY(kNextPageTop);
        }
        ++textsOnPage_;
    }

    void footer()
    {
        const double size = page_.fontSize();
        const bool bold = page_.fontBold();
        page_.setFontBold(false);
        page_.setFontSize(kFooterSize);
        page_.setCurrentY(footerY());
        PrintFitted(page_, PrintFooterText(), kFooterX, page_.printableWidth(), true);
        page_.setFontSize(size);
        page_.setFontBold(bold);
    }

    // The footer stands 1000 twips above the foot of the paper, and inside the
    // printable area whatever the printer's margins.
    int footerY()
    {
        const double size = page_.fontSize();
        page_.setFontSize(kFooterSize);
        const int h = page_.textHeight();
        page_.setFontSize(size);
        return std::min(page_.paperHeight() - kFooterFromBottom, page_.printableHeight() - h);
    }

private:
    Page& page_;
    int textsOnPage_ = 1;   // the first page has its header
};
}

QStringList SheetCompositionLines(int competition, const SheetSubject& subject)
{
    QStringList lines;
    if (competition <= 0)   // competition 0 holds the pre-registered players
        return lines;
    if (subject.club) {
        lines << kIndent + QStringLiteral("Club : ") + subject.clubName;
        // The club's name goes as a value; societe compares ignoring case and accents.
        SqlRows q = exec(QStringLiteral("SELECT equipe, nom, prenom, licence FROM equipes"
                                          " WHERE concours = ? AND societe = ? ORDER BY equipe, doublon"),
                           {competition, subject.clubName});
        int previous = 0;
        while (q.next()) {
            const int team = q.value(0).toInt();
            const QString lead = team != previous ? QString::number(team) + QStringLiteral(" - ") : kIndent;
            previous = team;
            lines << kIndent + lead + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString()
                    + QLatin1Char(' ') + q.value(3).toString();
        }
    } else {
        SqlRows q = exec(QStringLiteral("SELECT nom, prenom, licence, societe FROM equipes"
                                          " WHERE concours = ? AND equipe = ? ORDER BY doublon"),
                           {competition, subject.team});
        while (q.next())
            lines << kIndent + QString::number(subject.team) + QStringLiteral(" - ") + q.value(0).toString()
                    + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString()
                    + QLatin1Char(' ') + q.value(3).toString();
    }
    lines << kIndent;
    return lines;
}

bool RowNamesSubject(const HonoursRow& row, const SheetSubject& subject)
{
    // The second side of a bye, finalist or winner row is empty (team 0, no club).
    if (subject.club)
        return (row.first.team != 0 && sameClub(row.first.club, subject.clubName))
            || (row.second.team != 0 && sameClub(row.second.club, subject.clubName));
    return subject.team > 0 && (row.first.team == subject.team || row.second.team == subject.team);
}

void PrintTeamOrClubSheet(Page& page, int competition, Table table, const SheetSubject& subject,
                          const std::vector<HonoursRow>& rows, const CompetitionPrintHeader& header)
{
    // Read before anything is printed.
    const QStringList composition = SheetCompositionLines(competition, subject);
    SheetPrintout out(page);
    const int printable = page.printableWidth();

    page.setFontName(QStringLiteral("Times New Roman"));
    page.setFontSize(kHeaderSize);
    page.setFontBold(false);
    page.setFontItalic(false);
    page.setCurrentY(kHeaderY);
    PrintFitted(page, header.place + QLatin1Char(' ') + header.date, kHeaderX, printable, true);
    LineBreakAndEnd(page);

    page.setFontSize(kTitleSize);
    page.setFontBold(true);
    PrintFitted(page, (table == Table::A ? msg(46) : msg(47)).toUpper(), kTitleX, printable, true);
    page.setFontSize(kBodySize);
    LineBreakAndEnd(page);

    page.setFontBold(false);
    page.setFontItalic(true);
    for (const QString& line : composition) {
        for (const QString& piece : sheetLines(page, line, printable, kIndent + kIndent)) {
            out.makeRoom(page.textHeight());
            page.setFontSize(kBodySize);
            page.setFontItalic(true);
            PrintFitted(page, piece, 0, printable, true);
        }
    }
    page.setFontItalic(false);

    page.setCurrentY(page.currentY() + kRuleGap);
    const int ruleY = page.currentY();
    page.line(kRuleX, ruleY, std::min(page.paperWidth() - kRuleFromRight, printable), ruleY);
    page.setCurrentX(0);

    const int h = LineHeightOf(page, kBodySize, false);
    const int hBold = LineHeightOf(page, kBodySize, true);
    for (const HonoursRow& row : rows) {
        page.setFontSize(kBodySize);
        page.setFontBold(false);
        const bool heading = !row.heading.isEmpty();
        const bool named = RowNamesSubject(row, subject);
        const int scoreRight = printable;
        const int scoreX = std::max(kLineX, std::min(page.paperWidth() - kScoreFromRight,
                                                     scoreRight - page.textWidth(row.score)));
        const int lineRight = row.score.isEmpty() ? scoreRight : scoreX - kColumnGap;
        const QStringList pieces = named ? sheetLines(page, row.line, lineRight - kLineX, QString()) : QStringList();
        if (heading || named)
            out.makeRoom(kRowGap + (heading ? kHeadingGap + hBold : 0) + int(pieces.size()) * h);
        page.setCurrentY(page.currentY() + kRowGap);
        if (heading) {
            page.setFontBold(true);
            page.setCurrentY(page.currentY() + kHeadingGap);
            PrintFitted(page, row.heading, kHeadingX, printable, true);
            page.setFontBold(false);
        }
        if (named) {
            const int y = page.currentY();
            PrintFittedAt(page, pieces.first(), kLineX, lineRight);
            page.setCurrentX(scoreX);
            page.setCurrentY(y);
            page.print(row.score, true);
            for (qsizetype i = 1; i < pieces.size(); ++i)
                PrintFitted(page, pieces[i], kLineX, lineRight, true);
        }
    }

    out.footer();
    page.endDoc();
    page.setOrientation(Page::Orientation::Portrait);
}

void PrintTeamOrClubSheet(int competition, Table table, const SheetSubject& subject,
                          const std::vector<HonoursRow>& rows, const CompetitionPrintHeader& header)
{
    PrintRequest request;
    request.documentName = subject.club ? QStringLiteral("Fiche_club") : QStringLiteral("Fiche_equipe");
    request.showDialog = false;
    request.orientation = Page::Orientation::Portrait;
    PrintJob job = openPrinter(request);
    if (!job.page)
        return;
    PrintTeamOrClubSheet(*job.page, competition, table, subject, rows, header);
}
