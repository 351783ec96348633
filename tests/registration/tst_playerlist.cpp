/*
 * Tests the "listjo" window, which lists the register's players (competition 0): its grid, sorting
 * by column, reloading, and the printout. PrintCapture records the printout on a RecordingPage,
 * and the tests check page count, positions in twips, fonts, rules, footer and page breaks. init
 * and cleanup give each test its own database through an optional, created before the test and
 * destroyed after every window is closed.
 */
#include "registration/playerlistprint.h"
#include "registration/playerlistwindow.h"
#include "registration/registrationwindows.h"
#include "registration/teamexport.h"
#include "core/messages.h"
#include "core/printing.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/page.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QPushButton>
#include <QTest>
#include <optional>

namespace {
// Players go into competition 0 with prenom "p" and licence "LIC" plus the number; ne and sexe may
// be kNull.
void addPlayer(int number, const QString& nom, const QString& club, const QVariant& ne, const QVariant& sexe)
{
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, ne, sexe)"
         " VALUES (0, ?, 0, ?, 'p', ?, ?, ?, ?)", {number, nom, QStringLiteral("LIC%1").arg(number), club, ne, sexe});
}

// A null QVariant of type QString, bound so that the birth date or sex is stored as NULL.
const QVariant kNull = QVariant(QMetaType(QMetaType::QString));

// Keeps the texts printed on one page; page numbers start at 1.
QVector<RecordedText> textsOf(const RecordingPage& page, int pageNumber)
{
    QVector<RecordedText> out;
    for (const RecordedText& t : page.texts)
        if (t.page == pageNumber)
            out << t;
    return out;
}

// Returns the first text equal to text, or nullptr. The pointer points into texts and is valid
// only while that vector lives.
const RecordedText* find(const QVector<RecordedText>& texts, const QString& text)
{
    for (const RecordedText& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}
}

class TestPlayerList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterRegistrationWindows(); }
    void init() { db_.emplace(); }
    void cleanup()
    {
        CloseAllWindows();
        // Reset after CloseAllWindows so that no window outlives the database it reads.
        db_.reset();
    }

    void gridOfThePlayers();
    void emptyListPrintsOnlyTheFooter();
    void printoutPagesTextsAndFooter();
    void printoutFollowsTheSortShown();

private:
    // Null when the window named "listjo" is not a PlayerListWindow; each test checks this with
    // QVERIFY.
    PlayerListWindow* open() { return qobject_cast<PlayerListWindow*>(showWindow("listjo")); }
    std::optional<TestDatabase> db_;
};

// The row in competition 5 is left out, so 4 rows means the header plus three players. Sorting is
// by name, then club: Blanc, Martin of Club A, then Martin of Club B (number 1). NULL birth dates
// and sexes show as empty cells.
void TestPlayerList::gridOfThePlayers()
{
    addPlayer(1, "Martin", "Club B", "1980-01-02", "M");
    addPlayer(2, "Martin", "Club A", kNull, kNull);
    addPlayer(3, "Blanc", "Club C", kNull, "F");
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, licence) VALUES (5, 1, 0, 'Team', 'T')");
    PlayerListWindow* w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Liste des joueurs Pré-enregistrés"));
    Grid* g = w->grid();
    QCOMPARE(g->cols(), 6);
    QCOMPARE(g->rows(), 4);   // the players of the register only
    QCOMPARE(g->textMatrix(0, 0), QStringLiteral(" N° "));
    // The name heading is messages 19 and 20 joined by "-", padded or cut to 40 characters.
    QCOMPARE(g->textMatrix(0, 1), (msg(19) + "-" + msg(20)).leftJustified(40, ' ', true));
    QCOMPARE(g->textMatrix(0, 4), QStringLiteral("Date nais.     "));
    // By name, then club.
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("Blanc p"));
    QCOMPARE(g->textMatrix(2, 3), QStringLiteral("Club A"));
    QCOMPARE(g->textMatrix(3, 0), QStringLiteral("1"));
    QCOMPARE(g->textMatrix(3, 4), FormatDate(QDate(1980, 1, 2)));
    QCOMPARE(g->textMatrix(3, 5), QStringLiteral("M"));
    QVERIFY(g->textMatrix(2, 4).isEmpty());
    QVERIFY(g->textMatrix(2, 5).isEmpty());

    // Rows 1 and 2 differ in the club column ("Club C" > "Club A"): ascending, then descending.
    w->SortPlayerList(3);
    QCOMPARE(g->textMatrix(1, 3), QStringLiteral("Club A"));
    w->SortPlayerList(3);
    QCOMPARE(g->textMatrix(1, 3), QStringLiteral("Club C"));
    // Activation rebuilds the list.
    w->FillPlayerList();
    QCOMPARE(g->rows(), 4);
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("Blanc p"));
}

// With no players the printout still makes one page with no rules, opened without a printer
// dialog. It holds the footer at x 400, y paper height minus 1100, then "Page " at printable width
// minus 2200, then " 1 ".
void TestPlayerList::emptyListPrintsOnlyTheFooter()
{
    PlayerListWindow* w = open();
    QVERIFY(w);
    PrintCapture capture;
    QTest::mouseClick(w->findChild<QPushButton*>("imprimer"), Qt::LeftButton);
    QCOMPARE(int(capture.documents.size()), 1);
    QCOMPARE(capture.dialogsShown, 0);   // no printer dialog
    const RecordingPage& page = capture.documents.front().page;
    QVERIFY(page.ended);
    QCOMPARE(page.pagesStarted, 1);
    QCOMPARE(page.lines.size(), 0);
    QStringList texts;
    for (const RecordedText& t : page.texts)
        texts << t.text;
    QCOMPARE(texts, (QStringList{PrintFooterText(), "Page ", " 1 "}));
    QCOMPARE(page.texts.at(0).x, 400);
    QCOMPARE(page.texts.at(0).y, page.paperHeight() - 1100);
    QCOMPARE(page.texts.at(1).x, page.printableWidth() - 2200);
}

void TestPlayerList::printoutPagesTextsAndFooter()
{
    // The numbers are padded to two digits, so name order equals number order and Nom45 lands
    // last.
    for (int n = 1; n <= 45; ++n)
        addPlayer(n, QStringLiteral("Nom%1").arg(n, 2, 10, QLatin1Char('0')), "Club", n == 1 ? QVariant("1990-05-17") : kNull,
                  n == 1 ? QVariant("F") : kNull);
    PlayerListWindow* w = open();
    QVERIFY(w);
    PrintCapture capture;
    QTest::mouseClick(w->findChild<QPushButton*>("imprimer"), Qt::LeftButton);
    QCOMPARE(int(capture.documents.size()), 1);
    const RecordingPage& page = capture.documents.front().page;
    const int W = page.paperWidth(), H = page.paperHeight();
    QCOMPARE(page.pagesStarted, 2);

    // Two tabs are fixed from the left edge; the other four are measured back from the paper's
    // right edge.
    const QVector<int> tabs{150, 900, W - 7500, W - 6000, W - 3300, W - 2000};
    QCOMPARE(PlayerListColumnTabs(W), tabs);
    const QString title = QStringLiteral("Liste des joueurs pré-enregistrés");
    int firstPageRows = 0;
    for (int p = 1; p <= 2; ++p) {
        const QVector<RecordedText> texts = textsOf(page, p);
        const RecordedText* t = find(texts, title);
        QVERIFY(t);
        QCOMPARE(t->x, 2800);
        QCOMPARE(t->fontSize, 24.0);
        QVERIFY(t->bold);
        const RecordedText* head = find(texts, " N° ");
        QVERIFY(head);
        QCOMPARE(head->x, 150);
        QCOMPARE(head->fontSize, 12.0);
        QVERIFY(head->bold);
        // Footer: the text at the bottom left and the page number.
        const RecordedText* footer = find(texts, PrintFooterText());
        QVERIFY(footer);
        QCOMPARE(footer->y, H - 1100);
        QVERIFY(find(texts, QStringLiteral(" %1 ").arg(p)));
        // Three rules: one above the headings, two below.
        QVector<RecordedLine> rules;
        for (const RecordedLine& l : page.lines)
            if (l.page == p)
                rules << l;
        QCOMPARE(rules.size(), 3);
        QCOMPARE(rules.at(0).x1, 400);
        QCOMPARE(rules.at(0).x2, W - 500);
        // The two rules below the headings are 40 twips apart.
        QCOMPARE(rules.at(2).y1 - rules.at(1).y1, 40);
        // The player rows: 300 twips apart, the first 150 below the second rule, every
        // one started above the page break, the next one below it.
        QVector<RecordedText> numbers;
        for (const RecordedText& r : texts)
            if (r.x == 150 && r.text != " N° ")
                numbers << r;
        QVERIFY(!numbers.isEmpty());
        QCOMPARE(numbers.first().y, rules.at(2).y1 + 150);
        QCOMPARE(numbers.first().fontSize, 10.0);
        QVERIFY(!numbers.first().bold);
        for (int i = 1; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i).y - numbers.at(i - 1).y, 300);
        // A row's top is its y minus 150, and every row printed must start at or above H - 3000.
        for (const RecordedText& r : numbers)
            QVERIFY(r.y - 150 <= H - 3000);
        if (p == 1) {
            firstPageRows = int(numbers.size());
            // The first page's last row is the last one that fits: the next row's top, y + 150,
            // would fall below H - 3000.
            QVERIFY(numbers.last().y + 150 > H - 3000);
        }
    }
    // Checks that the 45 players really split across both pages.
    QVERIFY(firstPageRows > 1 && firstPageRows < 45);
    // Row 1 carries every cell at its tab; the players without birth date or sex print nothing there.
    const QVector<RecordedText> first = textsOf(page, 1);
    const RecordedText* name = find(first, "Nom01 p");
    QVERIFY(name);
    QCOMPARE(name->x, 900);
    const RecordedText* birth = find(first, FormatDate(QDate(1990, 5, 17)));
    QVERIFY(birth);
    QCOMPARE(birth->x, W - 3300);
    QCOMPARE(birth->y, name->y);
    int sexes = 0;
    // Across both pages, only player 1 prints at the sex tab, apart from the "Sexe" heading.
    for (const RecordedText& r : page.texts)
        if (r.x == W - 2000 && r.text != "Sexe")
            ++sexes;
    QCOMPARE(sexes, 1);
    QVERIFY(find(textsOf(page, 2), "Nom45 p"));
}

void TestPlayerList::printoutFollowsTheSortShown()
{
    addPlayer(1, "Alpha", "Club", kNull, kNull);
    addPlayer(2, "Beta", "Club", kNull, kNull);
    addPlayer(3, "Gamma", "Club", kNull, kNull);
    PlayerListWindow* w = open();
    QVERIFY(w);
    // Sorting by name reverses the grid, and the printout takes the order shown. Non-bold texts at
    // tab 900 are the names, since the heading at that tab is bold.
    w->SortPlayerList(1);   // rising: descending
    PrintCapture capture;
    QTest::mouseClick(w->findChild<QPushButton*>("imprimer"), Qt::LeftButton);
    QCOMPARE(int(capture.documents.size()), 1);
    QStringList names;
    for (const RecordedText& t : capture.documents.front().page.texts)
        if (t.x == 900 && !t.bold)
            names << t.text;
    QCOMPARE(names, (QStringList{"Gamma p", "Beta p", "Alpha p"}));
}

QTEST_MAIN(TestPlayerList)
#include "tst_playerlist.moc"
