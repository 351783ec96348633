// The simple printout of an honours list, through the recording page.
#include "core/printing.h"
#include "honours/honoursprint.h"

#include "core/messages.h"
#include "platform/page.h"
#include "tests/support/testsupport.h"

#include <QTest>

namespace {
// Only heading, line and score are set. Every other field keeps its default.
HonoursRow makeRow(const QString& heading, const QString& line, const QString& score)
{
    HonoursRow r;
    r.heading = heading;
    r.line = line;
    r.score = score;
    return r;
}

// n rows "Ligne 1".."Ligne n", a heading "Titre k" every `every` rows (from row 1).
std::vector<HonoursRow> makeRows(int n, int every = 5)
{
    // Row i gets a heading when (i - 1) % every == 0; with every = 5 that is rows 1, 6 and 11. Odd
    // rows get the score "13:(i % 13)", so row 13 gives "13:0". Even rows get an empty score.
    std::vector<HonoursRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(makeRow((i - 1) % every == 0 ? QStringLiteral("Titre %1").arg(i) : QString(),
                               QStringLiteral("Ligne %1").arg(i), i % 2 ? QStringLiteral("13:%1").arg(i % 13) : QString()));
    return rows;
}

// Date, place, discipline 2 and competition name. The header prints "16/12/2026 Lyon ", then the
// discipline word, then "Open AB".
const CompetitionPrintHeader kHeader{QStringLiteral("16/12/2026"), QStringLiteral("Lyon"), 2, QStringLiteral("Open AB")};

// The width of a recorded text in its own font.
int widthOf(const RecordedText& t)
{
    // A fresh page set to the text's own font, so the measurement does not depend on the state of
    // the page under test.
    RecordingPage scratch;
    scratch.setFontName(t.fontName);
    scratch.setFontSize(t.fontSize);
    scratch.setFontBold(t.bold);
    return scratch.textWidth(t.text);
}
int lineHeight(double size, bool bold = false)
{
    RecordingPage scratch;
    scratch.setFontSize(size);
    scratch.setFontBold(bold);
    return scratch.textHeight();
}

// Texts of the body (between the title and the footer), in order.
QVector<RecordedText> body(const RecordingPage& page)
{
    QVector<RecordedText> out;
    for (const RecordedText& t : page.texts)
        if (t.fontSize < 28 && t.y > 300 && t.y < page.printableHeight() - 1500 && !t.text.isEmpty())
            out << t;
    return out;
}
QStringList bodyTexts(const RecordingPage& page)
{
    QStringList out;
    for (const RecordedText& t : body(page))
        out << t.text;
    return out;
}

// What every printout must keep to, whatever its rows: a header, one footer with its
// number and at least one row on every page; rows above the footer; every text inside
// the printable area; a heading on the page of its match line.
void checkPages(const RecordingPage& page, int expectedRows)
{
    // The page records one orientation for each page started.
    QCOMPARE(page.orientationOfPage.size(), page.pagesStarted);
    // The printable area of each page, in the orientation it was printed in.
    auto area = [&](int p) {
        RecordingPage scratch;
        // Pages are numbered from 1, while the orientation list starts at 0.
        scratch.setOrientation(page.orientationOfPage[p - 1]);
        return QSize(scratch.printableWidth(), scratch.printableHeight());
    };
    const int h14 = lineHeight(14);
    // Sized pagesStarted + 1 so they can be indexed directly by 1-based page number.
    QVector<int> rowsOnPage(page.pagesStarted + 1, 0), footers(page.pagesStarted + 1, 0),
        headers(page.pagesStarted + 1, 0);
    int rows = 0;
    for (int i = 0; i < page.texts.size(); ++i) {
        const RecordedText& t = page.texts[i];
        QVERIFY2(t.page >= 1 && t.page <= page.pagesStarted, qPrintable(t.text));
        const QSize printable = area(t.page);
        const int footerTop = printable.height() - 1500;
        QVERIFY2(t.x >= 0 && t.x + widthOf(t) <= printable.width(), qPrintable(t.text));
        QVERIFY2(t.y >= 0 && t.y + lineHeight(t.fontSize, t.bold) <= printable.height(), qPrintable(t.text));
        QCOMPARE(t.fontName, QStringLiteral("Times New Roman"));
        // The header line is recognised by its leading date.
        if (t.text.startsWith(QStringLiteral("16/12/2026")))
            ++headers[t.page];
        // A footer is "Page " followed straight after by the page number padded with spaces.
        if (t.text == QStringLiteral("Page ")) {
            ++footers[t.page];
            QVERIFY(i + 1 < page.texts.size());
            QCOMPARE(page.texts[i + 1].text, QStringLiteral(" %1 ").arg(t.page));
        }
        if (t.text.startsWith(QStringLiteral("Ligne"))) {
            ++rowsOnPage[t.page];
            ++rows;
            QVERIFY2(t.y + h14 <= footerTop, qPrintable(t.text));
        }
        // A bold 14-point text is a round heading.
        if (t.fontSize == 14 && t.bold) {
            // The heading's own match line follows it on the same page.
            QVERIFY(i + 1 < page.texts.size());
            QCOMPARE(page.texts[i + 1].page, t.page);
            QVERIFY(page.texts[i + 1].text.startsWith(QStringLiteral("Ligne")));
            QVERIFY2(t.y + h14 <= footerTop, qPrintable(t.text));
        }
    }
    QCOMPARE(rows, expectedRows);
    for (int p = 1; p <= page.pagesStarted; ++p) {
        QCOMPARE(headers[p], 1);
        QCOMPARE(footers[p], 1);
        QVERIFY2(rowsOnPage[p] > 0, qPrintable(QStringLiteral("page %1 of %2 has no row").arg(p).arg(page.pagesStarted)));
    }
    QVERIFY(page.ended);
    // Even after a landscape document, the page is back in portrait once the document ends.
    QCOMPARE(page.orientation(), Page::Orientation::Portrait);
}
}

class TestHonoursPrint : public QObject {
    Q_OBJECT
private slots:
    void range_data();
    void range();
    void rowAndHeaderPlaces_data();
    void rowAndHeaderPlaces();
    void pageBreaks();
    void longTextsStayInside();
    void orientation_data();
    void orientation();
    void printerDialog();
};

void TestHonoursPrint::range_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("printed");

    // Rows 3 and 4 carry no heading, since headings fall on rows 1 and 6. Row 4 has an empty
    // score.
    QTest::newRow("downwards, inside a round") << 3 << 4 << QStringList{"Ligne 3", "13:3", "Ligne 4", ""};
    // A reversed range prints the same rows in ascending order. A heading inside the range (row 6)
    // is printed above its row.
    QTest::newRow("upwards: lower row first") << 7 << 5 << QStringList{"Ligne 5", "13:5", "Titre 6", "Ligne 6", "",
                                                                        "Ligne 7", "13:7"};
    // Index 0 (the header row) starts the range at row 1.
    QTest::newRow("from the header row") << 0 << 2 << QStringList{"Titre 1", "Ligne 1", "13:1", "Ligne 2", ""};
    QTest::newRow("one heading row") << 6 << 6 << QStringList{"Titre 6", "Ligne 6", ""};
    // A last index beyond the list is cut at the last row, row 10.
    QTest::newRow("past the last row") << 9 << 40 << QStringList{"Ligne 9", "13:9", "Ligne 10", ""};
}

void TestHonoursPrint::range()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, printed);
    TestDatabase db;
    RecordingPage page;
    PrintHonoursListSimple(page, Table::A, makeRows(10), first, last, false, kHeader);
    QStringList got;
    for (const RecordedText& t : page.texts)
        if (t.fontSize == 14)
            got << t.text;
    // An empty score still ends its line: it shows as an empty text here, or not at all.
    got.removeAll(QString());
    printed.removeAll(QString());
    QCOMPARE(got, printed);
    QCOMPARE(page.pagesStarted, 1);
    checkPages(page, int(printed.filter(QStringLiteral("Ligne")).size()));
}

void TestHonoursPrint::rowAndHeaderPlaces_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("titleX");
    QTest::addColumn<QString>("word");
    // Discipline 2 gives "Doublettes " and 1 gives "Tête à tête ". Any other value, 0 here, gives
    // "Triplettes ". The title starts at x 2800 for table A and x 1000 for table B.
    QTest::newRow("table A, doublettes") << Table::A << 2 << 2800 << "Doublettes ";
    QTest::newRow("table B, tête à tête") << Table::B << 1 << 1000 << QString::fromUtf8("Tête à tête ");
    QTest::newRow("unknown discipline") << Table::B << 0 << 1000 << "Triplettes ";
}

void TestHonoursPrint::rowAndHeaderPlaces()
{
    QFETCH(Table, table);
    QFETCH(int, discipline);
    QFETCH(int, titleX);
    QFETCH(QString, word);
    TestDatabase db;
    SetMessageText(46, QStringLiteral("Principal"));
    SetMessageText(47, QString::fromUtf8("Complémentaire"));
    CompetitionPrintHeader header = kHeader;
    header.discipline = discipline;
    RecordingPage page;
    std::vector<HonoursRow> rows = {makeRow(QStringLiteral("Tour 1"), QStringLiteral("Ligne A"), QStringLiteral("13:2")),
                                    makeRow(QString(), QStringLiteral("Ligne B"), QString()),
                                    makeRow(QStringLiteral("Finaliste"), QStringLiteral("Ligne C"), QString())};
    PrintHonoursListSimple(page, table, rows, 1, 3, false, header);

    // Returns the first text equal to the one asked for. A missing text gives an empty record plus
    // a warning, so the comparisons that follow fail.
    auto find = [&](const QString& text) -> RecordedText {
        for (const RecordedText& t : page.texts)
            if (t.text == text)
                return t;
        qWarning("not printed: %s", qPrintable(text));
        return {};
    };
    const RecordedText date = find(QStringLiteral("16/12/2026 Lyon "));
    QCOMPARE(date.x, 400);
    QCOMPARE(date.y, 300);
    QCOMPARE(date.fontSize, 18.0);
    const RecordedText w = find(word);
    QCOMPARE(w.y, 300);
    // The discipline word starts 4500 before the paper's right edge, and the competition name
    // follows it directly.
    QCOMPARE(w.x, page.paperWidth() - 4500);
    QCOMPARE(find(QStringLiteral("Open AB")).x, w.x + widthOf(w));
    // The title is message 46 for table A and message 47 otherwise, upper-cased.
    const RecordedText title = find((table == Table::A ? msg(46) : msg(47)).toUpper());
    QCOMPARE(title.x, titleX);
    QVERIFY(title.bold);
    QCOMPARE(title.fontSize, 28.0);
    QCOMPARE(title.y, 300 + 2 * lineHeight(18));

    const int h14 = lineHeight(14);
    const RecordedText heading = find(QStringLiteral("Tour 1"));
    QCOMPARE(heading.x, 14);
    QVERIFY(heading.bold);
    QCOMPARE(heading.fontSize, 14.0);
    // The body starts two 14-point lines below the title. The first heading then adds 50 (the gap
    // before each row) and 150 (the extra gap before a heading).
    const int bodyTop = title.y + lineHeight(28, true) + 2 * h14;
    QCOMPARE(heading.y, bodyTop + 50 + 150);
    const RecordedText a = find(QStringLiteral("Ligne A"));
    QCOMPARE(a.x, 300);
    QVERIFY(!a.bold);
    QCOMPARE(a.y, heading.y + h14);
    const RecordedText score = find(QStringLiteral("13:2"));
    QCOMPARE(score.y, a.y);
    // Scores are right-aligned to the smaller of paperWidth - 500 and the printable width.
    QCOMPARE(score.x + widthOf(score), std::min(page.paperWidth() - 500, page.printableWidth()));
    const RecordedText b = find(QStringLiteral("Ligne B"));
    // A row without a heading moves down one line plus 50. Row C's heading adds a further 150 on
    // top of that.
    QCOMPARE(b.y, a.y + h14 + 50);
    QCOMPARE(b.x, 300);
    const RecordedText fin = find(QStringLiteral("Finaliste"));
    QCOMPARE(fin.y, b.y + h14 + 50 + 150);
    QCOMPARE(find(QStringLiteral("Ligne C")).y, fin.y + h14);

    const RecordedText footer = find(PrintFooterText());
    QCOMPARE(footer.x, 400);
    // The footer sits at x 400 and printableHeight - 1500, in 10 points. "Page " is placed 2200
    // before the printable width.
    QCOMPARE(footer.y, page.printableHeight() - 1500);
    QCOMPARE(footer.fontSize, 10.0);
    QCOMPARE(find(QStringLiteral("Page ")).x, page.printableWidth() - 2200);
    checkPages(page, 3);
}

void TestHonoursPrint::pageBreaks()
{
    // Every length of list, headings at every place of a page: no page without a row,
    // no heading or row in the footer, no trailing page with the header only.
    TestDatabase db;
    int multiPage = 0;
    for (int n = 1; n <= 90; n += 1) {
        RecordingPage page;
        // The heading interval runs from 1 to 7 as n changes, and the table alternates with n % 2,
        // so headings fall at every position on a page.
        const std::vector<HonoursRow> rows = makeRows(n, 1 + n % 7);
        PrintHonoursListSimple(page, TableAtIndex(n % 2), rows, 1, n, false, kHeader);
        checkPages(page, n);
        // Stops at the first length that fails, naming it, instead of repeating the failure for
        // every later length.
        if (QTest::currentTestFailed()) {
            qWarning("with %d rows", n);
            return;
        }
        QStringList lines = bodyTexts(page).filter(QStringLiteral("Ligne"));
        QCOMPARE(lines.size(), n);
        QCOMPARE(lines.last(), QStringLiteral("Ligne %1").arg(n));
        if (page.pagesStarted > 1)
            ++multiPage;
    }
    // More than 40 of the 90 lengths must spread over several pages, so that page breaks are
    // really exercised.
    QVERIFY(multiPage > 40);
}

void TestHonoursPrint::longTextsStayInside()
{
    TestDatabase db;
    RecordingPage page;
    const QString longLine = QStringLiteral("Ligne ") + QString(40, QLatin1Char('W'))
        + QStringLiteral(" (Club de pétanque des amis du boulodrome)  bat ") + QString(40, QLatin1Char('M'));
    CompetitionPrintHeader header = kHeader;
    // A 60-character place stretches the header line.
    header.place = QString(60, QLatin1Char('P'));
    std::vector<HonoursRow> rows = {makeRow(QString(), longLine, QStringLiteral("13:12")),
                                    makeRow(QString(), longLine, QString())};
    PrintHonoursListSimple(page, Table::A, rows, 1, 2, false, header);
    checkPages(page, 2);
    const QVector<RecordedText> b = body(page);
    // Two lines plus the first row's score. The second row's empty score is filtered out by
    // body().
    QCOMPARE(b.size(), 3);
    // The long line ends before its score.
    QVERIFY(b[0].x + widthOf(b[0]) < b[1].x);
    QCOMPARE(b[1].text, QStringLiteral("13:12"));
}

void TestHonoursPrint::orientation_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
}

void TestHonoursPrint::orientation()
{
    QFETCH(bool, landscape);
    TestDatabase db;
    RecordingPage page;
    PrintHonoursListSimple(page, Table::A, makeRows(80), 1, 80, landscape, kHeader);
    // 80 rows fill at least three pages in either orientation.
    QVERIFY(page.pagesStarted >= 3);
    QCOMPARE(page.orientationOfPage.size(), page.pagesStarted);
    for (Page::Orientation o : page.orientationOfPage)
        QCOMPARE(o, landscape ? Page::Orientation::Landscape : Page::Orientation::Portrait);
    checkPages(page, 80);   // also: portrait again once the document is done
}

void TestHonoursPrint::printerDialog()
{
    TestDatabase db;
    const std::vector<HonoursRow> rows = makeRows(12);
    {
        PrintCapture capture;
        capture.dialogCancelled = true;
        // This overload shows the printer dialog itself. When it is cancelled, any document that
        // was opened stays empty and is never ended.
        QCOMPARE(PrintHonoursListSimple(Table::A, rows, 1, 12, false, kHeader), HonoursPrintOutcome::Cancelled);
        QCOMPARE(capture.dialogsShown, 1);
        for (const PrintCapture::Document& d : capture.documents) {
            QVERIFY(d.page.texts.isEmpty());
            QVERIFY(!d.page.ended);
        }
    }
    {
        PrintCapture capture;
        capture.dialogCopies = 3;
        // The reversed range 12..4 prints rows 4 to 12, which is 9 rows. The 3 copies chosen in
        // the dialog reach the page.
        QCOMPARE(PrintHonoursListSimple(Table::B, rows, 12, 4, true, kHeader), HonoursPrintOutcome::Printed);
        QCOMPARE(capture.dialogsShown, 1);
        QCOMPARE(capture.documents.size(), size_t(1));
        const RecordingPage& page = capture.documents[0].page;
        QCOMPARE(page.copies(), 3);
        QCOMPARE(page.orientationOfPage.first(), Page::Orientation::Landscape);
        checkPages(page, 9);
    }
    {
        PrintCapture capture;
        // With no rows at all, NothingToPrint is returned before any dialog is shown.
        QCOMPARE(PrintHonoursListSimple(Table::A, {}, 0, 0, false, kHeader), HonoursPrintOutcome::NothingToPrint);
        QCOMPARE(capture.dialogsShown, 0);
    }
}

QTEST_MAIN(TestHonoursPrint)
#include "tst_honoursprint.moc"
