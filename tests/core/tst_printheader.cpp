// The competition line at the top of every printout that names its competition: the
// date, the place and the discipline word are always printed whole, in the header's
// size, whatever the category; the category gives way, cut between whole characters,
// and nothing runs past the printable width.
#include "core/competitionstate.h"
#include "core/printing.h"
#include "core/state.h"
#include "draws/drawprint.h"
#include "draws/participationprint.h"
#include "honours/clubsheet.h"
#include "honours/detailprint.h"
#include "honours/honourslines.h"
#include "honours/honoursprint.h"
#include "platform/database.h"
#include "platform/page.h"
#include "tests/support/testsupport.h"

#include <QTest>
#include <QTextBoundaryFinder>

namespace {

enum class Printout { Draw, Participation, Simple, SimpleLandscape, Detailed, DetailedLandscape, TeamList, Sheet };

struct Layout {
    int y;            // of the competition line
    double size;      // its size
    bool category;    // the line names the discipline and the category (the sheet names neither)
    bool everyPage;   // printed again at the top of every page
};

Layout layoutOf(Printout p)
{
    switch (p) {
    case Printout::Detailed:
    case Printout::DetailedLandscape:
    case Printout::TeamList:
        return {300, 14, true, true};
    case Printout::Sheet:
        return {20, 18, false, false};
    default:
        return {300, 18, true, true};
    }
}

// A text of exactly n characters, words of a category as an organiser types them.
QString categoryOf(int n)
{
    QString text;
    while (text.size() < n)
        text += QString::fromUtf8("Challenge départemental vétérans mixte ");
    return text.left(n);
}

const QString kLongPlace = QString::fromUtf8("Boulodrome municipal de Saint-Rémy-de-Provence Sud");   // 50

int widthIn(const RecordedText& t, const QString& text)
{
    RecordingPage probe;
    probe.setFontName(t.fontName);
    probe.setFontSize(t.fontSize);
    probe.setFontBold(t.bold);
    probe.setFontItalic(t.italic);
    return probe.textWidth(text);
}

int printableWidthOf(Page::Orientation o)
{
    RecordingPage probe;
    probe.setOrientation(o);
    return probe.printableWidth();
}

// Prints the printout of competition c (table A round 1 drawn, names shown) with the
// header of the current competition.
void print(Printout p, RecordingPage& page, int c)
{
    const CompetitionPrintHeader header = CompetitionPrintHeaderOf(CompetitionState::instance());
    const std::vector<HonoursRow> rows = FillHonoursRows(c, Table::A, true);
    const int last = int(rows.size());
    switch (p) {
    case Printout::Draw:
        PrintDraw(page, ReadDrawPrintRound(c, Table::A, 1), header);
        break;
    case Printout::Participation:
        PrintTableBParticipation(page,
                                 {{ParticipationPrintLine::State::TakesPart, QStringLiteral("  1  Nom1 P. (Club 1)")},
                                  {ParticipationPrintLine::State::LeftOut, QStringLiteral("  2  Nom2 P. (Club 2)")}},
                                 header);
        break;
    case Printout::Simple:
    case Printout::SimpleLandscape:
        PrintHonoursListSimple(page, Table::A, rows, 1, last, p == Printout::SimpleLandscape, header);
        break;
    case Printout::Detailed:
    case Printout::DetailedLandscape: {
        DetailedPrintOptions options;
        options.landscape = p == Printout::DetailedLandscape;
        options.winners = options.losers = true;
        PrintDetailedHonours(page, c, Table::A, rows, 1, last, options, header);
        break;
    }
    case Printout::TeamList:
        PrintTeamList(page, c, header);
        break;
    case Printout::Sheet:
        PrintTeamOrClubSheet(page, c, Table::A, SheetSubject{false, 1, {}}, rows, header);
        break;
    }
}

// The texts of the competition line of page p, left to right.
QVector<RecordedText> lineOf(const RecordingPage& page, int p, const Layout& layout)
{
    QVector<RecordedText> out;
    for (const RecordedText& t : page.texts)
        if (t.page == p && t.y == layout.y && !t.bold)
            out.push_back(t);
    std::sort(out.begin(), out.end(), [](const RecordedText& a, const RecordedText& b) { return a.x < b.x; });
    return out;
}

} // namespace

class TestPrintHeader : public QObject {
    Q_OBJECT
private slots:
    void competitionLineKeepsDateAndPlace_data();
    void competitionLineKeepsDateAndPlace();
};

void TestPrintHeader::competitionLineKeepsDateAndPlace_data()
{
    QTest::addColumn<Printout>("printout");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("category");
    const QList<std::pair<const char*, Printout>> printouts = {
        {"draw", Printout::Draw},
        {"table B", Printout::Participation},
        {"simple honours", Printout::Simple},
        {"simple honours landscape", Printout::SimpleLandscape},
        {"detailed honours", Printout::Detailed},
        {"detailed honours landscape", Printout::DetailedLandscape},
        {"team list", Printout::TeamList},
        {"team sheet", Printout::Sheet},
    };
    const QList<std::pair<const char*, QString>> categories = {
        {"no category", QString()},
        {"58", categoryOf(58)},
        {"120", categoryOf(120)},
        {"250", categoryOf(250)},
        {"wide letters", QString::fromUtf8("Vétérans Cat 😀") + QString(40, QLatin1Char('C'))},
        {"emoji and marks", QString::fromUtf8("😀😀 Cate\u0301gorie ").repeated(8)},
    };
    const QList<std::pair<const char*, QString>> places = {{"Lyon", QStringLiteral("Lyon")},
                                                          {"place of 50", kLongPlace}};
    for (const auto& [printoutName, printout] : printouts)
        for (const auto& [placeName, place] : places)
            for (const auto& [categoryName, category] : categories)
                QTest::addRow("%s, %s, %s", printoutName, placeName, categoryName) << printout << place << category;
}

void TestPrintHeader::competitionLineKeepsDateAndPlace()
{
    QFETCH(Printout, printout);
    QFETCH(QString, place);
    QFETCH(QString, category);
    TestDatabase db;
    const int c = DrawnCompetition(5);
    exec("UPDATE concours SET lieu = ?, categorie = ? WHERE concours = ?", {place, category, c});
    QCOMPARE(CompetitionState::instance().load(c), c);
    const CompetitionState& state = CompetitionState::instance();
    const QString date = state.date();
    QVERIFY(!date.isEmpty());
    const QString word = DisciplineWord(state.discipline());
    const QString categoryText = state.categoryText();
    const Layout layout = layoutOf(printout);

    // The size of the line when no category takes room on it.
    exec("UPDATE concours SET categorie = '' WHERE concours = ?", {c});
    CompetitionState::instance().load(c);
    RecordingPage bare;
    print(printout, bare, c);
    QVERIFY(!lineOf(bare, 1, layout).isEmpty());
    const double size = lineOf(bare, 1, layout).first().fontSize;
    if (place == QStringLiteral("Lyon"))
        QCOMPARE(size, layout.size);
    QVERIFY2(size >= 12, qPrintable(QString::number(size)));
    exec("UPDATE concours SET categorie = ? WHERE concours = ?", {category, c});
    CompetitionState::instance().load(c);

    RecordingPage page;
    print(printout, page, c);
    QVERIFY(page.ended);
    for (int p = 1; p <= page.pagesStarted; ++p) {
        const QString where = QStringLiteral("page %1").arg(p);
        const int printable = printableWidthOf(page.orientationOfPage.value(p - 1));
        // Nothing anywhere on the page runs past the printable width.
        for (const RecordedText& t : page.texts) {
            if (t.page != p)
                continue;
            QVERIFY2(t.x >= 0 && t.x + widthIn(t, t.text) <= printable, qPrintable(where + ": " + t.text));
        }
        if (p > 1 && !layout.everyPage)
            continue;
        const QVector<RecordedText> line = lineOf(page, p, layout);
        QVERIFY2(!line.isEmpty(), qPrintable(where));
        QString joined;
        int end = 0;
        for (const RecordedText& t : line) {
            QCOMPARE(t.fontSize, size);   // the category never shrinks the line
            QVERIFY2(t.x >= end, qPrintable(where + ": " + t.text));   // no text over another
            end = t.x + widthIn(t, t.text);
            joined += t.text;
        }
        if (!layout.category) {
            QCOMPARE(joined, place + QLatin1Char(' ') + date);
            continue;
        }
        // The date, the place and the discipline word whole, then the category or
        // a beginning of it that ends between two characters, marked as cut.
        const QString fixed = date + QLatin1Char(' ') + place + QLatin1Char(' ') + word;
        QVERIFY2(joined.startsWith(fixed), qPrintable(where + ": " + joined));
        const QString shown = joined.mid(fixed.size());
        if (shown == categoryText)
            continue;
        // Cut: the discipline word has come as far left as the place lets it.
        const auto wordAt = std::find_if(line.begin(), line.end(), [&](const RecordedText& t) { return t.text == word; });
        QVERIFY2(wordAt != line.begin() && wordAt != line.end(), qPrintable(where + ": " + joined));
        const RecordedText& beforeWord = *(wordAt - 1);
        QVERIFY2(wordAt->x - (beforeWord.x + widthIn(beforeWord, beforeWord.text)) <= 100, qPrintable(where));
        const QString ellipsis = QString(QChar(0x2026));
        if (shown.isEmpty()) {   // not even the mark has room
            QVERIFY(end + widthIn(line.last(), ellipsis) > printable);
            continue;
        }
        QVERIFY2(shown.endsWith(ellipsis), qPrintable(where + ": " + shown));
        const QString kept = shown.chopped(1);
        QVERIFY2(IsWholeCharacterBeginning(categoryText, kept), qPrintable(where + ": " + shown));
        // Cut only for want of room: one more character (after the blanks, which a
        // cut leaves out) would not have fitted.
        const RecordedText& last = line.last();
        qsizetype from = kept.size();
        while (from < categoryText.size() && categoryText.at(from) == QLatin1Char(' '))
            ++from;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, categoryText);
        graphemes.setPosition(from);
        const qsizetype next = graphemes.toNextBoundary();
        QVERIFY(next > from);
        QVERIFY2(last.x + widthIn(last, categoryText.left(next) + ellipsis) > printable,
                 qPrintable(where + ": " + shown));
    }
}

QTEST_MAIN(TestPrintHeader)
#include "tst_printheader.moc"
