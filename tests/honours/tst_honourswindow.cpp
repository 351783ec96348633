// The honours window: its layout for one or two tables, its grids, the names toggle,
// Esc, and the print button.
#include "honours/honourswindow.h"
#include "core/competitionstate.h"
#include "honours/honourswindows.h"

#include "core/messages.h"
#include "core/state.h"
#include "platform/grid.h"
#include "platform/page.h"
#include "platform/twips.h"
#include "tests/honours/honoursfixture.h"
#include "tests/support/laptopscreen.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace honoursfixture;

namespace {
int px(int twips) { return twipsToPixels(twips); }

struct Opened {
    std::unique_ptr<HonoursWindow> window;
    Grid* a = nullptr;
    Grid* b = nullptr;
};

// Opens the window as the navigation does, for the current competition.
Opened open()
{
    Opened o;
    o.window.reset(qobject_cast<HonoursWindow*>(loadWindow(QStringLiteral("palmares"))));
    if (!o.window)
        return o;
    o.window->setAttribute(Qt::WA_DeleteOnClose, false);
    o.window->show();
    o.a = o.window->findChild<Grid*>(QStringLiteral("Thonneur1"));
    o.b = o.window->findChild<Grid*>(QStringLiteral("Thonneur2"));
    return o;
}

QPoint cellCentre(Grid* g, int row, int col)
{
    return g->visualRect(g->model()->index(row, col)).center();
}

QStringList column(Grid* g, int c)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, c);
    return out;
}

// Competition with table A of 5 teams (round 1 played, round 2 under way) and
// table B of 2 teams whose final was recorded without figures.
int bracketCompetition()
{
    const int c = InsertCompetition(2);
    for (int t = 1; t <= 7; ++t)
        insertTeam(c, t, QStringLiteral("Nom%1").arg(t), QStringLiteral("Prénom"), QStringLiteral("Club %1").arg(t));
    AddMatch(c, Table::A, 1, 1, 1, 2, 13, 5, true);
    AddMatch(c, Table::A, 1, 2, 3, 4, 4, 13, false);
    AddMatch(c, Table::A, 1, 3, 5, 0);
    AddMatch(c, Table::A, 2, 4, 1, 5);
    AddMatch(c, Table::A, 2, 5, 4, -9, -9, -9, true);
    addStructure(c, Table::A, {5, 3, 2, 1});
    AddMatch(c, Table::B, 1, 1, 6, 7, 2, 13, false);
    addStructure(c, Table::B, {2, 1});
    return c;
}

int load(int c)
{
    return CompetitionState::instance().load(c);
}
}

class TestHonoursWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterHonoursWindows(); }
    void widths_data();
    void widths();
    void gridContents();
    void namesToggle();
    void ctrlClicks();
    void ctrlClickTakesTheClickedLine_data();
    void ctrlClickTakesTheClickedLine();
    void escAndPrint();
    void noCompetition();
    void largeCompetition();
};

void TestHonoursWindow::widths_data()
{
    QTest::addColumn<bool>("aLines");
    QTest::addColumn<bool>("bLines");
    QTest::addColumn<int>("width");
    // Grids 5710 wide at 300 and 6010; a table without lines keeps the grid's design place.
    QTest::newRow("both tables") << true << true << 300 + 6010 + 5710;
    QTest::newRow("table A only") << true << false << 300 + 3600 + 2895;
    QTest::newRow("table B only") << false << true << 120 + 6010 + 5710;
    QTest::newRow("no table") << false << false << 120 + 3600 + 2895;
}

void TestHonoursWindow::widths()
{
    QFETCH(bool, aLines);
    QFETCH(bool, bLines);
    QFETCH(int, width);
    TestDatabase db;
    const int c = InsertCompetition(2);
    InsertTeams(c, 4);
    if (aLines)
        AddMatch(c, Table::A, 1, 1, 1, 2);
    if (bLines)
        AddMatch(c, Table::B, 1, 1, 3, 0);
    load(c);

    QCOMPARE(HonoursWindowWidth(aLines, bLines), width);
    Opened o = open();
    QVERIFY(o.window);
    // The grids of the layout, or as wide as their lines need (both the same).
    const int shown = (aLines ? o.a : o.b)->width();
    if (aLines || bLines)
        QVERIFY(shown >= px(kHonoursGridWidth));
    const int grid = std::max(kHonoursGridWidth, pixelsToTwips(shown));
    if (aLines && bLines)
        QCOMPARE(o.b->width(), o.a->width());
    for (Grid* g : {o.a, o.b})
        if (g->isVisibleTo(o.window.get()))
            QCOMPARE(g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2), g->viewport()->width());
    if (aLines || bLines)
        width = HonoursWindowWidth(aLines, bLines, grid);
    QCOMPARE(o.window->widthTwips(), width);
    QCOMPARE(o.window->width(), px(width));
    QCOMPARE(o.window->height(), px(7410));
    QCOMPARE(o.a->isVisible(), aLines);
    QCOMPARE(o.b->isVisible(), bLines);
    auto* titleA = o.window->findChild<QLabel*>(QStringLiteral("TITRE1"));
    auto* titleB = o.window->findChild<QLabel*>(QStringLiteral("TITRE2"));
    QCOMPARE(titleA->isVisible(), aLines);
    QCOMPARE(titleB->isVisible(), bLines);
    if (aLines) {
        QCOMPARE(o.a->geometry(), QRect(px(300), px(800), px(grid), px(5895)));
        QCOMPARE(titleA->x(), o.a->x());
        QCOMPARE(titleA->width(), o.a->width());
    }
    if (bLines) {
        QCOMPARE(o.b->geometry(), QRect(px(300 + grid), px(800), px(grid), px(5895)));
        QCOMPARE(titleB->x(), o.b->x());
        QCOMPARE(titleB->width(), o.b->width());
    }
    // Every shown grid lies inside the window, side by side without overlapping.
    for (Grid* g : {o.a, o.b})
        if (g->isVisible())
            QVERIFY(g->geometry().right() < o.window->width());
    if (aLines && bLines)
        QVERIFY(o.a->geometry().right() < o.b->x());

    // Table A without lines: the count of lines is shown, clear of table B's grid.
    QCOMPARE(o.window->noLinesText(), aLines ? QString() : QStringLiteral("0 ") + msg(106));
    if (!aLines) {
        auto* text = o.window->findChild<QLabel*>(QStringLiteral("vide"));
        QVERIFY(text->isVisible());
        QVERIFY(text->geometry().right() < o.window->width());
        if (bLines)
            QVERIFY(!text->geometry().intersects(o.b->geometry()));
    }
}

void TestHonoursWindow::gridContents()
{
    TestDatabase db;
    SetMessageText(42, QStringLiteral("Libre"));   // the bye colour does not depend on the text
    const int c = bracketCompetition();
    load(c);
    Opened o = open();
    QVERIFY(o.window);
    QCOMPARE(o.window->windowTitle(), msg(33));
    QCOMPARE(o.window->findChild<QLabel*>(QStringLiteral("TITRE1"))->text(), msg(15));
    QCOMPARE(o.window->findChild<QLabel*>(QStringLiteral("TITRE2"))->text(), msg(16));
    QCOMPARE(o.window->findChild<QPushButton*>(QStringLiteral("imprimer"))->toolTip(), msg(34));

    for (Table table : {Table::A, Table::B}) {
        Grid* g = table == Table::A ? o.a : o.b;
        const std::vector<HonoursRow>& rows = o.window->rows(table);
        QCOMPARE(rows, FillHonoursRows(c, table, true));
        QCOMPARE(g->rows(), int(rows.size()) + 1);
        QCOMPARE(g->cols(), 3);
        for (int col = 0; col < 3; ++col)
            QCOMPARE(g->textMatrix(0, col), HonoursHeaderTexts().at(col));
        // The round column at least as the layout has it; the score column holds the
        // longest special result; the match column gives up what they take, with the
        // frame and a scroll bar: the three fill the grid's inside.
        QVERIFY(g->columnWidth(0) >= px(900));
        QVERIFY(g->colWidth(2) >= pixelsToTwips(px(800)));
        QVERIFY(g->columnWidth(2) >= g->fontMetrics().horizontalAdvance(QStringLiteral("13:") + msg(45)));
        QCOMPARE(g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2), g->viewport()->width());
        for (int r = 0; r < g->rows(); ++r)
            for (int col = 0; col < 3; ++col)
                QVERIFY2(g->fontMetrics().horizontalAdvance(g->textMatrix(r, col).trimmed()) + 6 <= g->columnWidth(col),
                         qPrintable(g->textMatrix(r, col)));
        for (int r = 1; r < g->rows(); ++r) {
            const HonoursRow& row = rows[size_t(r - 1)];
            QCOMPARE(g->rowData(r).toInt(), r - 1);
            for (int col = 0; col < 3; ++col)
                QCOMPARE(g->textMatrix(r, col), row.texts().at(col));
            if (row.kind == HonoursRowKind::Bye)
                QCOMPARE(g->cellBackColor(r, 1), QColor(0x00, 0xFF, 0xFF));
            else
                QCOMPARE(g->cellBackColor(r, 1), QColor(Qt::white));
        }
        // The build leaves no selection.
        QCOMPARE(g->row(), 0);
        QCOMPARE(g->rowSel(), 0);
        QCOMPARE(g->col(), 0);
    }
    QCOMPARE(column(o.a, 0), (QStringList{"Tour 1", "", "", "Cadrage"}));
    QCOMPARE(column(o.a, 1).at(2), QStringLiteral("  5 Nom5 P (Club 5)  Libre"));
    QCOMPARE(column(o.a, 2), (QStringList{"13:5", "", "", ""}));
    // Table B's final, in round 1, was recorded without figures: named as the final,
    // finalist and winner all the same.
    QCOMPARE(column(o.b, 0), (QStringList{msg(64), msg(56), msg(63)}));
    QCOMPARE(column(o.b, 1).at(2), QStringLiteral("  7 Nom7 P (Club 7) "));
}

void TestHonoursWindow::namesToggle()
{
    TestDatabase db;
    const int c = bracketCompetition();
    const int other = InsertCompetition(2);
    InsertTeams(other, 4);
    AddMatch(other, Table::A, 1, 1, 1, 2);
    AddMatch(other, Table::B, 1, 1, 3, 4);
    load(c);
    Opened o = open();
    QVERIFY(o.window);
    QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
    const QRect geometryA = o.a->geometry(), geometryB = o.b->geometry();
    const QStringList namesB = column(o.b, 1);
    QVERIFY(column(o.a, 1).at(0).contains(QStringLiteral("Nom1 P")));

    // Another competition becomes current meanwhile, and a result comes in: the
    // toggle rebuilds the grid of the window's own competition, with the result.
    load(other);
    exec("UPDATE scores SET score_1 = 13, score_2 = 9, score_reel = 1 WHERE concours = ? AND tableau = 1 AND tour = 2",
         {c});
    QTest::mouseClick(o.a->viewport(), Qt::RightButton, {}, cellCentre(o.a, 2, 1));
    QVERIFY(!o.window->showsNames(Table::A));
    QVERIFY(o.window->showsNames(Table::B));
    QCOMPARE(column(o.a, 1), (QStringList{"  1 (Club 1)  bat   2 (Club 2) ", "  4 (Club 4)  bat   3 (Club 3) ",
                                          "  5 (Club 5)  " + msg(42), "  1 (Club 1)  bat   5 (Club 5) "}));
    QCOMPARE(column(o.a, 2).at(3), QStringLiteral("13:9"));
    QCOMPARE(o.window->rows(Table::A), FillHonoursRows(c, Table::A, false));
    // One layout: nothing moves, nothing overlaps, the other grid stays as it was.
    QCOMPARE(o.a->geometry(), geometryA);
    QCOMPARE(o.b->geometry(), geometryB);
    QCOMPARE(column(o.b, 1), namesB);

    QTest::mouseClick(o.a->viewport(), Qt::RightButton, {}, cellCentre(o.a, 1, 1));
    QVERIFY(o.window->showsNames(Table::A));
    QVERIFY(column(o.a, 1).at(0).contains(QStringLiteral("Nom1 P")));
    QCOMPARE(o.a->geometry(), geometryA);

    QTest::mouseClick(o.b->viewport(), Qt::RightButton, {}, cellCentre(o.b, 1, 1));
    QVERIFY(!o.window->showsNames(Table::B));
    QCOMPARE(column(o.b, 1).at(0), QStringLiteral("  7 (Club 7)  bat   6 (Club 6) "));
    QCOMPARE(o.b->geometry(), geometryB);
}

void TestHonoursWindow::ctrlClicks()
{
    TestDatabase db;
    load(bracketCompetition());
    Opened o = open();
    QVERIFY(o.window);
    QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));

    // Ctrl alone on a grid with a selection is kept for the team sheet: no toggle.
    QTest::mouseClick(o.a->viewport(), Qt::LeftButton, {}, cellCentre(o.a, 2, 1));
    QCOMPARE(o.a->rowSel(), 2);
    QTest::mouseClick(o.a->viewport(), Qt::RightButton, Qt::ControlModifier, cellCentre(o.a, 2, 1));
    QVERIFY(o.window->showsNames(Table::A));
    // Ctrl and Shift: the names are toggled.
    QTest::mouseClick(o.a->viewport(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier,
                      cellCentre(o.a, 2, 1));
    QVERIFY(!o.window->showsNames(Table::A));
    // Ctrl without a selection (the rebuild cleared it): toggled as well.
    QCOMPARE(o.a->rowSel(), 0);
    QTest::mouseClick(o.a->viewport(), Qt::RightButton, Qt::ControlModifier, cellCentre(o.a, 2, 1));
    QVERIFY(o.window->showsNames(Table::A));
    // A left click never toggles; with Ctrl it opens the chooser for the line clicked.
    QTest::mouseClick(o.a->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(o.a, 3, 1));
    QVERIFY(o.window->showsNames(Table::A));
    QCOMPARE(o.a->rowSel(), 3);
}

// The chooser always names the teams of the line under the mouse, never those of
// the line that was selected before the click, whatever the button.
void TestHonoursWindow::ctrlClickTakesTheClickedLine_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
}

void TestHonoursWindow::ctrlClickTakesTheClickedLine()
{
    QFETCH(int, button);
    TestDatabase db;
    load(bracketCompetition());
    Opened o = open();
    QVERIFY(o.window);
    QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
    // Rows 1 and 2: "1 bat 2" and "4 bat 3"; row 1 selected first.
    QTest::mouseClick(o.a->viewport(), Qt::LeftButton, {}, cellCentre(o.a, 1, 1));
    QCOMPARE(o.a->rowSel(), 1);
    QVERIFY(o.a->textMatrix(2, 1).contains(QStringLiteral("Nom4")));
    QTest::mouseClick(o.a->viewport(), Qt::MouseButton(button), Qt::ControlModifier, cellCentre(o.a, 2, 1));
    QWidget* chooser = findWindow(QStringLiteral("Resusoc"));
    QVERIFY(chooser);
    const QString first = chooser->findChild<QRadioButton*>(QStringLiteral("Option1"))->text();
    const QString second = chooser->findChild<QRadioButton*>(QStringLiteral("Option2"))->text();
    QVERIFY2(first.contains(QStringLiteral("Nom4")), qPrintable(first));
    QVERIFY2(second.contains(QStringLiteral("Nom3")), qPrintable(second));
    QCOMPARE(o.a->row(), 2);
    QVERIFY(o.window->showsNames(Table::A));
    closeWindow(QStringLiteral("Resusoc"));
}

void TestHonoursWindow::escAndPrint()
{
    TestDatabase db;
    const int c = bracketCompetition();
    exec("UPDATE concours SET lieu = 'Boulodrome du port' WHERE concours = ?", {c});
    const int other = InsertCompetition(1);
    load(c);
    Opened o = open();
    QVERIFY(o.window);
    QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
    auto* imprimer = o.window->findChild<QPushButton*>(QStringLiteral("imprimer"));
    auto* detail = o.window->findChild<QRadioButton*>(QStringLiteral("detail"));
    auto* option1 = o.window->findChild<QRadioButton*>(QStringLiteral("Option1"));
    QVERIFY(option1->isChecked());
    QVERIFY(detail->isVisible());
    QVERIFY(detail->isEnabled());
    QVERIFY(!o.window->findChild<QCheckBox*>(QStringLiteral("detail_gagnant"))->isVisible());
    QVERIFY(!o.window->findChild<QCheckBox*>(QStringLiteral("detail_perdant"))->isVisible());

    // A selection drawn with the mouse stays through every change of the print
    // options, then Esc: no selection left.
    QTest::mouseClick(o.a->viewport(), Qt::LeftButton, {}, cellCentre(o.a, 1, 1));
    QTest::mouseClick(o.a->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(o.a, 3, 1));
    QCOMPARE(o.a->row(), 1);
    QCOMPARE(o.a->rowSel(), 3);
    for (const char* option : {"detail", "detail_gagnant", "detail_perdant", "typedit", "typedit", "Option1"}) {
        QTest::mouseClick(o.window->findChild<QWidget*>(QLatin1String(option)), Qt::LeftButton);
        QVERIFY2(o.a->row() == 1 && o.a->rowSel() == 3, option);
        // and shows in the highlight colour.
        const QRect cell = o.a->visualRect(o.a->model()->index(2, 1));
        const QColor shown = o.a->viewport()->grab().toImage().pixelColor(cell.left() + 1, cell.center().y());
        QVERIFY2(shown == o.a->palette().color(QPalette::Active, QPalette::Highlight), option);
    }
    QVERIFY(option1->isChecked());
    QTest::keyClick(o.a, Qt::Key_Escape);
    QCOMPARE(o.a->rowSel(), 0);
    QCOMPARE(o.a->row(), 0);
    QCOMPARE(o.a->col(), 0);

    {
        // Nothing selected: the operator is told, nothing is printed.
        PrintCapture capture;
        BoxScript boxes;
        boxes.answer(Answer::Ok);
        QTest::mouseClick(imprimer, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{QString::fromUtf8("Vous devez sélectionner la zone à imprimer")});
        QCOMPARE(boxes.requests.first().icon, Icon::Exclamation);
        QCOMPARE(capture.dialogsShown, 0);
        QVERIFY(capture.documents.empty());
    }
    {
        // A selection drawn upwards in A, another in B: table A is printed, lower row
        // first, with the window's own competition in the header, in landscape.
        load(other);
        o.window->findChild<QCheckBox*>(QStringLiteral("typedit"))->setChecked(true);
        QTest::mouseClick(o.a->viewport(), Qt::LeftButton, {}, cellCentre(o.a, 4, 1));
        QTest::mouseClick(o.a->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(o.a, 2, 1));
        QTest::mouseClick(o.b->viewport(), Qt::LeftButton, {}, cellCentre(o.b, 1, 1));
        PrintCapture capture;
        BoxScript boxes;
        QTest::mouseClick(imprimer, Qt::LeftButton);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(capture.documents.size(), size_t(1));
        const RecordingPage& page = capture.documents[0].page;
        QStringList texts;
        for (const RecordedText& t : page.texts)
            texts << t.text;
        QVERIFY(texts.contains(msg(46).toUpper()));
        QVERIFY(texts.first().contains(QStringLiteral("Boulodrome du port")));
        const int from = int(texts.indexOf(o.a->textMatrix(2, 1)));
        QVERIFY(from > 0);
        QCOMPARE(texts.mid(from, 3), (QStringList{o.a->textMatrix(2, 1), o.a->textMatrix(3, 1), QStringLiteral("Cadrage")}));
        QCOMPARE(texts.at(from + 3), o.a->textMatrix(4, 1));
        QVERIFY(!texts.contains(o.a->textMatrix(1, 1)));
        QVERIFY(!texts.contains(o.b->textMatrix(1, 1)));
        QCOMPARE(page.orientationOfPage.first(), Page::Orientation::Landscape);
        // The printed grid's selection is cleared, the other kept.
        QCOMPARE(o.a->rowSel(), 0);
        QCOMPARE(o.a->row(), 0);
        QCOMPARE(o.b->rowSel(), 1);
    }
    {
        // Cancel in the printer dialog prints nothing.
        PrintCapture capture;
        capture.dialogCancelled = true;
        QTest::mouseClick(imprimer, Qt::LeftButton);   // table B is still selected
        QCOMPARE(capture.dialogsShown, 1);
        for (const PrintCapture::Document& d : capture.documents)
            QVERIFY(d.page.texts.isEmpty());
    }
}

void TestHonoursWindow::noCompetition()
{
    TestDatabase db;
    CompetitionState::instance().clear();
    QVERIFY(loadWindow(QStringLiteral("palmares")) == nullptr);
    const int c = InsertCompetition();
    load(c);
    exec("DELETE FROM concours WHERE concours = ?", {c});   // deleted meanwhile
    QVERIFY(CreateHonoursWindow() == nullptr);
    QVERIFY(findWindow(QStringLiteral("palmares")) == nullptr);
}

void TestHonoursWindow::largeCompetition()
{
    // 4,096 teams in table A, its 2,048 round-1 losers in table B, every match played.
    TestDatabase db;
    const int c = InsertCompetition(2);
    InsertTeams(c, 4096);
    Transaction t;
    for (Table table : {Table::A, Table::B}) {
        std::vector<int> alive;
        for (int team = 1; team <= (table == Table::A ? 4096 : 2048); ++team)
            alive.push_back(table == Table::A ? team : 2 * team);
        int round = 1, match = 0;
        while (alive.size() > 1) {
            addRound(c, table, round, int(alive.size()));
            std::vector<int> next;
            for (size_t i = 0; i + 1 < alive.size(); i += 2) {
                AddMatch(c, table, round, ++match, alive[i], alive[i + 1], 13, int(i % 13), true);
                next.push_back(alive[i]);
            }
            alive = next;
            ++round;
        }
        addRound(c, table, round, 1);
    }
    t.commit();
    load(c);

    Opened o = open();
    QVERIFY(o.window);
    QCOMPARE(o.a->rows(), 1 + 4095 + 2);
    QCOMPARE(o.b->rows(), 1 + 2047 + 2);
    QCOMPARE(o.a->textMatrix(o.a->rows() - 1, 0), msg(63));
    QCOMPARE(o.a->textMatrix(o.a->rows() - 1, 1), QStringLiteral("  1 Nom1 P (Club 1) "));
    QCOMPARE(o.b->textMatrix(o.b->rows() - 1, 1), QStringLiteral("  2 Nom2 P (Club 2) "));
    QCOMPARE(o.a->textMatrix(o.a->rows() - 3, 0), msg(64));
    QCOMPARE(o.a->textMatrix(o.a->rows() - 3, 1).left(4), QStringLiteral("  1 "));
    QCOMPARE(o.a->textMatrix(o.a->rows() - 3, 1).mid(o.a->textMatrix(o.a->rows() - 3, 1).indexOf(" bat ") + 5, 4),
             QStringLiteral("2049"));
}

LAPTOP_SCREEN_TEST_MAIN(TestHonoursWindow)
#include "tst_honourswindow.moc"
