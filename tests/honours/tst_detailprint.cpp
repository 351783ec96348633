// The detailed honours printout (players of winners and losers) and the list of all
// teams, through the recording page.
#include "core/printing.h"
#include "core/competitionstate.h"
#include "honours/detailprint.h"
#include "honours/honourswindow.h"
#include "honours/honourswindows.h"

#include "core/messages.h"
#include "core/state.h"
#include "platform/grid.h"
#include "registration/teamlistwindow.h"
#include "platform/page.h"
#include "tests/honours/honoursfixture.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace honoursfixture;

namespace {
const CompetitionPrintHeader kHeader{QStringLiteral("16/12/2026"), QStringLiteral("Lyon"), 2, QStringLiteral("Open A")};

// Table A of 5 teams: round 1 (1 bat 2, 4 bat 3, 5 bye), cadrage (1 bat 5, 4 bye),
// final 4 bat 1. Team 4's second player is pre-registered with another club.
int bracketCompetition()
{
    const int c = InsertCompetition(1);
    for (int t = 1; t <= 5; ++t)
        insertTeam(c, t, QStringLiteral("Nom%1").arg(t), QStringLiteral("Paul"), QStringLiteral("Club %1").arg(t));
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe) VALUES (0, 1, 0, 'Second4',"
         " 'Zoé', 'L4-1', 'Club du registre')");
    AddMatch(c, Table::A, 1, 1, 1, 2, 13, 5, true);
    AddMatch(c, Table::A, 1, 2, 3, 4, 4, 13, true);
    AddMatch(c, Table::A, 1, 3, 5, 0);
    AddMatch(c, Table::A, 2, 4, 1, 5, 13, 7, true);
    AddMatch(c, Table::A, 2, 5, 4, 0);
    AddMatch(c, Table::A, 3, 6, 4, 1, 13, 10, true);
    addStructure(c, Table::A, {5, 3, 2, 1});
    return c;
}

const QRegularExpression kPlayerLine(QStringLiteral("^(\\d*)- "));

// The team numbers that begin the player lines, in the order printed.
QList<int> blockTeams(const RecordingPage& page)
{
    QList<int> out;
    for (const RecordedText& t : page.texts) {
        const auto m = kPlayerLine.match(t.text);
        if (m.hasMatch())
            out << m.captured(1).toInt();
    }
    return out;
}

const RecordedText* find(const RecordingPage& page, const QString& text)
{
    for (const RecordedText& t : page.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

int lineHeight(double size)
{
    RecordingPage scratch;
    scratch.setFontSize(size);
    return scratch.textHeight();
}

// Every page: one header, one footer with its own number, something between them;
// every text inside the printable area and body texts above the footer.
void checkFrame(const RecordingPage& page, const QString& title)
{
    QVERIFY(page.ended);
    QCOMPARE(page.orientation(), Page::Orientation::Portrait);
    QVector<int> headers(page.pagesStarted + 1), footers(page.pagesStarted + 1), body(page.pagesStarted + 1);
    const int footerY = page.printableHeight() - 1500;
    for (int i = 0; i < page.texts.size(); ++i) {
        const RecordedText& t = page.texts[i];
        RecordingPage scratch;
        scratch.setFontSize(t.fontSize);
        scratch.setFontBold(t.bold);
        QVERIFY2(t.x >= 0 && t.x + scratch.textWidth(t.text) <= page.printableWidth(), qPrintable(t.text));
        QVERIFY2(t.y >= 0 && t.y + scratch.textHeight() <= page.printableHeight(), qPrintable(t.text));
        QCOMPARE(t.fontName, QStringLiteral("Times New Roman"));
        if (t.text == title)
            ++headers[t.page];
        else if (t.text == QStringLiteral("Page ")) {
            ++footers[t.page];
            QCOMPARE(page.texts.value(i + 1).text, QStringLiteral(" %1 ").arg(t.page));
        } else if (t.y > 300 + 3 * lineHeight(14) && t.y < footerY && !t.text.isEmpty()) {
            ++body[t.page];
            QVERIFY2(t.y + scratch.textHeight() <= footerY, qPrintable(t.text));
        }
    }
    for (int p = 1; p <= page.pagesStarted; ++p) {
        QCOMPARE(headers[p], 1);
        QCOMPARE(footers[p], 1);
        if (page.pagesStarted > 1)
            QVERIFY2(body[p] > 0, qPrintable(QStringLiteral("page %1 is empty").arg(p)));
    }
}
}

class TestDetailPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterHonoursWindows(); }
    void playersOfWinnersAndLosers_data();
    void playersOfWinnersAndLosers();
    void playerLinePlaces();
    void fromTheHonoursWindow();
    void detailedPageBreaks();
    void teamListPages();
    void teamListEdgeCases();
    void teamListButton();
};

void TestDetailPrint::playersOfWinnersAndLosers_data()
{
    QTest::addColumn<bool>("winners");
    QTest::addColumn<bool>("losers");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("blocks");   // one entry per player line
    // Rows: 1 "1 bat 2", 2 "4 bat 3", 3 "5 bye", 4 "1 bat 5", 5 "4 bye", 6 "4 bat 1",
    // 7 finalist 1, 8 winner 4.
    QTest::newRow("neither: the winner row only") << false << false << 1 << 8 << QList<int>{4, 4};
    QTest::newRow("winners") << true << false << 1 << 8 << QList<int>{1, 1, 4, 4, 1, 1, 4, 4, 4, 4};
    QTest::newRow("losers") << false << true << 1 << 8 << QList<int>{2, 2, 3, 3, 5, 5, 1, 1, 4, 4};
    QTest::newRow("both, one round") << true << true << 1 << 3 << QList<int>{1, 1, 2, 2, 4, 4, 3, 3};
    QTest::newRow("both, drawn upwards") << true << true << 7 << 5 << QList<int>{4, 4, 1, 1};
    QTest::newRow("from the header row") << false << true << 0 << 1 << QList<int>{2, 2};
}

void TestDetailPrint::playersOfWinnersAndLosers()
{
    QFETCH(bool, winners);
    QFETCH(bool, losers);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QList<int>, blocks);
    TestDatabase db;
    const int c = bracketCompetition();
    const std::vector<HonoursRow> rows = FillHonoursRows(c, Table::A, true);
    QCOMPARE(rows.size(), size_t(8));
    RecordingPage page;
    DetailedPrintOptions options;
    options.winners = winners;
    options.losers = losers;
    PrintDetailedHonours(page, c, Table::A, rows, first, last, options, kHeader);
    QCOMPARE(blockTeams(page), blocks);
    checkFrame(page, msg(46).toUpper());
    // Byes and the finalist row get no block: each block follows its own match line.
    QStringList order;
    for (const RecordedText& t : page.texts)
        if (t.text.contains(QStringLiteral(" bat ")) || kPlayerLine.match(t.text).hasMatch())
            order << t.text.left(3);
    if (winners && losers && first == 1 && last == 3)
        QCOMPARE(order, (QStringList{"  1", "1- ", "1- ", "2- ", "2- ", "  4", "4- ", "4- ", "3- ", "3- "}));
}

void TestDetailPrint::playerLinePlaces()
{
    TestDatabase db;
    SetMessageText(63, QStringLiteral("Vainqueur"));
    const int c = bracketCompetition();
    const std::vector<HonoursRow> rows = FillHonoursRows(c, Table::A, true);
    RecordingPage page;
    DetailedPrintOptions options;
    options.winners = true;
    PrintDetailedHonours(page, c, Table::A, rows, 1, 8, options, kHeader);

    const RecordedText* date = find(page, QStringLiteral("16/12/2026 Lyon "));
    QVERIFY(date);
    QCOMPARE(date->x, 400);
    QCOMPARE(date->y, 300);
    QCOMPARE(date->fontSize, 14.0);
    const RecordedText* word = find(page, QStringLiteral("Doublettes "));
    QVERIFY(word);
    QCOMPARE(word->x, page.paperWidth() - 5500);
    const RecordedText* title = find(page, msg(46).toUpper());
    QVERIFY(title);
    QCOMPARE(title->x, 4000);
    QCOMPARE(title->fontSize, 18.0);
    QVERIFY(title->bold);
    QCOMPARE(title->y, 300 + 2 * lineHeight(14));

    // The first heading and match line print at 12 pt (the header's size), the lines
    // after a team block at 14 pt.
    const RecordedText* tour1 = find(page, QStringLiteral("Tour 1"));
    QVERIFY(tour1);
    QCOMPARE(tour1->x, 150);
    QVERIFY(tour1->bold);
    QCOMPARE(tour1->fontSize, 12.0);
    const RecordedText* line1 = find(page, rows[0].line);
    QCOMPARE(line1->fontSize, 12.0);
    QCOMPARE(line1->x, 300);
    QCOMPARE(line1->y, tour1->y + lineHeight(12));
    const RecordedText* score1 = find(page, QStringLiteral("13:5"));
    RecordingPage scratch;
    scratch.setFontSize(score1->fontSize);
    QCOMPARE(score1->x + scratch.textWidth(score1->text), page.paperWidth() - 800);
    QCOMPARE(find(page, rows[1].line)->fontSize, 14.0);

    // The winner's players: team number and "- " then the name at 700, the licence at
    // 4100, the club at 5100; the register's club replaces the team's.
    QVector<const RecordedText*> four;
    for (int i = 0; i < page.texts.size(); ++i)
        if (page.texts[i].text.startsWith(QStringLiteral("4- ")))
            four << &page.texts[i];
    QCOMPARE(four.size(), 6);   // after 4 bat 3, after the final, under the winner row
    const RecordedText* second = four[1];
    QCOMPARE(second->text, QString::fromUtf8("4- Second4 Zoé"));
    QCOMPARE(second->x, 700);
    QCOMPARE(second->fontSize, 12.0);
    QCOMPARE(second->y, four[0]->y + lineHeight(12) + 100);
    const int at = int(second - page.texts.data());
    QCOMPARE(page.texts[at + 1].text, QStringLiteral("L4-1"));
    QCOMPARE(page.texts[at + 1].x, 4100);
    QCOMPARE(page.texts[at + 2].text, QStringLiteral("Club du registre"));
    QCOMPARE(page.texts[at + 2].x, 5100);
    QCOMPARE(page.texts[at + 2].y, second->y);
    QCOMPARE(page.texts[int(four[0] - page.texts.data()) + 2].text, QStringLiteral("Club 4"));
}

void TestDetailPrint::fromTheHonoursWindow()
{
    TestDatabase db;
    int c = bracketCompetition();
    CompetitionState::instance().load(c);
    std::unique_ptr<HonoursWindow> w(qobject_cast<HonoursWindow*>(loadWindow(QStringLiteral("palmares"))));
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* detail = w->findChild<QRadioButton*>(QStringLiteral("detail"));
    auto* perdant = w->findChild<QCheckBox*>(QStringLiteral("detail_perdant"));
    QVERIFY(detail->isEnabled());
    w->show();
    QTest::mouseClick(detail, Qt::LeftButton);
    QVERIFY(detail->isChecked());
    QVERIFY(perdant->isVisible());
    perdant->setChecked(true);
    Grid* a = w->grid(Table::A);
    a->setRow(1);
    a->setRowSel(2);

    PrintCapture capture;
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("imprimer")), Qt::LeftButton);
    QCOMPARE(capture.dialogsShown, 1);
    QCOMPARE(capture.documents.size(), size_t(1));
    QCOMPARE(blockTeams(capture.documents[0].page), (QList<int>{2, 2, 3, 3}));
    QCOMPARE(a->rowSel(), 0);

    // The same through the window's detailed printout, with its own selection and boxes.
    a->setRow(6);
    a->setRowSel(6);
    QCOMPARE(w->printDetailed(Table::A), HonoursPrintOutcome::Printed);
    QCOMPARE(capture.documents.size(), size_t(2));
    QCOMPARE(blockTeams(capture.documents[1].page), (QList<int>{1, 1}));
}

void TestDetailPrint::detailedPageBreaks()
{
    // Lists of every length with both blocks: each page framed and filled, nothing in
    // the footer, no trailing page without a row, every block whole and in order.
    TestDatabase db;
    const int c = InsertCompetition(1, QStringLiteral("2 - Triplettes"));
    InsertTeams(c, 2);
    bool multiPage = false;
    for (int n = 1; n <= 40; ++n) {
        std::vector<HonoursRow> rows;
        for (int i = 0; i < n; ++i) {
            HonoursRow r;
            r.kind = HonoursRowKind::Played;
            r.heading = i % 4 == 0 ? QStringLiteral("Titre %1").arg(i) : QString();
            r.line = QStringLiteral("Ligne %1").arg(i);
            r.score = QStringLiteral("13:1");
            r.first.team = 1;
            r.second.team = 2;
            rows.push_back(r);
        }
        RecordingPage page;
        DetailedPrintOptions options;
        options.winners = options.losers = true;
        PrintDetailedHonours(page, c, Table::B, rows, 1, n, options, kHeader);
        checkFrame(page, msg(47).toUpper());
        QList<int> expected;
        for (int i = 0; i < n; ++i)
            expected << 1 << 1 << 1 << 2 << 2 << 2;
        QCOMPARE(blockTeams(page), expected);
        if (QTest::currentTestFailed()) {
            qWarning("with %d rows", n);
            return;
        }
        // The last page holds a row or a player, not the header alone.
        bool lastPageUsed = false;
        for (const RecordedText& t : page.texts)
            if (t.page == page.pagesStarted && (t.text.startsWith(QStringLiteral("Ligne")) || t.x == 700))
                lastPageUsed = true;
        QVERIFY(lastPageUsed);
        multiPage = multiPage || page.pagesStarted > 2;
    }
    QVERIFY(multiPage);
}

void TestDetailPrint::teamListPages()
{
    // Lists of many lengths: every team once, in order, its number on its first
    // player's line; pages framed, none empty; at least one team carried over a page.
    TestDatabase db;
    int c = InsertCompetition(1, QStringLiteral("2 - Triplettes"));
    InsertTeams(c, 60);
    CompetitionState::instance().load(c);
    const QString title = QString::fromUtf8("Liste des équipes");
    bool splitSeen = false;
    for (int n = 60; n >= 20; n -= 4) {
        exec("DELETE FROM equipes WHERE concours = ? AND equipe > ?", {c, n});
        PrintCapture capture;
        PrintTeamList(CompetitionState::instance());
        QCOMPARE(capture.dialogsShown, 0);
        QCOMPARE(capture.documents.size(), size_t(1));
        const RecordingPage& page = capture.documents[0].page;
        QVERIFY(page.pagesStarted >= 2);
        checkFrame(page, title);
        if (QTest::currentTestFailed()) {
            qWarning("with %d teams", n);
            return;
        }
        int team = 0, players = 0, lastNamePage = 1;
        for (int i = 0; i < page.texts.size(); ++i) {
            const RecordedText& t = page.texts[i];
            if (t.x == 300 && !t.bold) {
                // A team number, then its first player on the same line.
                QCOMPARE(t.text, QString::number(++team));
                QCOMPARE(players % 3, 0);
                QCOMPARE(page.texts.value(i + 1).y, t.y);
                QCOMPARE(page.texts.value(i + 1).x, 700);
            } else if (t.x == 700) {
                QCOMPARE(t.text, QStringLiteral("- Nom%1 P%2").arg(team).arg(players % 3));
                if (players % 3 != 0 && lastNamePage != t.page)
                    splitSeen = true;
                lastNamePage = t.page;
                ++players;
                QCOMPARE(page.texts.value(i + 1).text, QStringLiteral("L%1-%2-%3").arg(c).arg(team).arg((players - 1) % 3));
                QCOMPARE(page.texts.value(i + 2).x, 5100);
            }
        }
        QCOMPARE(team, n);
        QCOMPARE(players, 3 * n);
    }
    QVERIFY(splitSeen);
}

void TestDetailPrint::teamListEdgeCases()
{
    TestDatabase db;
    int c = InsertCompetition(1, QStringLiteral("1 - Doublettes"));
    // Team 1 of three players in a doublettes competition, team 2 of one: every row
    // of each team is printed under its own number. A player without a licence keeps
    // the team's club although the register has a player without one.
    insertTeam(c, 1, QStringLiteral("Alpha"), QStringLiteral("Anne"), QStringLiteral("Club A"), 3);
    insertTeam(c, 2, QStringLiteral("Beta"), QStringLiteral("Bruno"), QStringLiteral("Club B"), 1);
    insertTeam(c, 3, QStringLiteral("Gamma"), QStringLiteral("Gil"), QStringLiteral("Club C"), 2);
    exec("UPDATE equipes SET licence = '' WHERE concours = ? AND equipe = 2", {c});
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe) VALUES (0, 7, 0, 'Reg',"
         " 'X', '', 'Club du registre')");
    CompetitionState::instance().load(c);
    RecordingPage page;
    PrintTeamList(page, c, CompetitionPrintHeaderOf(CompetitionState::instance()));
    QStringList numbers, names, clubs;
    for (const RecordedText& t : page.texts) {
        if (t.x == 300)
            numbers << t.text;
        else if (t.x == 700)
            names << t.text;
        else if (t.x == 5100)
            clubs << t.text;
    }
    QCOMPARE(numbers, (QStringList{"1", "2", "3"}));
    QCOMPARE(names, (QStringList{"- Alpha Anne", QString::fromUtf8("- Second1 Zoé"), QString::fromUtf8("- Second1 Zoé"),
                                 "- Beta Bruno", "- Gamma Gil", QString::fromUtf8("- Second3 Zoé")}));
    QCOMPARE(clubs, (QStringList{"Club A", "Club A", "Club A", "Club B", "Club C", "Club C"}));
    checkFrame(page, QString::fromUtf8("Liste des équipes"));

    // No competition chosen: one page with its frame, and never the register's players.
    CompetitionState::instance().clear();
    PrintCapture capture;
    PrintTeamList(CompetitionState::instance());
    QCOMPARE(capture.documents.size(), size_t(1));
    const RecordingPage& empty = capture.documents[0].page;
    QCOMPARE(empty.pagesStarted, 1);
    QVERIFY(find(empty, QString::fromUtf8("Liste des équipes")));
    QVERIFY(find(empty, PrintFooterText()));
    for (const RecordedText& t : empty.texts)
        QVERIFY2(t.x != 700, qPrintable(t.text));
}

void TestDetailPrint::teamListButton()
{
    // The print button of the teams list window prints the list of all teams.
    TestDatabase db;
    int c = InsertCompetition(1);
    InsertTeams(c, 3);
    CompetitionState::instance().load(c);
    TeamListWindow list;
    PrintCapture capture;
    BoxScript boxes;
    QTest::mouseClick(list.findChild<QPushButton*>(QStringLiteral("imprimer")), Qt::LeftButton);
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(capture.dialogsShown, 0);
    QCOMPARE(capture.documents.size(), size_t(1));
    const RecordingPage& page = capture.documents[0].page;
    QVERIFY(find(page, QString::fromUtf8("Liste des équipes")));
    QVERIFY(find(page, QStringLiteral("- Nom3 P1")));
}

QTEST_MAIN(TestDetailPrint)
#include "tst_detailprint.moc"
