#include "honours/detailprint.h"
#include "core/codes.h"
#include "core/competitionstate.h"

#include "core/messages.h"
#include "core/printing.h"
#include "core/state.h"
#include "platform/printtext.h"
#include "platform/database.h"
#include "platform/page.h"

#include <QHash>
#include <algorithm>

namespace {
// Places and sizes, twips from the top-left corner of the printable area; points.
constexpr int kHeaderX = 400;
constexpr int kHeaderY = 300;
constexpr int kDisciplineFromRight = 5500;
constexpr int kTitleX = 4000;
constexpr int kRowGap = 50;            // above every honours row
constexpr int kHeadingGap = 150;       // further above a heading
constexpr int kHeadingX = 150;
constexpr int kLineX = 300;
constexpr int kScoreMargin = 800;      // between the score's end and the paper's right edge
constexpr int kPlayerGap = 100;        // above a player line of a team block, above a team of the list
constexpr int kTeamNumberX = 300;
constexpr int kNameX = 700;
constexpr int kLicenceX = 4100;
constexpr int kClubX = 5100;
constexpr int kColumnGap = 100;        // a text ends this far short of the next column
constexpr int kBreakFromBottom = 2000; // below this a new page begins before the next text
constexpr int kFooterFromBottom = 1500;
constexpr int kFooterGap = 100;        // texts end at least this far above the footer
constexpr int kPageNumberFromRight = 2200;
constexpr double kHeaderSize = 14;
constexpr double kTitleSize = 18;
constexpr double kPlayersSize = 12;
constexpr double kAfterBlockSize = 14;
constexpr double kFooterSize = 10;

// The club of a pre-registered player with that licence, when there is one.
class RegisterClubs {
public:
    QString clubFor(const QString& licence, const QString& teamClub)
    {
        // A player without a licence is not looked up: every pre-registered player
        // without one would match.
        if (licence.trimmed().isEmpty())
            return teamClub;
        auto it = cache_.constFind(licence);
        if (it == cache_.constEnd()) {
            SqlRows q = exec(QStringLiteral("SELECT societe FROM equipes WHERE concours = ? AND licence = ?"
                                              " ORDER BY equipe, doublon LIMIT 1"),
                               {PreregisteredPlayers, licence});
            it = cache_.insert(licence, q.next() ? q.value(0).toString() : QString());
        }
        // A register row with an empty club tells nothing: keep the team's.
        return it->isEmpty() ? teamClub : *it;
    }

private:
    QHash<QString, QString> cache_;
};

TeamMemberLine memberFrom(const SqlRows& q, RegisterClubs& clubs)
{
    TeamMemberLine m;
    m.team = q.value(0).toInt();
    m.fullName = q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
    m.licence = q.value(3).toString();
    m.club = clubs.clubFor(m.licence, q.value(4).toString());
    return m;
}

// The page frame of both printouts: header, title, numbered footer, page breaks.
// The title names the table, or the team list when there is none.
class DetailFrame {
public:
    DetailFrame(Page& page, std::optional<Table> table, bool landscape, const CompetitionPrintHeader& header)
        : page_(page), table_(table), landscape_(landscape), header_(header) {}

    Page& page() { return page_; }

    void start()
    {
        page_.setFontName(QStringLiteral("Times New Roman"));
        pageHeader();
        pageCounter_ = 0;
    }

    void pageHeader()
    {
        page_.setOrientation(landscape_ ? Page::Orientation::Landscape : Page::Orientation::Portrait);
        const int printable = page_.printableWidth();
        page_.setFontBold(false);
        page_.setFontSize(kHeaderSize);
        page_.setCurrentY(kHeaderY);
        HeaderLine line;
        line.lead = {header_.date + QLatin1Char(' ') + header_.place + QLatin1Char(' ')};
        line.x = kHeaderX;
        line.word = DisciplineWord(header_.discipline);
        line.wordX = page_.paperWidth() - kDisciplineFromRight;
        line.gap = kColumnGap;
        line.tail = header_.category;
        PrintHeaderLine(page_, line);
        page_.setCurrentX(0);
        LineBreakAndEnd(page_);   // the line ends and one empty line follows

        page_.setFontSize(kTitleSize);
        page_.setFontBold(true);
        QString title;
        if (!table_)
            title = QString::fromUtf8("Liste des équipes");
        else if (*table_ == Table::A)
            title = msg(46).toUpper();
        else
            title = msg(47).toUpper();
        PrintFitted(page_, title, kTitleX, printable, true);

        page_.setFontSize(kPlayersSize);
        page_.setFontBold(false);
        LineBreakAndEnd(page_);
        textsOnPage_ = 0;
    }

    void footer()
    {
        ++pageCounter_;
        page_.setFontBold(false);
        page_.setFontSize(kFooterSize);
        const int numberX = page_.printableWidth() - kPageNumberFromRight;
        page_.setCurrentY(footerY());
        PrintFittedAt(page_, PrintFooterText(), kHeaderX, numberX - kColumnGap);
        page_.setCurrentX(numberX);
        page_.print(QStringLiteral("Page "), false);
        page_.printNumber(pageCounter_, true);
    }

    // Before a text of the given height (gaps above it included) is printed: a new
    // page when the cursor has passed the break line or the text would reach into
    // the footer. A page always takes at least one text, so that none is left empty.
    void makeRoom(int need)
    {
        const int y = page_.currentY();
        const bool low = y > page_.printableHeight() - kBreakFromBottom;
        const bool intoFooter = y + need > footerY() - kFooterGap;
        if (textsOnPage_ > 0 && (low || intoFooter)) {
            footer();
            page_.newPage();
            pageHeader();
        }
        ++textsOnPage_;
    }

    void finish()
    {
        footer();
        page_.endDoc();
        page_.setOrientation(Page::Orientation::Portrait);
    }

    // One player: (team number text and) "- " and the full name, licence, club.
    void playerLine(const QString& prefix, const TeamMemberLine& m)
    {
        const int printable = page_.printableWidth();
        const int y = page_.currentY();
        PrintFittedAt(page_, prefix + QStringLiteral("- ") + m.fullName, kNameX, kLicenceX - kColumnGap);
        PrintFittedAt(page_, m.licence, kLicenceX, kClubX - kColumnGap);
        PrintFittedAt(page_, m.club, kClubX, printable);
        EndLineFrom(page_, y);
    }

private:
    int footerY() const { return page_.printableHeight() - kFooterFromBottom; }

    Page& page_;
    std::optional<Table> table_;
    bool landscape_;
    CompetitionPrintHeader header_;
    int pageCounter_ = 0;
    int textsOnPage_ = 0;
};

class DetailedPrintout {
public:
    DetailedPrintout(Page& page, int competition, Table table, const DetailedPrintOptions& options,
                     const CompetitionPrintHeader& header)
        : frame_(page, table, options.landscape, header), page_(page), competition_(competition), options_(options)
    {}

    void print(const std::vector<HonoursRow>& rows, int first, int last)
    {
        frame_.start();
        // The rows are fixed before any is printed. A selection drawn upwards prints
        // the same rows as one drawn downwards, lower row first; row 0 is the header.
        const int low = std::max(1, std::min(first, last));
        const int high = std::min(int(rows.size()), std::max(first, last));
        for (int r = low; r <= high; ++r)
            row(rows[size_t(r - 1)]);
        frame_.finish();
    }

private:
    void row(const HonoursRow& r)
    {
        // The size runs on from what was printed before: 12 pt after a page header,
        // 14 pt after a team block.
        const double size = page_.fontSize();
        const bool heading = !r.heading.isEmpty();
        const int need = kRowGap + (heading ? kHeadingGap + LineHeightOf(page_, size, true) : 0)
            + LineHeightOf(page_, size, false);
        frame_.makeRoom(need);
        const int printable = page_.printableWidth();
        page_.setCurrentY(page_.currentY() + kRowGap);
        if (heading) {
            page_.setFontBold(true);
            page_.setCurrentY(page_.currentY() + kHeadingGap);
            PrintFitted(page_, r.heading, kHeadingX, printable, true);
        }
        page_.setFontBold(false);
        const int scoreRight = std::min(page_.paperWidth() - kScoreMargin, printable);
        const int scoreX = std::max(kLineX, scoreRight - page_.textWidth(r.score));
        const int y = page_.currentY();
        PrintFittedAt(page_, r.line, kLineX, r.score.isEmpty() ? scoreRight : scoreX - kColumnGap);
        page_.setCurrentX(scoreX);
        page_.setCurrentY(y);
        page_.print(r.score, true);

        if (r.kind == HonoursRowKind::Played) {
            if (options_.winners)
                teamPlayers(r.first.team);
            if (options_.losers)
                teamPlayers(r.second.team);
        } else if (r.kind == HonoursRowKind::Winner) {
            teamPlayers(r.first.team);   // the table's winner, whatever the two boxes say
        }
    }

    void teamPlayers(int team)
    {
        if (team <= 0)
            return;
        page_.setFontSize(kPlayersSize);
        const QString number = QString::number(team);
        for (const TeamMemberLine& m : TeamMemberLines(competition_, team)) {
            frame_.makeRoom(kPlayerGap + LineHeightOf(page_, kPlayersSize, false));
            page_.setFontSize(kPlayersSize);
            page_.setFontBold(false);
            page_.setCurrentY(page_.currentY() + kPlayerGap);
            frame_.playerLine(number, m);
        }
        page_.setFontSize(kAfterBlockSize);
    }

    DetailFrame frame_;
    Page& page_;
    int competition_;
    DetailedPrintOptions options_;
};
}

std::vector<TeamMemberLine> TeamMemberLines(int competition, int team)
{
    std::vector<TeamMemberLine> out;
    if (competition <= 0 || team <= 0)   // competition 0 holds the pre-registered players
        return out;
    RegisterClubs clubs;
    SqlRows q = exec(QStringLiteral("SELECT equipe, nom, prenom, licence, societe FROM equipes"
                                      " WHERE concours = ? AND equipe = ? ORDER BY doublon"),
                       {competition, team});
    while (q.next())
        out.push_back(memberFrom(q, clubs));
    return out;
}

std::vector<TeamMembers> AllTeamMembers(int competition)
{
    std::vector<TeamMembers> out;
    if (competition <= 0)
        return out;
    RegisterClubs clubs;
    SqlRows q = exec(QStringLiteral("SELECT equipe, nom, prenom, licence, societe FROM equipes"
                                      " WHERE concours = ? ORDER BY equipe, doublon"),
                       {competition});
    while (q.next()) {
        TeamMemberLine m = memberFrom(q, clubs);
        if (out.empty() || out.back().team != m.team)
            out.push_back(TeamMembers{m.team, {}});
        out.back().players.push_back(std::move(m));
    }
    return out;
}

void PrintDetailedHonours(Page& page, int competition, Table table, const std::vector<HonoursRow>& rows,
                          int first, int last, const DetailedPrintOptions& options,
                          const CompetitionPrintHeader& header)
{
    DetailedPrintout(page, competition, table, options, header).print(rows, first, last);
}

HonoursPrintOutcome PrintDetailedHonours(int competition, Table table, const std::vector<HonoursRow>& rows,
                                         int first, int last, const DetailedPrintOptions& options,
                                         const CompetitionPrintHeader& header)
{
    PrintRequest request;
    request.documentName = QStringLiteral("Palmares_detaille");
    request.showDialog = true;
    request.orientation = options.landscape ? Page::Orientation::Landscape : Page::Orientation::Portrait;
    PrintJob job = openPrinter(request);
    if (job.cancelled || !job.page)
        return HonoursPrintOutcome::Cancelled;
    job.page->setCopies(job.copies);   // the number of copies chosen in the dialog
    PrintDetailedHonours(*job.page, competition, table, rows, first, last, options, header);
    return HonoursPrintOutcome::Printed;
}

void PrintTeamList(Page& page, int competition, const CompetitionPrintHeader& header)
{
    DetailFrame frame(page, std::nullopt, false, header);
    frame.start();
    for (const TeamMembers& team : AllTeamMembers(competition)) {
        // The size runs on: 12 pt after a page header, 14 pt after a team.
        for (size_t i = 0; i < team.players.size(); ++i) {
            const int lineHeight = LineHeightOf(page, page.fontSize(), false);
            if (i == 0) {
                // The team number stands on its first player's line.
                frame.makeRoom(kPlayerGap + lineHeight);
                page.setFontBold(false);
                page.setCurrentY(page.currentY() + kPlayerGap);
                const int y = page.currentY();
                PrintFittedAt(page, QString::number(team.team), kTeamNumberX, kNameX - kColumnGap);
                page.setCurrentY(y);
            } else {
                // A page break inside a team carries its other players over, without
                // repeating the number.
                frame.makeRoom(lineHeight);
                page.setFontBold(false);
            }
            frame.playerLine(QString(), team.players[i]);
        }
        page.setFontSize(kAfterBlockSize);
    }
    frame.finish();
}

void PrintTeamList(const CompetitionState& competition)
{
    PrintRequest request;
    request.documentName = QStringLiteral("Liste_equipes");
    request.showDialog = false;
    request.orientation = Page::Orientation::Portrait;
    PrintJob job = openPrinter(request);
    if (!job.page)
        return;
    PrintTeamList(*job.page, competition.competition(), CompetitionPrintHeaderOf(competition));
}
