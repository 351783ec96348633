/*
 * Tests the printed table B participation list. PrintTableBParticipation writes into a
 * RecordingPage, which keeps each text with its page, position, font size and boldness, and the
 * tests read those records back. Teams taking part print first under TakingPartTitle(). Left-out
 * teams follow on a new page under LeftOutTitle(). Lines in neither state are not printed, and
 * every page carries the date line and a numbered footer. The last two tests go through the real
 * window: its print button prints the grid as it stands after a ToggleRow, and a cancelled dialog
 * prints nothing.
 */
#include "core/printing.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "draws/drawswindows.h"
#include "draws/participationprint.h"
#include "draws/participationwindow.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/page.h"
#include "tests/draws/printsupport.h"
#include "tests/support/testsupport.h"

#include <QPushButton>
#include <QTest>

namespace {

using State = ParticipationPrintLine::State;

// The same header serves every direct print; its date is what the per-page date check looks for at
// x 400, y 300.
const drawprint::CompetitionPrintHeader kHeader{QStringLiteral("16/12/2026"), QStringLiteral("Lieu"), 3,
                                     QStringLiteral("Open AB")};

// Builds n lines that all take part, numbered from 1 and right-aligned to three characters by
// arg(i, 3); for i = 7 the text is "  7  Nom7 P. (Club)".
std::vector<ParticipationPrintLine> greens(int n)
{
    std::vector<ParticipationPrintLine> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back({State::TakesPart, QStringLiteral("%1  Nom%1 P. (Club)").arg(i, 3)});
    return lines;
}

// The team lines (18 pt at x 300), in the order printed.
QVector<RecordedText> teamLines(const RecordingPage& page)
{
    QVector<RecordedText> out;
    // Titles are at x 2000 in 20 pt and the date and footer are elsewhere, so x 300 with 18 pt
    // keeps only the team lines.
    for (const RecordedText& t : page.texts)
        if (t.x == 300 && t.fontSize == 18)
            out.push_back(t);
    return out;
}

} // namespace

class TestParticipationPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterDrawWindows(); }

    // Five lines in mixed order: each section keeps its input order, and the line in neither state
    // is dropped.
    void sectionsByState()
    {
        TestDatabase db;
        RecordingPage page;
        const std::vector<ParticipationPrintLine> lines = {
            {State::TakesPart, QStringLiteral("  1  Alpha A. (C1)")},
            {State::LeftOut, QStringLiteral("  2  Beta B. (C2)")},
            {State::Neither, QStringLiteral("header")},
            {State::TakesPart, QStringLiteral("1234  Gamma G. (C3)")},
            {State::LeftOut, QStringLiteral("  5  Delta D. (C4)")},
        };
        PrintTableBParticipation(page, lines, kHeader);
        QVERIFY(page.ended);
        // One page per section, since the left-out section always starts a new page here.
        QCOMPARE(page.pagesStarted, 2);

        const QVector<RecordedText> first = findTexts(page, TakingPartTitle());
        const QVector<RecordedText> second = findTexts(page, LeftOutTitle());
        QCOMPARE(first.size(), 1);
        QCOMPARE(second.size(), 1);
        QCOMPARE(first[0].page, 1);
        QCOMPARE(second[0].page, 2);
        QCOMPARE(first[0].x, 2000);
        QCOMPARE(first[0].fontSize, 20.0);
        QVERIFY(first[0].bold);

        const QVector<RecordedText> teams = teamLines(page);
        QStringList texts;
        for (const RecordedText& t : teams)
            texts << QStringLiteral("%1:%2").arg(t.page).arg(t.text);
        QCOMPARE(texts, (QStringList{"1:  1  Alpha A. (C1)", "1:1234  Gamma G. (C3)", "2:  2  Beta B. (C2)",
                                     "2:  5  Delta D. (C4)"}));
        QVERIFY(findTexts(page, QStringLiteral("header")).isEmpty());
        QVERIFY(!teams[0].bold);
        // Team lines are 400 units apart within a section.
        QCOMPARE(teams[1].y - teams[0].y, 400);
        QCOMPARE(teams[3].y - teams[2].y, 400);
        QCOMPARE(teams[0].y, teams[2].y);   // both sections start alike
        // The first team line starts below the title's full height, not on top of it.
        QVERIFY(teams[0].y > first[0].y + lineHeightOf(first[0]));

        // Each page: the date line (discipline from the sheet's width) and the footer.
        for (int p = 1; p <= 2; ++p) {
            bool date = false, discipline = false, footerText = false, pageWord = false, number = false;
            // Footer texts sit 1500 units above the bottom of the printable area on every page.
            const int footerY = page.printableHeight() - 1500;
            for (const RecordedText& t : textsOn(page, p)) {
                date = date || (t.text == QStringLiteral("16/12/2026") && t.x == 400 && t.y == 300);
                // The discipline is placed from the paper width, while the page word is placed
                // from the printable width.
                discipline = discipline
                    || (t.text == QStringLiteral("Triplettes ") && t.x == page.paperWidth() - 4500 && t.y == 300);
                footerText = footerText || (t.text == PrintFooterText() && t.x == 400 && t.y == footerY);
                pageWord = pageWord
                    || (t.text == QStringLiteral("Page ") && t.x == page.printableWidth() - 2200 && t.y == footerY);
                // The page number is printed alone in 10 pt with a space on each side, e.g. " 2 "
                // on page 2.
                number = number || (t.text == QStringLiteral(" %1 ").arg(p) && t.y == footerY && t.fontSize == 10);
            }
            QVERIFY2(date && discipline, qPrintable(QString::number(p)));
            QVERIFY2(footerText && pageWord && number, qPrintable(QString::number(p)));
        }
    }

    // Eighty lines are enough to overflow one page, so counting the lines on page 1 measures how
    // many fit on a page.
    void sectionOverSeveralPages()
    {
        TestDatabase db;
        RecordingPage probe;
        PrintTableBParticipation(probe, greens(80), kHeader);
        const QVector<RecordedText> lines = teamLines(probe);
        QCOMPARE(lines.size(), 80);
        int perPage = 0;
        for (const RecordedText& t : lines)
            perPage += t.page == 1;
        QVERIFY(perPage > 1 && perPage < 80);
        const int footerY = probe.printableHeight() - 1500;
        for (const RecordedText& t : lines)
            QVERIFY(t.y + lineHeightOf(t) <= footerY);
        // The header again on the next page, and the lines go on from its end.
        QCOMPARE(findTexts(probe, TakingPartTitle()).size(), probe.pagesStarted);   // no left-out page
        QCOMPARE(lines[perPage].page, 2);
        // The lines on the next page start at the same height as on page 1.
        QCOMPARE(lines[perPage].y, lines[0].y);

        // A section that fills its last page exactly ends there: no page of header and
        // footer only, and no section without a team. Two full pages and a left-out
        // team put the second section on page 3.
        RecordingPage full;
        // Exactly one page's worth of lines starts no second page and prints no empty left-out
        // section.
        PrintTableBParticipation(full, greens(perPage), kHeader);
        QCOMPARE(full.pagesStarted, 1);
        QVERIFY(findTexts(full, LeftOutTitle()).isEmpty());
        RecordingPage two;
        // Two full pages of taking-part teams leave the single left-out team to open page 3.
        std::vector<ParticipationPrintLine> twoPages = greens(2 * perPage);
        twoPages.push_back({State::LeftOut, QStringLiteral("999  Rouge R. (C9)")});
        PrintTableBParticipation(two, twoPages, kHeader);
        QCOMPARE(two.pagesStarted, 3);
        QCOMPARE(findTexts(two, LeftOutTitle())[0].page, 3);
        // Only one footer shows " 3 ", so no fourth page is started.
        QCOMPARE(findTexts(two, QStringLiteral(" 3 ")).size(), 1);

        // Only left-out teams: their section alone, on page 1.
        RecordingPage reds;
        // With no team taking part, the taking-part title is not printed at all and the left-out
        // section opens page 1.
        PrintTableBParticipation(reds, {{State::LeftOut, QStringLiteral("  2  Beta B. (C2)")}}, kHeader);
        QCOMPARE(reds.pagesStarted, 1);
        QVERIFY(findTexts(reds, TakingPartTitle()).isEmpty());
        QCOMPARE(findTexts(reds, LeftOutTitle())[0].page, 1);
        QCOMPARE(teamLines(reds).size(), 1);

        // No team at all: one page with the first title and its footer.
        RecordingPage none;
        // An empty list still prints one page, with the taking-part title and one footer.
        PrintTableBParticipation(none, {}, kHeader);
        QCOMPARE(none.pagesStarted, 1);
        QVERIFY(teamLines(none).isEmpty());
        QCOMPARE(findTexts(none, TakingPartTitle()).size(), 1);
        QCOMPARE(findTexts(none, QStringLiteral("Page ")).size(), 1);
    }

    void printButtonPrintsTheListAsItStands()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        InsertTeams(c, 3, 2, 3);
        int number = c;
        CompetitionState::instance().load(number);
        auto* w = qobject_cast<ParticipationWindow*>(showWindow(QStringLiteral("TableauB")));
        QVERIFY(w);
        // The grid holds one header row plus the three teams.
        QCOMPARE(w->lesEquipes_->rows(), 4);
        const QString second = w->lesEquipes_->textMatrix(2, 1);
        // Row 2's team is switched to left out, so it must print on page 2, after rows 1 and 3 on
        // page 1.
        w->ToggleRow(2);   // left out just before printing

        PrintCapture capture;
        capture.dialogCopies = 4;
        // The first click shows the dialog and cancels it: any captured document must hold no
        // text.
        capture.dialogCancelled = true;
        QTest::mouseClick(w->imprimer_, Qt::LeftButton);
        QCOMPARE(capture.dialogsShown, 1);
        for (const PrintCapture::Document& d : capture.documents)
            QVERIFY(d.page.texts.isEmpty());

        capture.dialogCancelled = false;
        QTest::mouseClick(w->imprimer_, Qt::LeftButton);
        QCOMPARE(capture.dialogsShown, 2);
        QVERIFY(!capture.documents.empty());
        const RecordingPage& page = capture.documents.back().page;
        // Four copies were chosen in the dialog, yet the page is asked for one copy.
        QCOMPARE(page.copies(), 1);   // the copies chosen are not passed on
        const QVector<RecordedText> lines = teamLines(page);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].text, w->lesEquipes_->textMatrix(1, 1));
        QCOMPARE(lines[0].page, 1);
        QCOMPARE(lines[1].text, w->lesEquipes_->textMatrix(3, 1));
        QCOMPARE(lines[1].page, 1);
        QCOMPARE(lines[2].text, second);
        QCOMPARE(lines[2].page, 2);
        // The current competition's date appears once on each of the two pages.
        QCOMPARE(findTexts(page, CompetitionState::instance().date()).size(), 2);
        QVERIFY(findWindow(QStringLiteral("TableauB")));   // the window stays open
        QCOMPARE(w->lesEquipes_->row(), 3);
        QVERIFY(boxes.unexpected.isEmpty());
        closeWindow(QStringLiteral("TableauB"));
    }

    void elevenTeamsTakingPartPrintOnePage()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        InsertTeams(c, 11, 2, 3);   // table B only: every team takes part
        // Loading returns the number of the competition it made current, here c.
        QCOMPARE(CompetitionState::instance().load(c), c);
        auto* w = qobject_cast<ParticipationWindow*>(showWindow(QStringLiteral("TableauB")));
        QVERIFY(w);
        PrintCapture capture;
        QTest::mouseClick(w->imprimer_, Qt::LeftButton);
        QCOMPARE(capture.documents.size(), size_t(1));
        const PrintCapture::Document& d = capture.documents.back();
        // The print request is named from the competition number.
        QCOMPARE(d.request.documentName, ParticipationDocumentName(c));
        QCOMPARE(teamLines(d.page).size(), 11);
        // Every page printed holds a team: none is left empty at the end.
        QCOMPARE(d.page.pagesStarted, 1);
        QVERIFY(findTexts(d.page, LeftOutTitle()).isEmpty());
        closeWindow(QStringLiteral("TableauB"));
    }
};

QTEST_MAIN(TestParticipationPrint)
#include "tst_participationprint.moc"
