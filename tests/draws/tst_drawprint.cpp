/*
 * Checks the printout of a draw round on a RecordingPage, which keeps each text with its page,
 * position and font, so the layout can be read back. Rounds are either built in memory with
 * roundOf or written straight into the scores table with addScore and read back through
 * ReadDrawPrintRound. The checks cover titles and number texts, reading a round, the page layout
 * across a page break and the empty round. They also cover the PDF files written when no printer
 * is installed, and the print box reached from the draw window, including how it refuses a round
 * the table does not have. Each test function builds its own TestDatabase, so no data carries over
 * from one to the next.
 */
#include "core/messages.h"
#include "core/competitionstate.h"
#include "core/printing.h"
#include "core/state.h"
#include "draws/drawprint.h"
#include "draws/drawswindows.h"
#include "draws/drawwindow.h"
#include "draws/printboxwindow.h"
#include "platform/database.h"
#include "platform/page.h"
#include "tests/draws/printsupport.h"
#include "tests/support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPrinterInfo>
#include <QTest>

namespace {

// The header handed to every PrintDraw of a built round; its first field is the text that
// roundAcrossTwoPages expects first on each page, at 400,300.
const drawprint::CompetitionPrintHeader kHeader{QStringLiteral("16/12/2026"), QStringLiteral("Lieu"), 2,
                                     QStringLiteral("Open AB")};

// Round 1 of table A: matches (1, 2), (3, 4)... then the odd team's bye when odd.
DrawPrintRound roundOf(int matches, bool bye)
{
    // For example, roundOf(12, true) gives matches 1-2 up to 23-24 and then team 25's bye with
    // team 0. That makes 13 rows and 25 teams, so the title is "Tour 1 - 25 Equipes".
    DrawPrintRound r;
    r.table = Table::A;
    r.round = 1;
    // Clubs cycle through 1, 2 and 3, and the second team's club is one step ahead, so match 0
    // prints Club 1 against Club 2.
    for (int m = 0; m < matches; ++m)
        r.matches.push_back({2 * m + 1, 2 * m + 2, QStringLiteral("Club %1").arg(m % 3 + 1),
                             QStringLiteral("Club %1").arg((m + 1) % 3 + 1)});
    if (bye)
        r.matches.push_back({2 * matches + 1, 0, QStringLiteral("Club 9"), QString()});
    // Every match, the bye included, takes one row; teamCount counts the odd team once and the
    // empty second place not at all.
    r.rowCount = int(r.matches.size());
    r.teamCount = 2 * matches + (bye ? 1 : 0);
    return r;
}

// The left team numbers of the match lines, in the order printed.
QVector<RecordedText> leftNumbers(const RecordingPage& page)
{
    // The left team number of a match line is the only text printed at x 100 in size 33; the right
    // number and the bye's blanks share the size but stand at the middle.
    QVector<RecordedText> out;
    for (const RecordedText& t : page.texts)
        if (t.x == 100 && t.fontSize == 33)
            out.push_back(t);
    return out;
}

// Writes one scores row directly, with the table turned into its stored code by TableCode. score
// goes to both score_1 and score_2 and is null by default. Returns the match number it was given.
int addScore(int competition, Table table, int round, int match, int team1, int team2, QVariant score = {})
{
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
         " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
         {competition, TableCode(table), round, match, team1, team2, score, score});
    return match;
}

} // namespace

// Each test function builds its own database; only the draw windows are registered, once.
class TestDrawPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterDrawWindows(); }

    // structureTeams is the team count of the tnequipes row for the round, or -1 when no such row
    // exists, as ReadDrawPrintRound returns it.
    void titles_data()
    {
        QTest::addColumn<int>("round");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("structureTeams");
        QTest::addColumn<QString>("title");
        // Rounds 1 and 2 count the teams drawn, not two per row.
        QTest::newRow("round 1") << 1 << 13 << 25 << -1 << "Tour 1 - 25 Equipes";
        QTest::newRow("round 1 of 13 teams") << 1 << 7 << 13 << -1 << "Tour 1 - 13 Equipes";
        QTest::newRow("round 2, power of two") << 2 << 4 << 8 << -1 << "Tour 2 - 8 Equipes";
        // With 3 rows and 6 teams every row is full and 6 is no power of two, which gives
        // "Cadrage". With 5 teams in 4 rows the title stays "Tour 2".
        QTest::newRow("round 2, cadrage") << 2 << 3 << 6 << -1 << "Cadrage - 6 Equipes";
        QTest::newRow("round 2, teams still to come") << 2 << 4 << 5 << -1 << "Tour 2 - 5 Equipes";
        // From round 3 the title is a fraction of the structure's teams: 4 teams give 1/2 and 16
        // give 1/8, that is one over half the teams.
        QTest::newRow("round 3 of 4 teams") << 3 << 2 << 4 << 4 << "1/2";
        QTest::newRow("round 4 of 16 teams") << 4 << 8 << 16 << 16 << "1/8";
        QTest::newRow("final") << 5 << 1 << 2 << 2 << "\x01";   // message 64
        // Without a structure row the fraction comes from the rows: 4 rows give 1/4.
        QTest::newRow("no structure row") << 3 << 4 << 8 << -1 << "1/4";
        // A round with no rows has an empty title.
        QTest::newRow("no match") << 1 << 0 << 0 << -1 << "";
    }
    void titles()
    {
        QFETCH(int, round);
        QFETCH(int, rows);
        QFETCH(int, teams);
        QFETCH(int, structureTeams);
        QFETCH(QString, title);
        // The database gives msg its texts, so msg(64) is looked up only here; the row written
        // "\x01" compares the title with it.
        TestDatabase db;
        DrawPrintRound r;
        r.round = round;
        r.rowCount = rows;
        r.teamCount = teams;
        r.structureTeams = structureTeams;
        QCOMPARE(DrawRoundTitle(r), title == "\x01" ? msg(64) : title);
    }

    void numbersAndPowers()
    {
        // Numbers are right-aligned in three characters, and a wider number is printed in full
        // rather than cut.
        QCOMPARE(DrawNumberText(7), QStringLiteral("  7"));
        QCOMPARE(DrawNumberText(123), QStringLiteral("123"));
        QCOMPARE(DrawNumberText(1234), QStringLiteral("1234"));   // shown whole
        QVERIFY(IsPowerOfTwo(1) && IsPowerOfTwo(2) && IsPowerOfTwo(64));
        // IsPowerOfTwo refuses zero, negatives, 6 and the non-integer 2.5.
        QVERIFY(!IsPowerOfTwo(0) && !IsPowerOfTwo(-4) && !IsPowerOfTwo(6) && !IsPowerOfTwo(2.5));
    }

    void readsTheRoundInWrittenOrder()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        InsertTeams(c, 5, 3, 2);            // clubs: odd teams "Club 1", even teams "Club 2"
        const int other = InsertCompetition(2);
        InsertTeams(other, 80, 3, 1);       // team 77 of another competition
        // The rows are written in match order 3, 1, 2, 4, and the read keeps that written order:
        // matches[0] is match 3.
        addScore(c, Table::B, 1, 3, 3, 4);
        // The waiting row counts as a row but is not a match. Its team 1 counts as a team, while
        // -9 does not.
        addScore(c, Table::B, 1, 1, 1, -9, -9);   // a place waiting for a table-A loser
        addScore(c, Table::B, 1, 2, 5, 0);
        addScore(c, Table::B, 1, 4, 2, 77);        // team 77 has no player row here
        addScore(c, Table::A, 1, 1, 1, 2);         // table A: not this round
        // The row with tableau 2 is the one read for table B round 3, as the structureTeams check
        // below shows.
        exec("INSERT INTO tnequipes (concours, tableau, tour, nbequipes) VALUES (?, 2, 3, 4)", {c});

        const DrawPrintRound r = ReadDrawPrintRound(c, Table::B, 1);
        QCOMPARE(r.rowCount, 4);
        // The teams are 3, 4, 5, 2 and 77 from the matches, plus team 1 from the waiting row: 6 in
        // all. The bye's 0 and the -9 are not counted.
        QCOMPARE(r.teamCount, 6);   // the waiting place and the bye are no teams
        QCOMPARE(r.structureTeams, -1);
        QCOMPARE(int(r.matches.size()), 3);
        QCOMPARE(r.matches[0].team1, 3);
        QCOMPARE(r.matches[0].club1, QStringLiteral("Club 1"));
        QCOMPARE(r.matches[0].club2, QStringLiteral("Club 2"));
        QCOMPARE(r.matches[1].team1, 5);
        QCOMPARE(r.matches[1].team2, 0);
        QCOMPARE(r.matches[2].team2, 77);
        // Team 77 has players only in the other competition, so its club reads as empty here:
        // clubs are read within the round's competition.
        QCOMPARE(r.matches[2].club2, QString());
        QCOMPARE(ReadDrawPrintRound(c, Table::B, 3).structureTeams, 4);
        QCOMPARE(DrawRoundTitle(r), QStringLiteral("Tour 1 - 6 Equipes"));
    }

    void roundAcrossTwoPages()
    {
        TestDatabase db;
        RecordingPage page;
        // 13 lines of 12 matches and a bye do not fit on one page.
        PrintDraw(page, roundOf(12, true), kHeader);
        QVERIFY(page.ended);
        QCOMPARE(page.pagesStarted, 2);
        QCOMPARE(page.orientation(), Page::Orientation::Portrait);

        // The footer line stands 800 twips above the bottom of the printable area.
        const int footerY = page.printableHeight() - 800;
        const int middle = page.paperWidth() / 2;
        for (int p = 1; p <= 2; ++p) {
            // The header on every page.
            const QVector<RecordedText> texts = textsOn(page, p);
            QVERIFY(!texts.isEmpty());
            QCOMPARE(texts[0].text, QStringLiteral("16/12/2026"));
            QCOMPARE(texts[0].x, 400);
            QCOMPARE(texts[0].y, 300);
            QCOMPARE(texts[0].fontSize, 18.0);
            bool tableTitle = false, discipline = false;
            for (const RecordedText& t : texts) {
                // Table A's title is msg(46) in capitals, bold, size 28, at x 2800, and it is
                // repeated on every page.
                if (t.text == msg(46).toUpper() && t.x == 2800 && t.fontSize == 28 && t.bold)
                    tableTitle = true;
                if (t.text == QStringLiteral("Doublettes ") && t.x == page.printableWidth() - 4500 && t.y == 300)
                    discipline = true;
            }
            QVERIFY2(tableTitle, qPrintable(QString::number(p)));
            QVERIFY(discipline);
            // The footer with the page number, and nothing else reaching into it.
            const QVector<RecordedText> pageWord = findTexts(page, QStringLiteral("Page "));
            QCOMPARE(pageWord.size(), 2);
            QCOMPARE(pageWord[p - 1].page, p);
            QCOMPARE(pageWord[p - 1].x, page.printableWidth() - 2200);
            QCOMPARE(pageWord[p - 1].y, footerY);
            const QVector<RecordedText> number = findTexts(page, QStringLiteral(" %1 ").arg(p));
            QCOMPARE(number.size(), 1);
            QCOMPARE(number[0].page, p);
            QCOMPARE(number[0].y, footerY);
            QCOMPARE(number[0].fontSize, 10.0);
            // Every text off the footer line must end above it: its y plus one line in its own
            // font stays at or above footerY. Exactly three texts share the footer line: "Page ",
            // the number and PrintFooterText.
            int footerTexts = 0;
            for (const RecordedText& t : texts) {
                if (t.y == footerY) {
                    ++footerTexts;
                    continue;
                }
                QVERIFY2(t.y + lineHeightOf(t) <= footerY, qPrintable(t.text));
            }
            QCOMPARE(footerTexts, 3);
            QCOMPARE(findTexts(page, PrintFooterText()).size(), 2);
        }

        // The round title once, on the first page; the lines go on on the second.
        const QVector<RecordedText> title = findTexts(page, QStringLiteral("Tour 1 - 25 Equipes"));
        QCOMPARE(title.size(), 1);
        QCOMPARE(title[0].page, 1);
        QCOMPARE(title[0].x, 0);
        // numbers holds the 13 left numbers in print order; onFirst counts those on page 1 and
        // must leave some for page 2.
        const QVector<RecordedText> numbers = leftNumbers(page);
        QCOMPARE(numbers.size(), 13);
        int onFirst = 0;
        for (int i = 0; i < numbers.size(); ++i) {
            // Each left number is DrawNumberText plus a trailing space; for example, i = 12 gives
            // team 25, printed " 25 ".
            QCOMPARE(numbers[i].text, DrawNumberText(2 * i + 1) + ' ');
            QVERIFY(numbers[i].bold);
            onFirst += numbers[i].page == 1;
        }
        QVERIFY(onFirst > 1 && onFirst < 13);
        QCOMPARE(numbers[onFirst].page, 2);
        // The first line starts 150 twips below the bottom of the round title.
        QCOMPARE(numbers[0].y, title[0].y + lineHeightOf(title[0]) + 150);
        const int step = numbers[1].y - numbers[0].y;
        QVERIFY(step > lineHeightOf(numbers[0]));
        for (int i = 1; i < onFirst; ++i)
            QCOMPARE(numbers[i].y - numbers[i - 1].y, step);
        // The second page's lines start where the header leaves the cursor.
        QCOMPARE(numbers[onFirst].y, title[0].y);

        // A match line: clubs in small type 200 twips lower, the second team at the middle.
        const QVector<RecordedText> right = findTexts(page, QStringLiteral("  2 "));
        QCOMPARE(right.size(), 1);
        QCOMPARE(right[0].x, middle);
        QCOMPARE(right[0].y, numbers[0].y);
        const QVector<RecordedText> club = findTexts(page, QStringLiteral(" (Club 1) "));
        QVERIFY(!club.isEmpty());
        QCOMPARE(club[0].y, numbers[0].y + 200);
        QCOMPARE(club[0].fontSize, 14.0);
        QVERIFY(club[0].x > 100 && club[0].x < middle);
        // The bye: blanks in large type at the middle, the bye text in small type.
        const RecordedText& last = numbers.last();
        QCOMPARE(last.text, QStringLiteral(" 25 "));
        bool blanks = false, byeText = false;
        for (const RecordedText& t : textsOn(page, last.page)) {
            blanks = blanks || (t.text == QStringLiteral("    ") && t.x == middle && t.y == last.y && t.fontSize == 33);
            byeText = byeText || (t.text == msg(42) && t.y == last.y + 200 && t.x > middle && t.fontSize == 14);
        }
        QVERIFY(blanks);
        QVERIFY(byeText);

        // A page filled by the last line ends the printout: no page of header and footer only.
        RecordingPage full;
        // Exactly onFirst matches fill page 1 and start no second page; one match more puts its
        // line on page 2.
        PrintDraw(full, roundOf(onFirst, false), kHeader);
        QCOMPARE(full.pagesStarted, 1);
        QCOMPARE(leftNumbers(full).size(), onFirst);
        RecordingPage oneMore;
        PrintDraw(oneMore, roundOf(onFirst + 1, false), kHeader);
        QCOMPARE(oneMore.pagesStarted, 2);
        QCOMPARE(leftNumbers(oneMore).last().page, 2);
    }

    void emptyRoundAndTableB()
    {
        TestDatabase db;
        RecordingPage page;
        DrawPrintRound r;
        r.table = Table::B;
        r.round = 4;
        PrintDraw(page, r, kHeader);
        QCOMPARE(page.pagesStarted, 1);
        QVERIFY(page.ended);
        // Table B's title is msg(47) in capitals, at the same x as table A's.
        QCOMPARE(findTexts(page, msg(47).toUpper()).size(), 1);
        QCOMPARE(findTexts(page, msg(47).toUpper())[0].x, 2800);
        // " 1 " is the page number in the footer.
        QCOMPARE(findTexts(page, QStringLiteral(" 1 ")).size(), 1);
        QVERIFY(leftNumbers(page).isEmpty());
        // 4 header texts, the table title and 3 footer texts make 8; with no rows there is no
        // round title and no line.
        QCOMPARE(page.texts.size(), 4 + 1 + 3);   // date line, table title, footer
    }

    void drawsOfBothTablesGoToFilesOfTheirOwn()
    {
        // The printouts go to PDF files only when no printer is installed.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed: the printouts go to it, not to PDF files");
        TestDatabase db;
        BoxScript boxes;
        // One Ok is queued for each of the three boxes, one per print.
        boxes.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
        const int c = InsertCompetition(2);
        InsertTeams(c, 4, 3, 2);
        addScore(c, Table::A, 1, 1, 1, 2);
        addScore(c, Table::A, 1, 2, 3, 4);
        addScore(c, Table::B, 1, 1, 1, 3);
        QVERIFY(CompetitionState::instance().load(c) == c);
        QCOMPARE(PrintDraw(CompetitionState::instance(), Table::A, 1), DrawPrintOutcome::Printed);
        QCOMPARE(PrintDraw(CompetitionState::instance(), Table::B, 1), DrawPrintOutcome::Printed);
        // Printing the same round again writes a new file with "_2" added to its name instead of
        // replacing the first file.
        QCOMPARE(PrintDraw(CompetitionState::instance(), Table::A, 1), DrawPrintOutcome::Printed);   // printed again: a new file
        const QDir folder(db.folder());
        const QString a = QStringLiteral("Tirage_concours_%1_tableau_A_tour_1").arg(ZeroPad(c, 6));
        const QString b = QStringLiteral("Tirage_concours_%1_tableau_B_tour_1").arg(ZeroPad(c, 6));
        // The names are sorted, so table A's two files come before table B's.
        QCOMPARE(folder.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name),
                 (QStringList{a + ".pdf", a + "_2.pdf", b + ".pdf"}));
        QCOMPARE(boxes.texts.size(), 3);
        // The second box, from the table B print, names that file by its full native path.
        QVERIFY2(boxes.texts[1].contains(QDir::toNativeSeparators(folder.absoluteFilePath(b + ".pdf"))),
                 qPrintable(boxes.texts[1]));
    }

    void printBoxFromTheDrawWindow()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        InsertTeams(c, 4, 3, 2);
        addScore(c, Table::B, 1, 1, 1, 2);
        addScore(c, Table::B, 1, 2, 3, 4);
        // No load is called here: after the draw window opens, the current competition is c.
        auto* draws = qobject_cast<DrawWindow*>(showWindow(QStringLiteral("Tirages")));
        QVERIFY(draws);
        QCOMPARE(CompetitionState::instance().competition(), c);

        QTest::mouseClick(draws->imprimer_, Qt::LeftButton);
        auto* box = qobject_cast<DrawPrintBox*>(findWindow(QStringLiteral("I_tirage")));
        QVERIFY(box);
        QVERIFY(box->isVisible());
        // The box opens at the draw window's frame top-left, with table A and round 1 chosen.
        QCOMPARE(box->pos(), draws->frameGeometry().topLeft());
        QVERIFY(box->option1_->isChecked());
        QCOMPARE(box->tour_->text(), QStringLiteral("1"));

        // Opened again: the same box, with the operator's choices.
        box->option2_->setChecked(true);
        box->tour_->setText(QStringLiteral("x"));
        QTest::mouseClick(draws->imprimer_, Qt::LeftButton);
        QCOMPARE(findWindow(QStringLiteral("I_tirage")), box);
        QVERIFY(box->option2_->isChecked());

        PrintCapture capture;
        // The print dialog reports 3 copies, and the printed page must carry that count.
        capture.dialogCopies = 3;
        // A round that is not a whole number: refused, no dialog, the box stays.
        boxes.answer(Answer::Ok);
        QTest::mouseClick(box->imprime_, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{DrawPrintRoundRefusedText()});
        QCOMPARE(capture.dialogsShown, 0);
        QCOMPARE(findWindow(QStringLiteral("I_tirage")), box);

        // Cancel in the printer dialog prints nothing; the box stays for another try.
        box->tour_->setText(QStringLiteral("1"));
        capture.dialogCancelled = true;
        QTest::mouseClick(box->imprime_, Qt::LeftButton);
        QCOMPARE(capture.dialogsShown, 1);
        // A cancelled dialog may still leave a document in the capture, but none with texts.
        for (const PrintCapture::Document& d : capture.documents)
            QVERIFY(d.page.texts.isEmpty());
        QCOMPARE(findWindow(QStringLiteral("I_tirage")), box);

        capture.dialogCancelled = false;
        // A print that goes through closes the box.
        QTest::mouseClick(box->imprime_, Qt::LeftButton);
        QCOMPARE(capture.dialogsShown, 2);
        QVERIFY(!findWindow(QStringLiteral("I_tirage")));
        QVERIFY(!capture.documents.empty());
        const RecordingPage& printed = capture.documents.back().page;
        QCOMPARE(printed.copies(), 3);
        QCOMPARE(capture.documents.back().request.documentName, DrawDocumentName(c, Table::B, 1));
        QVERIFY(printed.ended);
        QCOMPARE(findTexts(printed, msg(47).toUpper()).size(), 1);
        QCOMPARE(findTexts(printed, QStringLiteral("Tour 1 - 4 Equipes")).size(), 1);
        QCOMPARE(leftNumbers(printed).size(), 2);
        // The date printed is the current competition's, not kHeader's.
        QCOMPARE(findTexts(printed, CompetitionState::instance().date()).size(), 1);

        // The next opening starts again from table A and round 1; Escape closes the
        // box without printing.
        QTest::mouseClick(draws->imprimer_, Qt::LeftButton);
        box = qobject_cast<DrawPrintBox*>(findWindow(QStringLiteral("I_tirage")));
        QVERIFY(box);
        QVERIFY(box->option1_->isChecked());
        QCOMPARE(box->tour_->text(), QStringLiteral("1"));
        const size_t documents = capture.documents.size();
        // Escape in the round field closes the box with no dialog and no document.
        QTest::keyClick(box->tour_, Qt::Key_Escape);
        QVERIFY(!findWindow(QStringLiteral("I_tirage")));
        QCOMPARE(capture.dialogsShown, 2);
        QCOMPARE(capture.documents.size(), documents);
        // No box appeared beyond those answered.
        QVERIFY(boxes.unexpected.isEmpty());
        closeWindow(QStringLiteral("Tirages"));
    }

    // The box prints only a round the table has: any other whole number is refused
    // with the rounds the table has, before the printer dialog.
    void printBoxPrintsOnlyARoundThatExists_data()
    {
        // refusal is the exact text of the single box expected; an empty refusal means the round
        // prints.
        QTest::addColumn<bool>("tableB");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");   // empty: printed
        // Table A's rounds 1, 2 and 3 come from the scores rows written in the test below.
        const QString aRounds = QStringLiteral("Tapez le numéro de l'un de ses tours : 1, 2 ou 3.");
        QTest::newRow("round 1") << false << "1" << QString();
        // Spaces around the number are accepted.
        QTest::newRow("cadrage round") << false << " 2 " << QString();
        QTest::newRow("round 0") << false << "0" << "Le tableau A n'a pas de tour 0. " + aRounds;
        QTest::newRow("round -1") << false << "-1" << "Le tableau A n'a pas de tour -1. " + aRounds;
        QTest::newRow("round 99") << false << "99" << "Le tableau A n'a pas de tour 99. " + aRounds;
        QTest::newRow("round not drawn yet") << false << "4" << "Le tableau A n'a pas de tour 4. " + aRounds;
        QTest::newRow("largest 32-bit number") << false << "2147483647"
                                               << "Le tableau A n'a pas de tour 2147483647. " + aRounds;
        // A number past any integer is still refused, with the text as typed repeated in the box.
        QTest::newRow("past every integer") << false << "99999999999999999999"
                                            << "Le tableau A n'a pas de tour 99999999999999999999. " + aRounds;
        // Text that is not a whole number gets the general refusal rather than the list of rounds.
        QTest::newRow("not a whole number") << false << "2.5" << DrawPrintRoundRefusedText();
        QTest::newRow("empty") << false << "" << DrawPrintRoundRefusedText();
        QTest::newRow("table B, round 1") << true << "1" << QString();
        QTest::newRow("table B, one round")
            << true << "2" << QStringLiteral("Le tableau B n'a pas de tour 2. Tapez le numéro de l'un de ses tours : 1.");
        // The same "1" is refused only because table B has no rows in this case.
        QTest::newRow("table B not drawn yet")
            << true << "1" << QStringLiteral("Le tableau B n'a encore aucun tour tiré : il n'y a rien à imprimer.");
    }
    void printBoxPrintsOnlyARoundThatExists()
    {
        QFETCH(bool, tableB);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        InsertTeams(c, 6, 3, 2);
        addScore(c, Table::A, 1, 1, 1, 2);
        addScore(c, Table::A, 1, 2, 3, 4);
        addScore(c, Table::A, 1, 3, 5, 6);
        // The rows with WaitingTeam give table A rounds 2 and 3, so it has three rounds.
        addScore(c, Table::A, 2, 4, 1, WaitingTeam);
        addScore(c, Table::A, 3, 5, 1, WaitingTeam);
        // Only this row leaves table B without a drawn round.
        if (qstrcmp(QTest::currentDataTag(), "table B not drawn yet") != 0)
            addScore(c, Table::B, 1, 1, 2, 4);
        auto* draws = qobject_cast<DrawWindow*>(showWindow(QStringLiteral("Tirages")));
        QVERIFY(draws);
        QTest::mouseClick(draws->imprimer_, Qt::LeftButton);
        auto* box = qobject_cast<DrawPrintBox*>(findWindow(QStringLiteral("I_tirage")));
        QVERIFY(box);
        (tableB ? box->option2_ : box->option1_)->setChecked(true);
        PrintCapture capture;
        // Ok is queued only when a refusal is expected, so a box the case does not expect lands in
        // boxes.unexpected.
        if (!refusal.isEmpty())
            boxes.answer(Answer::Ok);
        box->tour_->setFocus();
        box->tour_->setText(typed);
        // Return in the round field prints just as imprime does.
        QTest::keyClick(box->tour_, Qt::Key_Return);
        if (refusal.isEmpty()) {
            QVERIFY(boxes.texts.isEmpty());
            QCOMPARE(capture.dialogsShown, 1);
            QVERIFY(!findWindow(QStringLiteral("I_tirage")));
        } else {
            QCOMPARE(boxes.texts, QStringList{refusal});
            QCOMPARE(capture.dialogsShown, 0);
            QVERIFY(capture.documents.empty());
            QCOMPARE(findWindow(QStringLiteral("I_tirage")), box);   // the box stays for another round
            // After a refusal the whole round text is selected, so the next number replaces it.
            QCOMPARE(box->tour_->selectedText(), box->tour_->text());
        }
        QVERIFY(boxes.unexpected.isEmpty());
        closeWindow(QStringLiteral("I_tirage"));
        closeWindow(QStringLiteral("Tirages"));
    }
};

QTEST_MAIN(TestDrawPrint)
#include "tst_drawprint.moc"
