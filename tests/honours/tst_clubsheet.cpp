// The team or club sheet and its chooser "Resusoc".
#include "core/printing.h"
#include "core/competitionstate.h"
#include "honours/clubsheet.h"
#include "honours/clubsheetwindow.h"
#include "honours/honourswindow.h"
#include "honours/honourswindows.h"

#include "core/messages.h"
#include "core/state.h"
#include "platform/grid.h"
#include "platform/page.h"
#include "tests/honours/honoursfixture.h"
#include "tests/support/testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace honoursfixture;

namespace {
const CompetitionPrintHeader kHeader{QStringLiteral("16/12/2026"), QStringLiteral("Lyon"), 2, QStringLiteral("Open A")};

// Teams 1 "Club 1", 2 "*Panachée", 10 "Club 10", 11 "club 1", 12 "Club 11".
// Rows: Tour 1: 1 bat 10, 11 bat 2, 12 bye; Cadrage: 1 vs 12, 11 bye.
int sheetCompetition()
{
    const int c = InsertCompetition(1);
    insertTeam(c, 1, QStringLiteral("Nom1"), QStringLiteral("Paul"), QStringLiteral("Club 1"));
    insertTeam(c, 2, QStringLiteral("Nom2"), QStringLiteral("Paul"), QString::fromUtf8("*Panachée"));
    insertTeam(c, 10, QStringLiteral("Nom10"), QStringLiteral("Paul"), QStringLiteral("Club 10"));
    insertTeam(c, 11, QStringLiteral("Nom11"), QStringLiteral("Paul"), QStringLiteral("club 1"));
    insertTeam(c, 12, QStringLiteral("Nom12"), QStringLiteral("Paul"), QStringLiteral("Club 11"));
    AddMatch(c, Table::A, 1, 1, 1, 10, 13, 4, true);
    AddMatch(c, Table::A, 1, 2, 11, 2, 13, 8, true);
    AddMatch(c, Table::A, 1, 3, 12, 0);
    AddMatch(c, Table::A, 2, 4, 1, 12);
    AddMatch(c, Table::A, 2, 5, 11, 0);
    addStructure(c, Table::A, {5, 3, 2, 1});
    return c;
}

int lineHeight(double size, bool bold = false)
{
    RecordingPage scratch;
    scratch.setFontSize(size);
    scratch.setFontBold(bold);
    return scratch.textHeight();
}

QStringList textsAt(const RecordingPage& page, int x)
{
    QStringList out;
    for (const RecordedText& t : page.texts)
        if (t.x == x)
            out << t.text;
    return out;
}

int footerY(const RecordingPage& page)
{
    return std::min(page.paperHeight() - 1000, page.printableHeight() - lineHeight(10));
}

// Every page: its footer alone at the foot, no page number, texts inside the area
// and above the footer; the header on the first page only.
void checkSheetFrame(const RecordingPage& page)
{
    QVERIFY(page.ended);
    QCOMPARE(page.orientation(), Page::Orientation::Portrait);
    QVector<int> footers(page.pagesStarted + 1), body(page.pagesStarted + 1);
    for (const RecordedText& t : page.texts) {
        RecordingPage scratch;
        scratch.setFontSize(t.fontSize);
        scratch.setFontBold(t.bold);
        scratch.setFontItalic(t.italic);
        QVERIFY2(t.x >= 0 && t.x + scratch.textWidth(t.text) <= page.printableWidth(), qPrintable(t.text));
        QVERIFY(!t.text.startsWith(QStringLiteral("Page")));
        QCOMPARE(t.fontName, QStringLiteral("Times New Roman"));
        if (t.text == PrintFooterText()) {
            ++footers[t.page];
            QCOMPARE(t.x, 200);
            QCOMPARE(t.y, footerY(page));
            QCOMPARE(t.fontSize, 10.0);
        } else {
            ++body[t.page];
            QVERIFY2(t.y + scratch.textHeight() <= footerY(page), qPrintable(t.text));
            if (t.page > 1)
                QVERIFY2(t.y >= 1000, qPrintable(t.text));
        }
        if (t.text.startsWith(QStringLiteral("Lyon ")) || t.text == msg(46).toUpper())
            QCOMPARE(t.page, 1);
    }
    for (int p = 1; p <= page.pagesStarted; ++p) {
        QCOMPARE(footers[p], 1);
        QVERIFY2(body[p] > 0, qPrintable(QStringLiteral("page %1 is empty").arg(p)));
    }
}

// The honours window of the current competition, shown, kept when closed.
std::unique_ptr<HonoursWindow> showHonoursWindow()
{
    std::unique_ptr<HonoursWindow> w(qobject_cast<HonoursWindow*>(loadWindow(QStringLiteral("palmares"))));
    if (w) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            w.reset();
    }
    return w;
}

QPoint cellCentre(Grid* g, int row, int col)
{
    return g->visualRect(g->model()->index(row, col)).center();
}
}

class TestClubSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterHonoursWindows(); }
    void teamSheet_data();
    void teamSheet();
    void clubSheet();
    void longSheetPages();
    void chooser();
    void longCaptionsShowWhole();
};

void TestClubSheet::teamSheet_data()
{
    QTest::addColumn<bool>("showNames");
    QTest::newRow("names shown") << true;
    QTest::newRow("numbers only") << false;
}

void TestClubSheet::teamSheet()
{
    // Team 1's lines only (not those of teams 10, 11 or 12, whose numbers hold a 1),
    // under every heading of the table.
    QFETCH(bool, showNames);
    TestDatabase db;
    const int c = sheetCompetition();
    const std::vector<HonoursRow> rows = FillHonoursRows(c, Table::A, showNames);
    QCOMPARE(rows.size(), size_t(5));
    SheetSubject team1;
    team1.team = 1;
    RecordingPage page;
    PrintTeamOrClubSheet(page, c, Table::A, team1, rows, kHeader);

    const RecordedText& place = page.texts.first();
    QCOMPARE(place.text, QStringLiteral("Lyon 16/12/2026"));
    QCOMPARE(place.x, 300);
    QCOMPARE(place.y, 20);
    QCOMPARE(place.fontSize, 18.0);
    const RecordedText& title = page.texts.at(1);
    QCOMPARE(title.text, msg(46).toUpper());
    QCOMPARE(title.x, 2800);
    QCOMPARE(title.y, 20 + 3 * lineHeight(18));
    QVERIFY(title.bold);
    QCOMPARE(title.fontSize, 20.0);

    QStringList block;
    for (const RecordedText& t : page.texts)
        if (t.italic)
            block << t.text;
    QCOMPARE(block, (QStringList{"     1 - Nom1 Paul L1-0 Club 1", QString::fromUtf8("     1 - Second1 Zoé L1-1 Club 1"),
                                 "     "}));
    QCOMPARE(page.lines.size(), 1);
    QCOMPARE(page.lines[0].x1, 10);
    QCOMPARE(page.lines[0].x2, std::min(page.paperWidth() - 500, page.printableWidth()));

    QCOMPARE(textsAt(page, 300).mid(1), (QStringList{"Tour 1", "Cadrage"}));
    QCOMPARE(textsAt(page, 350), (QStringList{rows[0].line, rows[3].line}));
    // The score of a printed line stands on its line, ending inside the page.
    for (const RecordedText& t : page.texts)
        if (t.text == QStringLiteral("13:4"))
            QCOMPARE(t.x, page.paperWidth() - 2000);
    checkSheetFrame(page);
}

void TestClubSheet::clubSheet()
{
    TestDatabase db;
    const int c = sheetCompetition();
    const std::vector<HonoursRow> rows = FillHonoursRows(c, Table::A, true);
    SheetSubject club;
    club.club = true;
    club.team = 1;
    club.clubName = QStringLiteral("Club 1");
    QCOMPARE(SheetCompositionLines(c, club),
             (QStringList{"     Club : Club 1", "     1 - Nom1 Paul L1-0", QString::fromUtf8("          Second1 Zoé L1-1"),
                          "     11 - Nom11 Paul L11-0", QString::fromUtf8("          Second11 Zoé L11-1"), "     "}));
    RecordingPage page;
    PrintTeamOrClubSheet(page, c, Table::B, club, rows, kHeader);
    QCOMPARE(page.texts.at(1).text, msg(47).toUpper());
    // Teams 1 and 11 (club "club 1" is the same club), not 12 of "Club 11".
    QCOMPARE(textsAt(page, 350), (QStringList{rows[0].line, rows[1].line, rows[3].line, rows[4].line}));
    checkSheetFrame(page);

    // A club without a player in the competition: the "Club : " line only.
    club.clubName = QStringLiteral("Club d'O'Neil");
    QCOMPARE(SheetCompositionLines(c, club), (QStringList{"     Club : Club d'O'Neil", "     "}));
}

void TestClubSheet::longSheetPages()
{
    // A long list: the sheet's further pages start at 1000 with no header, each page
    // ends with the footer alone, no page stays empty, every line naming the team is
    // printed once in order.
    TestDatabase db;
    const int c = sheetCompetition();
    for (int n : {90, 140, 211, 300}) {
        std::vector<HonoursRow> rows;
        QStringList expected;
        for (int i = 0; i < n; ++i) {
            HonoursRow r;
            r.kind = HonoursRowKind::Played;
            r.heading = i % 9 == 0 ? QStringLiteral("Tour %1").arg(i / 9 + 1) : QString();
            r.line = QStringLiteral("Ligne %1").arg(i);
            r.score = QStringLiteral("13:%1").arg(i % 13);
            r.first.team = i % 3 == 0 ? 1 : 5;
            r.second.team = 7;
            rows.push_back(r);
            if (i % 3 == 0)
                expected << r.line;
        }
        SheetSubject team1;
        team1.team = 1;
        RecordingPage page;
        PrintTeamOrClubSheet(page, c, Table::A, team1, rows, kHeader);
        QVERIFY(page.pagesStarted >= 2);
        QCOMPARE(textsAt(page, 350), expected);
        checkSheetFrame(page);
        if (QTest::currentTestFailed()) {
            qWarning("with %d rows", n);
            return;
        }
    }
}

void TestClubSheet::chooser()
{
    TestDatabase db;
    int c = sheetCompetition();
    CompetitionState::instance().load(c);
    std::unique_ptr<HonoursWindow> w = showHonoursWindow();
    QVERIFY(w);
    Grid* a = w->grid(Table::A);

    // Ctrl and a click on the selected line "11 bat 2".
    QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, cellCentre(a, 2, 1));
    QTest::mouseClick(a->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(a, 2, 1));
    auto* chooser = qobject_cast<ClubSheetWindow*>(findWindow(QStringLiteral("Resusoc")));
    QVERIFY(chooser);
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->windowTitle(), msg(35));
    QCOMPARE(chooser->findChild<QLabel*>(QStringLiteral("titre"))->text(), msg(15).toUpper());
    QRadioButton* options[4];
    for (int i = 0; i < 4; ++i)
        options[i] = chooser->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(i + 1));
    QCOMPARE(options[0]->text(), QStringLiteral("11 Nom11 P "));
    QCOMPARE(options[1]->text(), QStringLiteral("2 Nom2 P "));
    QCOMPARE(options[2]->text(), QStringLiteral("club 1"));
    QCOMPARE(options[3]->text(), QString::fromUtf8("*Panachée"));
    QVERIFY(options[2]->isEnabled());
    QVERIFY(!options[3]->isEnabled());
    QVERIFY(w->showsNames(Table::A));   // no names toggle

    auto* imprimer = chooser->findChild<QPushButton*>(QStringLiteral("imprimer"));
    {
        // No option chosen: nothing.
        PrintCapture capture;
        QTest::mouseClick(imprimer, Qt::LeftButton);
        QVERIFY(capture.documents.empty());
    }
    {
        // The second team's sheet, at once, without a printer dialog.
        options[1]->setChecked(true);
        PrintCapture capture;
        QTest::mouseClick(imprimer, Qt::LeftButton);
        QCOMPARE(capture.dialogsShown, 0);
        QCOMPARE(capture.documents.size(), size_t(1));
        QCOMPARE(textsAt(capture.documents[0].page, 350), QStringList{a->textMatrix(2, 1)});
        QVERIFY(chooser->isVisible());
    }

    // A Ctrl+click on a bye line leaves the chooser as it was.
    QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, cellCentre(a, 3, 1));
    QTest::mouseClick(a->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(a, 3, 1));
    QCOMPARE(options[0]->text(), QStringLiteral("11 Nom11 P "));

    // The honours window closed, the chooser still prints the club's sheet.
    options[2]->setChecked(true);
    w.reset();
    PrintCapture capture;
    QTest::mouseClick(imprimer, Qt::LeftButton);
    QCOMPARE(capture.documents.size(), size_t(1));
    const QStringList printed = textsAt(capture.documents[0].page, 350);
    QCOMPARE(printed.size(), 4);
    QVERIFY(printed[1].contains(QStringLiteral(" bat ")));
    delete chooser;
}

// The longest designations and clubs (30 characters) show whole in the chooser, and
// the sheets print them whole.
void TestClubSheet::longCaptionsShowWhole()
{
    TestDatabase db;
    const QString name = QString::fromUtf8("Bérengère-Maximilienne-Dupont");
    const QStringList clubs{QString::fromUtf8("Amicale Bouliste des Ménestrels"),
                            QString::fromUtf8("AMICALE BOULISTE DES MÉNESTREL")};
    const int c = InsertCompetition(1);
    insertTeam(c, 101, name, QString::fromUtf8("Éléonore"), clubs[0]);
    insertTeam(c, 102, name.toUpper(), QString::fromUtf8("Éléonore"), clubs[1]);
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2, score_reel)"
         " VALUES (?, 1, 1, 1, 101, 102, 13, 12, 1)", {c});
    addStructure(c, Table::A, {2, 1});
    CompetitionState::instance().load(c);
    std::unique_ptr<HonoursWindow> w = showHonoursWindow();
    QVERIFY(w);
    Grid* a = w->grid(Table::A);
    QTest::mouseClick(a->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(a, 1, 1));
    auto* chooser = qobject_cast<ClubSheetWindow*>(findWindow(QStringLiteral("Resusoc")));
    QVERIFY(chooser);
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    QCoreApplication::processEvents();
    for (int i = 0; i < 4; ++i) {
        auto* option = chooser->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(i + 1));
        const QString caption = option->text();
        QVERIFY2(caption.contains(i < 2 ? name : clubs[i - 2], Qt::CaseInsensitive), qPrintable(caption));
        QTRY_VERIFY2(option->width() >= option->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 of %3 px").arg(caption).arg(option->width())
                                    .arg(option->sizeHint().width())));
        QVERIFY(chooser->rect().contains(option->geometry()));
    }
    // The options do not overlap: the clubs stand right of the teams.
    auto* team1 = chooser->findChild<QRadioButton*>(QStringLiteral("Option1"));
    auto* club1 = chooser->findChild<QRadioButton*>(QStringLiteral("Option3"));
    QVERIFY(team1->x() + team1->sizeHint().width() <= club1->x());

    // Both sheets print the club's name and the match line whole.
    auto* imprimer = chooser->findChild<QPushButton*>(QStringLiteral("imprimer"));
    for (int i : {0, 2}) {
        // A click on the blank right part of the option chooses it too.
        auto* option = chooser->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(i + 1));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->width() - 3, option->height() / 2));
        QVERIFY(option->isChecked());
        PrintCapture capture;
        QTest::mouseClick(imprimer, Qt::LeftButton);
        QCOMPARE(capture.documents.size(), size_t(1));
        const RecordingPage& page = capture.documents[0].page;
        checkSheetFrame(page);
        // A line too long for the page at the smallest size goes on over the next lines.
        const QString lines = textsAt(page, 350).join(QLatin1Char(' ')).simplified();
        QVERIFY2(lines.contains(a->textMatrix(1, 1).simplified()), qPrintable(lines));
        QVERIFY(textsAt(page, 0).join(QLatin1Char(' ')).contains(clubs[0]));
    }
    delete chooser;
}

QTEST_MAIN(TestClubSheet)
#include "tst_clubsheet.moc"
