/*
 * Tests for the Page printing layer. Fonts are measured in twips, and a RecordingPage keeps every
 * text and line it receives with its page, position and font. Texts are cut to a width without
 * splitting a character, the printer dialog is replaced by PrintCapture, and PDFs are written into
 * the database folder with messages scripted by BoxScript. printTwoPages is the one script whose
 * recorded positions and PDF output several tests check. pdfToText reads a PDF back, and the
 * checks that need it are skipped when the tool is absent.
 */
#include "platform/database.h"
#include "platform/page.h"
#include "platform/printtext.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// A small two-page printout, as the program's printouts are written.
void printTwoPages(Page& p)
{
    // Every call here fixes an expected position in recordsTwoPagesAtTheirPositions and
    // writesAPdfWhenNoPrinterIsInstalled, so changing, adding or reordering a call changes those
    // expected texts, x and y values.
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(12);
    p.setFontBold(true);
    p.setCurrentX(1000);
    p.print(QStringLiteral("Première page"));          // ends the line
    p.setFontBold(false);
    p.print(QStringLiteral("Équipe"), false);           // stays on the line
    p.print(QStringLiteral(" 12"));
    p.print(QString());                                 // an empty line
    p.print(QStringLiteral("Page"), false);
    // The recording test expects this number to come out as " 1 ", and the -4 below as "-4 ": a
    // blank stands before a positive number where a sign would go, and one blank follows either.
    p.printNumber(1);
    p.line(0, 3000, p.printableWidth(), 3000);
    // The new page comes before the orientation change, so only page 2 is landscape; the recording
    // test expects Portrait then Landscape.
    p.newPage();
    p.setOrientation(Page::Orientation::Landscape);
    p.setFontSize(10);
    p.setFontItalic(true);
    p.print(QStringLiteral("Seconde page"));
    p.printNumber(-4, false);
    p.print(QStringLiteral("fin"));
    p.endDoc();
}

// Returns an empty string both when pdftotext is missing and when it fails, so only *ran tells an
// empty document from a failed read; callers skip their checks instead of failing when it is
// false.
QString pdfToText(const QString& path, bool* ran)
{
    *ran = false;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess proc;
    // "-" sends the text to standard output, and UTF-8 keeps the accented words comparable with
    // QString literals.
    proc.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // A run that times out after 30 seconds or exits non-zero counts as not run.
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0)
        return {};
    *ran = true;
    return QString::fromUtf8(proc.readAllStandardOutput());
}

} // namespace

class TestPage : public QObject {
    Q_OBJECT
private slots:
    void fontsMeasureInTwips()
    {
        RecordingPage p;
        // These checks rest on the machine's font substitution: the default family and Arial must
        // resolve to the Liberation fonts.
        QCOMPARE(QFontInfo(p.font()).family(), QStringLiteral("Liberation Serif"));
        p.setFontSize(10);
        // 10 points is 200 twips, at 20 twips per point.
        const int h10 = p.textHeight(), w10 = p.textWidth(QStringLiteral("Concours de pétanque"));
        // 10 points = 200 twips of em; a line of Liberation Serif is about 1.15 em.
        QVERIFY2(h10 > 200 && h10 < 260, qPrintable(QString::number(h10)));
        p.setFontSize(20);
        // Doubling the size should double height and width; the tolerances of 2 and 4 twips absorb
        // rounding, which adds up over the characters of the string.
        QVERIFY(std::abs(p.textHeight() - 2 * h10) <= 2);
        QVERIFY(std::abs(p.textWidth(QStringLiteral("Concours de pétanque")) - 2 * w10) <= 4);
        p.setFontBold(true);
        // Still at size 20, bold must be wider than twice the normal 10-point width.
        QVERIFY(p.textWidth(QStringLiteral("Concours de pétanque")) > 2 * w10);
        QCOMPARE(p.textWidth(QString()), 0);
        p.setFontName(QStringLiteral("Arial"));
        QCOMPARE(QFontInfo(p.font()).family(), QStringLiteral("Liberation Sans"));
    }

    void recordsTwoPagesAtTheirPositions()
    {
        PrintCapture capture;
        capture.dialogCopies = 3;
        {
            PrintRequest req;
            req.documentName = QStringLiteral("Essai");
            PrintJob job = openPrinter(req);
            QVERIFY(job.page);
            QVERIFY(!job.cancelled);
            QCOMPARE(job.copies, 3);
            QCOMPARE(job.page->copies(), 1);   // the copies reach the page only when passed on
            QCOMPARE(job.page->pageNumber(), 1);
            printTwoPages(*job.page);
            QCOMPARE(job.page->pageNumber(), 2);
            QVERIFY(capture.documents.empty());   // kept once the printout drops its page
        }
        QCOMPARE(capture.dialogsShown, 1);
        QCOMPARE(int(capture.documents.size()), 1);
        const RecordingPage& p = capture.documents[0].page;
        QCOMPARE(capture.documents[0].request.documentName, QStringLiteral("Essai"));
        QVERIFY(p.ended);
        QCOMPARE(p.pagesStarted, 2);
        QCOMPARE(p.orientationOfPage,
                 (QVector<Page::Orientation>{Page::Orientation::Portrait, Page::Orientation::Landscape}));

        // Expected y values come from line heights in the same fonts. The bold 12-point first line
        // ends at line12. "Équipe 12" then takes one normal line, and the empty print takes
        // another, so "Page" sits at line12 + 2 * line12normal.
        RecordingPage m;   // the same fonts, to measure with
        m.setFontSize(12);
        m.setFontBold(true);
        const int line12 = m.textHeight();
        m.setFontBold(false);
        const int line12normal = m.textHeight();
        const int wEquipe = m.textWidth(QStringLiteral("Équipe"));
        const int wPage = m.textWidth(QStringLiteral("Page"));

        QCOMPARE(p.texts.size(), 8);
        auto check = [&](int i, const QString& text, int page, int x, int y) {
            const RecordedText& t = p.texts[i];
            QCOMPARE(t.text, text);
            QCOMPARE(t.page, page);
            QCOMPARE(t.x, x);
            QCOMPARE(t.y, y);
        };
        // x 1000 comes from setCurrentX. Every line end brings x back to 0, as the next text
        // shows.
        check(0, QStringLiteral("Première page"), 1, 1000, 0);
        QVERIFY(p.texts[0].bold);
        QCOMPARE(p.texts[0].fontName, QStringLiteral("Times New Roman"));
        QCOMPARE(p.texts[0].fontSize, 12.0);
        check(1, QStringLiteral("Équipe"), 1, 0, line12);
        QVERIFY(!p.texts[1].bold);
        // A text printed without ending the line leaves the cursor at its right edge, so " 12"
        // starts at the width of "Équipe".
        check(2, QStringLiteral(" 12"), 1, wEquipe, line12);
        // The empty print left one empty line.
        check(3, QStringLiteral("Page"), 1, 0, line12 + 2 * line12normal);
        check(4, QStringLiteral(" 1 "), 1, wPage, line12 + 2 * line12normal);
        // Page 2 starts at the top left, in its own font.
        check(5, QStringLiteral("Seconde page"), 2, 0, 0);
        QVERIFY(p.texts[5].italic);
        QCOMPARE(p.texts[5].fontSize, 10.0);
        m.setFontSize(10);
        m.setFontItalic(true);
        // "Seconde page" ended its line at the height of the italic 10-point font, which is where
        // "-4 " goes.
        check(6, QStringLiteral("-4 "), 2, 0, m.textHeight());
        check(7, QStringLiteral("fin"), 2, m.textWidth(QStringLiteral("-4 ")), m.textHeight());
        QCOMPARE(p.lines.size(), 1);
        QCOMPARE(p.lines[0].page, 1);
        // The line was drawn to printableWidth() on portrait page 1, which is 11906 - 720 twips.
        QCOMPARE(p.lines[0].x2, 11906 - 720);
    }

    void recordingPageSizes()
    {
        RecordingPage p;
        // A4 paper in twips is 11906 by 16838, and the printable area is 720 twips smaller each
        // way. Landscape swaps the two sides.
        QCOMPARE(p.paperWidth(), 11906);
        QCOMPARE(p.paperHeight(), 16838);
        QCOMPARE(p.printableWidth(), 11906 - 720);
        QCOMPARE(p.printableHeight(), 16838 - 720);
        p.setOrientation(Page::Orientation::Landscape);
        QCOMPARE(p.paperWidth(), 16838);
        QCOMPARE(p.printableHeight(), 11906 - 720);
        // The cursor follows a line to its end.
        p.line(10, 20, 300, 400);
        QCOMPARE(p.currentX(), 300);
        QCOMPARE(p.currentY(), 400);
    }

    void textsCutToTheirRoomKeepWholeCharacters_data()
    {
        // Each row mixes text with characters that span more than one UTF-16 unit: emoji surrogate
        // pairs, letters followed by a combining acute, and flags made of two regional indicators.
        // A cut inside any of them would leave a broken character.
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji") << QString::fromUtf8("😀😀 Vétérans 😀 Cat 😀😀😀 fin");
        QTest::newRow("letters and their marks") << QString::fromUtf8("Cate\u0301gorie ve\u0301te\u0301rans de\u0301cale\u0301e");
        QTest::newRow("flags") << QString::fromUtf8("🇫🇷🇫🇷 Équipe 🇫🇷 de France 🇫🇷🇫🇷");
    }

    void textsCutToTheirRoomKeepWholeCharacters()
    {
        QFETCH(QString, text);
        // U+2026, the horizontal ellipsis, marks a cut.
        const QString mark(QChar(0x2026));
        RecordingPage page;
        page.setFontSize(7);   // the smallest size: a fitted text too wide is cut
        const int whole = page.textWidth(text);
        // Room runs from 0 past the whole width in steps of 5 twips, covering a full fit, every
        // cut, and widths too narrow even for the mark.
        for (int room = 0; room <= whole + 50; room += 5) {
            const QString where = QStringLiteral("room %1").arg(room);
            // Cut and marked: a whole-character beginning followed by the mark.
            const QString fitted = FitToWidth(page, text, room);
            QVERIFY2(page.textWidth(fitted) <= room, qPrintable(where));
            // There are three outcomes: the text fits unchanged, a whole-character beginning
            // followed by the mark, or empty.
            if (room >= whole) {
                QCOMPARE(fitted, text);
            } else if (!fitted.isEmpty()) {
                QVERIFY2(fitted.endsWith(mark), qPrintable(where + ": " + fitted));
                QVERIFY2(IsWholeCharacterBeginning(text, fitted.chopped(1)), qPrintable(where + ": " + fitted));
            } else {
                // An empty result is allowed only when the mark alone is wider than the room.
                QVERIFY2(page.textWidth(mark) > room, qPrintable(where));
            }
            // Fitted where the smallest size is still too wide: cut, unmarked.
            page.texts.clear();
            // The room is the span from x 100 to 100 + room. Every piece recorded must be a
            // whole-character beginning no wider than that span.
            PrintFitted(page, text, 100, 100 + room, false);
            for (const RecordedText& t : page.texts) {
                QVERIFY2(IsWholeCharacterBeginning(text, t.text), qPrintable(where + ": " + t.text));
                QVERIFY2(page.textWidth(t.text) <= room, qPrintable(where + ": " + t.text));
            }
            // The page's font size stays at 7, the size set before the loop.
            QCOMPARE(page.fontSize(), 7.0);
        }
    }

    void cancelledDialogStillGivesAPage()
    {
        PrintCapture capture;
        // When the dialog is cancelled, the job is marked cancelled but still carries a page. The
        // copies fall back to 1 despite the 4 chosen, and the requested orientation is kept.
        capture.dialogCancelled = true;
        capture.dialogCopies = 4;
        PrintRequest req;
        req.orientation = Page::Orientation::Landscape;
        PrintJob job = openPrinter(req);
        QVERIFY(job.cancelled);
        QVERIFY(job.page);
        QCOMPARE(job.copies, 1);
        QCOMPARE(job.page->orientation(), Page::Orientation::Landscape);
        // With showDialog false no dialog opens, so dialogsShown stays at 1 from the first
        // request.
        req.showDialog = false;
        capture.dialogCancelled = false;
        PrintJob quiet = openPrinter(req);
        QVERIFY(quiet.page && !quiet.cancelled);
        QCOMPARE(capture.dialogsShown, 1);
    }

    void pdfFileNames_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("file");
        // Blanks, slashes and dots each become one underscore, while letters with accents,
        // underscores and hyphens stay. "../../" thus gives six underscores. A name that is empty
        // or made only of replaced signs becomes "document".
        QTest::newRow("plain") << "Tirage_A-2" << "Tirage_A-2.pdf";
        QTest::newRow("blanks") << "Liste des équipes" << "Liste_des_équipes.pdf";
        QTest::newRow("path") << "../../etc/passwd" << "______etc_passwd.pdf";
        QTest::newRow("absolute") << "/tmp/x.pdf" << "_tmp_x_pdf.pdf";
        QTest::newRow("empty") << "" << "document.pdf";
        QTest::newRow("only signs") << "../" << "document.pdf";
    }
    void pdfFileNames()
    {
        QFETCH(QString, document);
        QFETCH(QString, file);
        QCOMPARE(pdfFileName(document), file);
    }

    void writesAPdfWhenNoPrinterIsInstalled()
    {
        TestDatabase db;
        BoxScript boxes;
        boxes.answer(Answer::Ok);
        PrintRequest req;
        req.documentName = QStringLiteral("Palmarès / test");
        // The route depends on the machine: with no printer, openPrinter falls back to a PDF;
        // otherwise the PDF page is opened directly. Both routes must give the same file and one
        // message.
        const bool noPrinter = QPrinterInfo::availablePrinters().isEmpty();
        std::unique_ptr<Page> page;
        if (noPrinter) {
            PrintJob job = openPrinter(req);
            QVERIFY(job.toPdf);
            QVERIFY(!job.cancelled);
            page = std::move(job.page);
        } else {
            page = openPdfPage(req.documentName);   // this machine has a printer
        }
        QVERIFY(page);
        QCOMPARE(page->paperWidth(), 11906);
        printTwoPages(*page);

        // "Palmarès / test" gives "Palmarès___test.pdf", one underscore each for the blank, the
        // slash and the blank.
        const QString path = QDir(db.folder()).filePath(QStringLiteral("Palmarès___test.pdf"));
        QVERIFY(QFile::exists(path));
        QCOMPARE(QDir(db.folder()).entryList({QStringLiteral("*.pdf")}).size(), 1);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].contains(QDir::toNativeSeparators(path)), qPrintable(boxes.texts[0]));
        QCOMPARE(boxes.requests[0].icon, Icon::Information);
        QVERIFY(boxes.unexpected.isEmpty());

        bool ran = false;
        const QString text = pdfToText(path, &ran);
        if (!ran)
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read back");
        // pdftotext ends every page with a form feed, the last one included, so two pages give two
        // form feeds and a split of at least two parts.
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY2(pages.size() >= 2, qPrintable(text));
        QVERIFY2(pages[0].contains(QStringLiteral("Première page")), qPrintable(pages[0]));
        QVERIFY(pages[0].contains(QStringLiteral("Équipe")));
        QVERIFY(pages[0].contains(QRegularExpression(QStringLiteral("Page\\s+1"))));
        QVERIFY(!pages[0].contains(QStringLiteral("Seconde")));
        QVERIFY2(pages[1].contains(QStringLiteral("Seconde page")), qPrintable(pages[1]));
        QVERIFY(pages[1].contains(QRegularExpression(QStringLiteral("-4\\s+fin"))));
        QCOMPARE(text.count(QLatin1Char('\f')), 2);   // exactly two pages

        // Positions: twips from the printable area, whose corner is 18 pt in (6.35 mm).
        QProcess bbox;
        // With -bbox, each word appears as an element with its xMin and yMin in points. Dividing
        // twips by 20 gives points, so "Première" at x 1000 twips should sit at 18 + 50 = 68 pt
        // across and 18 pt down.
        bbox.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                   {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        QVERIFY(bbox.waitForFinished(30000));
        const QString words = QString::fromUtf8(bbox.readAllStandardOutput());
        // A missing word yields (-100, -100), which fails every position check below.
        auto corner = [&](const QString& word) {
            const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>")
                                            .arg(QRegularExpression::escape(word)));
            const QRegularExpressionMatch m = re.match(words);
            return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-100, -100);
        };
        RecordingPage m;
        m.setFontSize(12);
        m.setFontBold(true);
        // The second line starts one bold 12-point line height, converted from twips to points,
        // below the 18-point corner.
        const double lineTop = 18 + m.textHeight() / 20.0;
        const QPointF first = corner(QStringLiteral("Première")), team = corner(QStringLiteral("Équipe")),
                      second = corner(QStringLiteral("Seconde"));
        QVERIFY2(std::abs(first.x() - (18 + 1000 / 20.0)) < 1.5 && std::abs(first.y() - 18) < 2.5, qPrintable(words));
        QVERIFY2(std::abs(team.x() - 18) < 1.5 && std::abs(team.y() - lineTop) < 2.5, qPrintable(words));
        QVERIFY2(std::abs(second.x() - 18) < 1.5 && std::abs(second.y() - 18) < 2.5, qPrintable(words));

        // The second page came out in landscape.
        const QString info = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (!info.isEmpty()) {
            QProcess proc;
            proc.start(info, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), path});
            QVERIFY(proc.waitForFinished(30000));
            const QString out = QString::fromUtf8(proc.readAllStandardOutput());
            // A4 is 595 by 841 or 842 points, depending on rounding. Page 2 must show the two
            // sizes swapped.
            QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page +1 size: +595\\S* x 84[12]"))), qPrintable(out));
            QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page +2 size: +84[12]\\S* x 595"))), qPrintable(out));
        }
    }

    void pdfNeverReplacesAnEarlierFile()
    {
        TestDatabase db;
        BoxScript boxes;
        const QDir folder(db.folder());
        // Two documents of one name open at once, then a third one later.
        std::unique_ptr<Page> first = openPdfPage(QStringLiteral("Palmares detaille"));
        std::unique_ptr<Page> second = openPdfPage(QStringLiteral("Palmares detaille"));
        // One Ok answer for each of the three messages.
        boxes.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
        second->print(QStringLiteral("Deuxième"), true);
        second->endDoc();
        first->print(QStringLiteral("Premier"), true);
        first->endDoc();
        std::unique_ptr<Page> third = openPdfPage(QStringLiteral("Palmares detaille"));
        third->print(QStringLiteral("Troisième"), true);
        third->endDoc();
        // Destroying the pages after endDoc leaves their files in place.
        first.reset();   // the pages gone, their files stay
        second.reset();
        third.reset();
        QCOMPARE(folder.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name),
                 (QStringList{"Palmares_detaille.pdf", "Palmares_detaille_2.pdf", "Palmares_detaille_3.pdf"}));
        // Each message gives the whole path of its own file.
        QCOMPARE(boxes.texts.size(), 3);
        QVERIFY2(boxes.texts[0].contains(QDir::toNativeSeparators(folder.absoluteFilePath("Palmares_detaille_2.pdf"))),
                 qPrintable(boxes.texts[0]));
        QVERIFY(boxes.texts[1].contains(QDir::toNativeSeparators(folder.absoluteFilePath("Palmares_detaille.pdf"))));
        QVERIFY(boxes.texts[2].contains(QDir::toNativeSeparators(folder.absoluteFilePath("Palmares_detaille_3.pdf"))));
        bool ran = false;
        const QString text = pdfToText(folder.filePath("Palmares_detaille_2.pdf"), &ran);
        if (ran)
            QVERIFY2(text.contains(QStringLiteral("Deuxième")), qPrintable(text));

        // A document that prints nothing leaves no file, and its name is free again.
        openPdfPage(QStringLiteral("Vide"))->endDoc();
        { std::unique_ptr<Page> dropped = openPdfPage(QStringLiteral("Vide")); }
        QVERIFY(!QFile::exists(folder.filePath("Vide.pdf")));
        QCOMPARE(NewPdfPath(QStringLiteral("Vide")), folder.absoluteFilePath("Vide.pdf"));
        QCOMPARE(boxes.texts.size(), 3);
        // A name from data stays inside the folder.
        QCOMPARE(QFileInfo(NewPdfPath(QStringLiteral("../x"))).absolutePath(), folder.absolutePath());
    }

    void unwritablePdfIsReportedAsAFailure()
    {
        TestDatabase db;
        BoxScript boxes;
        boxes.answer(Answer::Ok);
        // Pointing the program folder at a folder that does not exist makes the PDF write fail.
        // The folder is restored before any check, because a failing QCOMPARE returns at once and
        // would leave it pointing there.
        setProgramFolder(QDir(db.folder()).filePath(QStringLiteral("missing/folder")));
        std::unique_ptr<Page> page = openPdfPage(QStringLiteral("Tirage"));
        printTwoPages(*page);
        setProgramFolder(db.folder());
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.requests[0].icon, Icon::Critical);
        QVERIFY(boxes.texts[0].contains(QStringLiteral("Tirage.pdf")));
    }
};

// QTEST_MAIN builds the application and runs each private slot in turn. The moc include is needed
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPage)
#include "tst_page.moc"
