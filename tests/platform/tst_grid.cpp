#include "platform/grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(Grid::SortOrder)

namespace {

// A grid with a header row and the given texts in column 1, rowData = original index.
void fillColumn(Grid& g, const QStringList& values)
{
    g.setFormatString(QStringLiteral("N|Valeur|Autre"));
    std::vector<QStringList> rows;
    std::vector<QVariant> data;
    for (int i = 0; i < values.size(); ++i) {
        rows.push_back({QString::number(i), values[i], QStringLiteral("x%1").arg(i)});
        data.push_back(i);
    }
    g.setAllRows(rows, data);
}

void sendMouse(QWidget* viewport, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), viewport->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QApplication::sendEvent(viewport, &e);
}

QPoint centreOf(const Grid& g, int r, int c) { return g.visualRect(g.model()->index(r, c)).center(); }

// In the table of row changes, kLastInView stands for the last row the view shows and
// kLastInView - 1 for the first row below it.
constexpr int kLastInView = -1;
} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void formatStringSetsHeadersAlignmentAndWidths()
    {
        Grid g;
        g.setFormatString(QStringLiteral("<Nom|^Club|>Points|Long en-tête de colonne;|Un|Deux|Trois"));
        QCOMPARE(g.cols(), 4);
        QCOMPARE(g.rows(), 4);   // the header row and the three row headers
        QCOMPARE(g.textMatrix(0, 0), QStringLiteral("Nom"));
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("Club"));
        QCOMPARE(g.textMatrix(0, 2), QStringLiteral("Points"));
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("Un"));
        QCOMPARE(g.textMatrix(3, 0), QStringLiteral("Trois"));
        QCOMPARE(g.formatString(), QStringLiteral("<Nom|^Club|>Points|Long en-tête de colonne;|Un|Deux|Trois"));

        g.setTextMatrix(1, 1, QStringLiteral("12"));
        g.setTextMatrix(1, 3, QStringLiteral("12"));
        g.setTextMatrix(2, 3, QStringLiteral("texte"));
        auto align = [&](int r, int c) {
            return Qt::Alignment(g.model()->index(r, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(align(1, 0), Qt::AlignLeft);
        QCOMPARE(align(1, 1), Qt::AlignHCenter);   // centred even for a number
        QCOMPARE(align(1, 2), Qt::AlignRight);
        QCOMPARE(align(1, 3), Qt::AlignRight);     // no prefix: numbers right,
        QCOMPARE(align(2, 3), Qt::AlignLeft);      // texts left
        QVERIFY(g.colWidth(3) > g.colWidth(1));

        // Fixed cells look like headers; the others are white.
        QCOMPARE(g.cellBackColor(0, 2), g.cellBackColor(2, 0));
        QVERIFY(g.cellBackColor(0, 2) != QColor(Qt::white));
        QCOMPARE(g.cellBackColor(2, 2), QColor(Qt::white));
    }

    void textMatrixArrayAndCurrentCell()
    {
        Grid g;
        g.setCols(3);
        g.setRows(4);
        g.setTextArray(2 * 3 + 1, QStringLiteral("b"));
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("b"));
        g.setTextMatrix(3, 2, QStringLiteral("c"));
        QCOMPARE(g.textArray(3 * 3 + 2), QStringLiteral("c"));
        g.setRow(2);
        g.setCol(1);
        QCOMPARE(g.text(), QStringLiteral("b"));
        g.setText(QStringLiteral("B"));
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("B"));
        // Out of range: nothing written, nothing read, no crash.
        g.setTextMatrix(4, 0, QStringLiteral("x"));
        g.setTextMatrix(0, 3, QStringLiteral("x"));
        QCOMPARE(g.textMatrix(4, 0), QString());
        QCOMPARE(g.textArray(99), QString());
        QCOMPARE(g.rowData(-1), QVariant());
        // Setting Row or Col makes the selection the current cell alone.
        g.setRowSel(3);
        g.setColSel(2);
        g.setRow(1);
        QCOMPARE(g.rowSel(), 1);
        QCOMPARE(g.colSel(), 1);
        // Column widths in twips (15 per pixel).
        g.setColWidth(2, 1500);
        QCOMPARE(g.colWidth(2), 1500);
        g.setColWidth(2, 0);
        QCOMPARE(g.colWidth(2), 0);
    }

    // A column is as wide as its widest text measured whole, whichever rows hold it:
    // many narrow characters against a few wide ones, kerning pairs, accents, a bold
    // row, blanks at the end. Thousands of look-alike lines take at most a quarter of a
    // character more, never less.
    void columnTakesItsWidestText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("boldRow");   // a body row shown bold, -1 for none
        QTest::newRow("narrow letters against wide ones")
            << QStringList{"iiiiiiiiiiiiiiiiiiiiiiii", "WWWWWWWWWW", "llllllllllllllllllll", "MMMMMMMM"} << -1;
        // Kerned, the longest estimate is not the widest text.
        QTest::newRow("kerning pairs") << QStringList{"AVAVAVAVAVAVAVAV", "To To To To To", "HHHHHHHHHHHHHH"} << -1;
        QTest::newRow("accents and a cedilla")
            << QStringList{QString::fromUtf8("Éçàüöß ÉÈÊË"), "EEEEEEEEEEE", QString::fromUtf8("œŒæÆ ŸÿÂâ")} << -1;
        QTest::newRow("a bold row") << QStringList{"Dupont Jean", "Dupont Jean", "Dupont Jeam"} << 2;
        QTest::newRow("blanks at the end") << QStringList{"court" + QString(60, ' '), "un peu plus long"} << -1;
        QTest::newRow("only blanks") << QStringList{"   ", ""} << -1;
        QStringList many;
        for (int i = 0; i < 3000; ++i)
            many << QStringLiteral("%1 - %2 %3").arg(i).arg(QString(1 + i % 13, QChar('a' + i % 26)),
                                                          QString(1 + i % 7, QChar('A' + i % 26)));
        QTest::newRow("thousands of lines") << many << 1234;
        QStringList pattern;
        for (int i = 0; i < 3000; ++i)
            pattern << QStringLiteral("%1 Nom%1 P (Club %2)  bat %3 Nom%3 P (Club %4)")
                           .arg(1000 + i).arg(100 + i % 900).arg(1000 + (i * 7) % 3000).arg(100 + (i * 3) % 900);
        pattern[2345] = QStringLiteral("2345 Nom2345 W (Club 999)  bat 1234 Nom1234 P (Club 999)");
        QTest::newRow("thousands of lines of one pattern") << pattern << -1;
    }
    void columnTakesItsWidestText()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, boldRow);
        Grid g;
        fillColumn(g, texts);
        if (boldRow >= 0)
            g.setCellBold(1 + boldRow, 1, true);
        int widest = 0;
        for (int r = 0; r < g.rows(); ++r)
            widest = std::max(widest, g.cellTextWidth(g.textMatrix(r, 1), g.cellBold(r, 1)));
        QVERIFY(widest > 0);   // the header's text at least
        if (texts.size() < 60) {
            QCOMPARE(g.columnTextWidth(1), widest);
        } else {
            QVERIFY2(g.columnTextWidth(1) >= widest, qPrintable(QString::number(widest)));
            QVERIFY(g.columnTextWidth(1) <= widest + QFontMetrics(g.font()).horizontalAdvance(QLatin1Char('W')) / 4 + 1);
        }
    }

    void setRowsKeepsTextsOfRemainingRows()
    {
        Grid g;
        fillColumn(g, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        g.setCellBackColor(2, 1, Qt::red);
        g.setRow(4);
        g.setRows(3);
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.row(), 2);   // the current row follows the last one left
        g.setRows(6);
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("Valeur"));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("a"));
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("b"));
        QCOMPARE(g.rowData(2).toInt(), 1);
        QCOMPARE(g.cellBackColor(2, 1), QColor(Qt::red));
        QCOMPARE(g.textMatrix(3, 1), QString());   // new rows are empty
        QCOMPARE(g.rowData(3), QVariant());
        QCOMPARE(g.cellBackColor(3, 1), QColor(Qt::white));
        g.clearRows();
        QCOMPARE(g.rows(), 1);
        QCOMPARE(g.textMatrix(0, 2), QStringLiteral("Autre"));
    }

    void sorts_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<Grid::SortOrder>("order");
        QTest::addColumn<QList<int>>("expected");   // original indexes, top to bottom
        using O = Grid::SortOrder;
        const QStringList numbers{"10", "9", "100", "2", "-3"};
        QTest::newRow("generic numbers") << numbers << O::GenericAscending << QList<int>{4, 3, 1, 0, 2};
        QTest::newRow("generic numbers desc") << numbers << O::GenericDescending << QList<int>{2, 0, 1, 3, 4};
        QTest::newRow("string of numbers") << numbers << O::StringAscending << QList<int>{4, 0, 2, 3, 1};
        QTest::newRow("generic texts by code") << QStringList{"b", "A", "a", "B"} << O::GenericAscending
                                               << QList<int>{1, 3, 2, 0};
        QTest::newRow("numeric reads leading numbers")
            << QStringList{"10", "abc", "2,5", "9 pts", " 1.5"} << O::NumericAscending << QList<int>{1, 4, 2, 3, 0};
        QTest::newRow("numeric desc") << QStringList{"10", "abc", "2,5", "9 pts"} << O::NumericDescending
                                      << QList<int>{0, 3, 2, 1};
        QTest::newRow("no case, accents ignored")
            << QStringList{"émile", "Eric", "EMMA", "alain", "Élodie"} << O::StringNoCaseAscending
            << QList<int>{3, 4, 0, 2, 1};
        QTest::newRow("no case desc, stable") << QStringList{"b", "a", "B", "É", "e"} << O::StringNoCaseDescending
                                              << QList<int>{3, 4, 0, 2, 1};
        QTest::newRow("no case, equal keys keep order") << QStringList{"Bob", "bob", "BÖB", "al"}
                                                        << O::StringNoCaseAscending << QList<int>{3, 0, 1, 2};
        QTest::newRow("case matters") << QStringList{"b", "a", "B", "A"} << O::StringAscending
                                      << QList<int>{3, 2, 1, 0};
        QTest::newRow("string desc") << QStringList{"b", "a", "B", "A"} << O::StringDescending
                                     << QList<int>{0, 1, 2, 3};
    }

    void sorts()
    {
        QFETCH(QStringList, values);
        QFETCH(Grid::SortOrder, order);
        QFETCH(QList<int>, expected);
        Grid g;
        fillColumn(g, values);
        g.sort(1, order);
        QCOMPARE(g.rows(), values.size() + 1);
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("Valeur"));   // the header row stays
        QList<int> got;
        for (int r = 1; r < g.rows(); ++r) {
            const int original = g.rowData(r).toInt();
            got << original;
            // The whole row moved, with its data.
            QCOMPARE(g.textMatrix(r, 1), values[original]);
            QCOMPARE(g.textMatrix(r, 2), QStringLiteral("x%1").arg(original));
        }
        QCOMPARE(got, expected);
    }

    void coloursAndBoldMoveWithTheirRows()
    {
        Grid g;
        fillColumn(g, {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
        g.setCellBackColor(1, 2, Qt::green);   // row "c"
        g.setCellForeColor(2, 1, Qt::red);     // row "a"
        g.setCellBold(2, 1, true);
        g.setRow(3);
        g.setCol(1);
        g.setCellBackColor(Qt::yellow);        // current cell: row "b"
        g.sort(1, Grid::SortOrder::StringAscending);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("a"));
        QCOMPARE(g.cellForeColor(1, 1), QColor(Qt::red));
        QVERIFY(g.cellBold(1, 1));
        QCOMPARE(g.cellBackColor(2, 1), QColor(Qt::yellow));
        QCOMPARE(g.cellBackColor(3, 2), QColor(Qt::green));
        QCOMPARE(g.cellBackColor(1, 2), QColor(Qt::white));
        QVERIFY(!g.cellBold(3, 1));
        QCOMPARE(g.cellForeColor(3, 1), QColor(Qt::black));
    }

    void bulkFillOfTenThousandRows()
    {
        Grid g;
        g.setFormatString(QStringLiteral("A|B|C|D|E|F"));
        g.setCellBackColor(0, 0, Qt::blue);    // fixed rows keep their look
        g.setRows(3);
        g.setCellBackColor(2, 2, Qt::red);     // replaced rows lose theirs
        std::vector<QStringList> rows;
        std::vector<QVariant> data;
        for (int i = 0; i < 10000; ++i) {
            QStringList r;
            for (int c = 0; c < 6; ++c)
                r << QStringLiteral("%1-%2").arg(i).arg(c);
            rows.push_back(r);
            data.push_back(i * 7);
        }
        rows[5].removeLast();                  // a short row is padded
        g.setColWidth(4, 2400);
        QSignalSpy changes(g.model(), &QAbstractItemModel::dataChanged);
        g.setAllRows(rows, data);
        QCOMPARE(changes.count(), 0);          // one change for the whole body, not one per cell
        QCOMPARE(g.rows(), 10001);
        QCOMPARE(g.model()->rowCount(), 10001);
        QCOMPARE(g.cols(), 6);
        QCOMPARE(g.textMatrix(0, 3), QStringLiteral("D"));
        QCOMPARE(g.cellBackColor(0, 0), QColor(Qt::blue));
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("0-0"));
        QCOMPARE(g.textMatrix(5001, 3), QStringLiteral("5000-3"));
        QCOMPARE(g.textMatrix(10000, 5), QStringLiteral("9999-5"));
        QCOMPARE(g.textMatrix(6, 5), QString());
        QCOMPARE(g.rowData(10000).toInt(), 9999 * 7);
        QCOMPARE(g.cellBackColor(2, 2), QColor(Qt::white));
        QCOMPARE(g.colWidth(4), 2400);         // the columns keep their widths
        g.sort(0, Grid::SortOrder::NumericDescending);
        QCOMPARE(g.colWidth(4), 2400);
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("9999-0"));
        QCOMPARE(g.rowData(1).toInt(), 9999 * 7);
        QCOMPARE(g.textMatrix(10000, 1), QStringLiteral("0-1"));
    }

    void mouseSelectionDrawnUpwardsAndClicks()
    {
        Grid g;
        fillColumn(g, QStringList{"a", "b", "c", "d", "e", "f", "g", "h"});
        g.resize(400, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QWidget* vp = g.viewport();
        QSignalSpy clicks(&g, &Grid::cellClicked);
        QSignalSpy presses(&g, &Grid::mousePressed);

        // Pressed on row 6, dragged up to row 2.
        sendMouse(vp, QEvent::MouseButtonPress, centreOf(g, 6, 1), Qt::LeftButton, Qt::LeftButton);
        sendMouse(vp, QEvent::MouseMove, centreOf(g, 4, 1), Qt::NoButton, Qt::LeftButton);
        sendMouse(vp, QEvent::MouseMove, centreOf(g, 2, 2), Qt::NoButton, Qt::LeftButton);
        sendMouse(vp, QEvent::MouseButtonRelease, centreOf(g, 2, 2), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(g.row(), 6);
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.rowSel(), 2);
        QCOMPARE(g.colSel(), 2);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 6);
        QCOMPARE(presses.count(), 1);

        // Shift-click extends from the current cell.
        sendMouse(vp, QEvent::MouseButtonPress, centreOf(g, 8, 1), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        sendMouse(vp, QEvent::MouseButtonRelease, centreOf(g, 8, 1), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        QCOMPARE(g.row(), 6);
        QCOMPARE(g.rowSel(), 8);

        // A click on the header row does not move the current cell.
        sendMouse(vp, QEvent::MouseButtonPress, centreOf(g, 0, 1), Qt::LeftButton, Qt::LeftButton);
        sendMouse(vp, QEvent::MouseButtonRelease, centreOf(g, 0, 1), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(g.row(), 6);
        QCOMPARE(clicks.last().at(0).toInt(), 0);

        // Right clicks tell the column under the mouse, and leave the selection.
        QSignalSpy right(&g, &Grid::cellRightClicked);
        QSignalSpy header(&g, &Grid::headerRightClicked);
        sendMouse(vp, QEvent::MouseButtonPress, centreOf(g, 3, 2), Qt::RightButton, Qt::RightButton);
        sendMouse(vp, QEvent::MouseButtonPress, centreOf(g, 0, 1), Qt::RightButton, Qt::RightButton);
        QCOMPARE(right.count(), 2);
        QCOMPARE(right.at(0).at(0).toInt(), 3);
        QCOMPARE(right.at(0).at(1).toInt(), 2);
        QCOMPARE(header.count(), 1);
        QCOMPARE(header.at(0).at(0).toInt(), 1);
        QCOMPARE(g.row(), 6);

        QSignalSpy doubles(&g, &Grid::cellDoubleClicked);
        QTest::mouseDClick(vp, Qt::LeftButton, {}, centreOf(g, 5, 2));
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(doubles.at(0).at(0).toInt(), 5);
        QCOMPARE(doubles.at(0).at(1).toInt(), 2);
    }

    void keysMoveAndExtendWithinTheBody()
    {
        Grid g;
        fillColumn(g, QStringList{"a", "b", "c", "d"});
        g.setSelectionKind(Grid::Selection::ByRow);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setFocus();
        g.setRow(2);
        g.setCol(1);
        QCOMPARE(g.colSel(), 2);   // by rows: the selection spans the row
        QSignalSpy keys(&g, &Grid::keyPressed);
        QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(g.row(), 2);
        QCOMPARE(g.rowSel(), 4);
        QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);   // stops at the last row
        QCOMPARE(g.rowSel(), 4);
        QTest::keyClick(&g, Qt::Key_Up);
        QTest::keyClick(&g, Qt::Key_Up);
        QTest::keyClick(&g, Qt::Key_Up);                        // never into the header row
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.rowSel(), 1);
        QCOMPARE(g.col(), 1);
        QTest::keyClick(&g, Qt::Key_Escape);
        QList<int> seen;   // every key reaches the window, before the grid moves
        for (const QList<QVariant>& k : keys)
            if (k.at(0).toInt() != Qt::Key_Shift)
                seen << k.at(0).toInt();
        QCOMPARE(seen, (QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up,
                                   Qt::Key_Escape}));
    }

    void headerRowsStayInViewWhileTheBodyScrolls()
    {
        Grid g;
        g.setFormatString(QStringLiteral("N|Nom"));
        std::vector<QStringList> rows;
        for (int i = 1; i <= 200; ++i)
            rows.push_back({QString::number(i), QStringLiteral("Équipe %1").arg(i)});
        g.setAllRows(rows);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.topRow(), 1);
        g.setTopRow(50);
        QCOMPARE(g.topRow(), 50);

        QWidget* vp = g.viewport();
        const int h = g.QTableView::rowHeight(0);
        const QPoint headerPos(20, h / 2), firstBodyPos(20, h + h / 2);
        QSignalSpy clicks(&g, &Grid::cellClicked);
        QSignalSpy header(&g, &Grid::headerRightClicked);
        sendMouse(vp, QEvent::MouseButtonPress, firstBodyPos, Qt::LeftButton, Qt::LeftButton);
        sendMouse(vp, QEvent::MouseButtonRelease, firstBodyPos, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(g.row(), 50);   // the first line under the header is the top row
        QCOMPARE(g.text(), QStringLiteral("Équipe 50"));
        sendMouse(vp, QEvent::MouseButtonPress, headerPos, Qt::RightButton, Qt::RightButton);
        QCOMPARE(header.count(), 1);   // the header is still there, above row 50
        sendMouse(vp, QEvent::MouseButtonPress, headerPos, Qt::LeftButton, Qt::LeftButton);
        sendMouse(vp, QEvent::MouseButtonRelease, headerPos, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(clicks.last().at(0).toInt(), 0);
        QCOMPARE(g.row(), 50);

        // Moving up past the top row scrolls it into view below the header.
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(g.row(), 49);
        QCOMPARE(g.topRow(), 49);
        QTest::keyClick(&g, Qt::Key_End);
        QCOMPARE(g.row(), 200);
        QVERIFY(g.topRow() > 150);
    }

    void rowChangesShowAsAFreshFill_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("at");
        QTest::newRow("insert below the view") << 1 << true << 150;
        QTest::newRow("insert in the view") << 1 << true << 3;
        QTest::newRow("insert above the view") << 100 << true << 20;
        QTest::newRow("insert at the end, scrolled to it") << 195 << true << 201;
        QTest::newRow("remove below the view") << 1 << false << 150;
        QTest::newRow("remove in the view") << 1 << false << 5;
        QTest::newRow("remove above the view") << 100 << false << 20;
        QTest::newRow("remove the last, scrolled to it") << 195 << false << 200;
        QTest::newRow("insert at the end, not scrolled to it") << 1 << true << 201;
        QTest::newRow("remove the last, not scrolled to it") << 100 << false << 200;
        // The edges of the view: the last row shown (even in part), the first below it,
        // the top row and the one above it.
        for (int top : {1, 50}) {
            for (bool insert : {true, false}) {
                const char* verb = insert ? "insert" : "remove";
                QTest::addRow("%s at the last row in view, top %d", verb, top) << top << insert << kLastInView;
                QTest::addRow("%s just below the view, top %d", verb, top) << top << insert << kLastInView - 1;
            }
        }
        QTest::newRow("insert at the top row") << 100 << true << 100;
        QTest::newRow("insert just above the top row") << 100 << true << 99;
        QTest::newRow("remove the top row") << 100 << false << 100;
        QTest::newRow("remove just above the top row") << 100 << false << 99;
    }

    // What the screen shows after a row is inserted or removed, in view or out of it,
    // is what a grid filled with the resulting rows shows at the same place.
    void rowChangesShowAsAFreshFill()
    {
        QFETCH(int, top);
        QFETCH(bool, insert);
        QFETCH(int, at);
        std::vector<QStringList> rows;
        for (int i = 1; i <= 200; ++i)
            rows.push_back({QString::number(i), QStringLiteral("Équipe %1").arg(i)});
        auto settle = [] {
            for (int k = 0; k < 4; ++k) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
        };
        auto shown = [&](Grid& g) {
            g.setFormatString(QStringLiteral("N|Nom"));
            g.setAllRows(rows);
            for (int r = 1; r < g.rows(); r += 7)
                g.setCellBackColor(r, 1, Qt::green);
            g.resize(300, 200);
            g.show();
            return QTest::qWaitForWindowExposed(&g);
        };
        Grid changed;
        QVERIFY(shown(changed));
        changed.setTopRow(top);
        settle();
        if (at <= kLastInView) {
            const int last = changed.rowAt(changed.viewport()->height() - 1);
            QVERIFY(last > top && last < 150);
            at = last + (kLastInView - at);
        }
        if (insert) {
            changed.insertRow(at, {QStringLiteral("new"), QStringLiteral("Nouvelle")});
            changed.setCellBackColor(at, 1, Qt::red);
            rows.insert(rows.begin() + (at - 1), QStringList{QStringLiteral("new"), QStringLiteral("Nouvelle")});
        } else {
            changed.removeRow(at);
            rows.erase(rows.begin() + (at - 1));
        }
        settle();
        // The screen's copy of the window, as painted (before another window takes
        // the focus, which would paint it again).
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage a = screen->grabWindow(changed.winId()).toImage();
        Grid fresh;
        QVERIFY(shown(fresh));
        if (insert)
            fresh.setCellBackColor(at, 1, Qt::red);
        // The colours of a fill follow the row numbers: those of the changed grid moved
        // with their rows, so the fresh grid takes them from the changed one.
        for (int r = 1; r < fresh.rows(); ++r)
            fresh.setCellBackColor(r, 1, changed.cellBackColor(r, 1));
        fresh.setTopRow(changed.topRow());
        settle();
        QCOMPARE(fresh.topRow(), changed.topRow());
        QCOMPARE(fresh.verticalScrollBar()->maximum(), changed.verticalScrollBar()->maximum());
        changed.hide();
        const QImage b = screen->grabWindow(fresh.winId()).toImage();
        QVERIFY(!a.isNull());
        QCOMPARE(a.size(), b.size());
        QVERIFY(a == b);
    }

    void scrollBarsFollowTheRowCountAsAFreshFill_data()
    {
        QTest::addColumn<int>("spare");   // the width inside the frame less the columns' width, in pixels
        QTest::newRow("columns well inside") << 100;
        QTest::newRow("columns wider than the space beside the vertical bar") << 2;
        QTest::newRow("columns wider than the grid") << -50;
    }

    // Rows added at the end one at a time, then taken off again: after each change, in
    // view or below it, the scroll bars stand as Qt's table view sets them for a grid
    // filled with the same rows, and the screen shows the same.
    void scrollBarsFollowTheRowCountAsAFreshFill()
    {
        QFETCH(int, spare);
        auto settle = [] {
            for (int k = 0; k < 4; ++k) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
        };
        auto line = [](int i) { return QStringList{QString::number(i), QStringLiteral("Équipe %1").arg(i)}; };
        auto shown = [&](Grid& g, int count) {
            std::vector<QStringList> rows;
            for (int i = 1; i <= count; ++i)
                rows.push_back(line(i));
            g.setFormatString(QStringLiteral("N|Nom"));
            g.setAllRows(rows);
            g.resize(300, 200);
            g.setColumnWidth(1, g.width() - 2 * g.frameWidth() - spare - g.columnWidth(0));
            g.show();
            return QTest::qWaitForWindowExposed(&g);
        };
        QScreen* screen = QGuiApplication::primaryScreen();
        Grid changed;
        QVERIFY(shown(changed, 2));
        settle();
        std::vector<int> counts;
        for (int n = 3; n <= 20; ++n)
            counts.push_back(n);
        for (int n = 19; n >= 2; --n)
            counts.push_back(n);
        bool barShown = false, barGone = false;
        for (int count : counts) {
            if (count > changed.rows() - 1)
                changed.insertRow(changed.rows(), line(count));
            else
                changed.removeRow(changed.rows() - 1);
            settle();
            const QImage a = screen->grabWindow(changed.winId()).toImage();
            Grid fresh;
            fresh.setAttribute(Qt::WA_ShowWithoutActivating);   // the changed grid keeps what it painted
            QVERIFY(shown(fresh, count));
            settle();
            const QScrollBar* bar = changed.verticalScrollBar();
            const QScrollBar* freshBar = fresh.verticalScrollBar();
            QCOMPARE(changed.rows(), count + 1);
            QCOMPARE(bar->isVisible(), freshBar->isVisible());
            QCOMPARE(bar->maximum(), freshBar->maximum());
            QCOMPARE(bar->pageStep(), freshBar->pageStep());
            QCOMPARE(changed.horizontalScrollBar()->isVisible(), fresh.horizontalScrollBar()->isVisible());
            QCOMPARE(changed.topRow(), fresh.topRow());
            const QImage b = screen->grabWindow(fresh.winId()).toImage();
            QVERIFY(!a.isNull());
            QVERIFY2(a == b, qPrintable(QStringLiteral("%1 rows").arg(count)));
            barShown = barShown || bar->isVisible();
            barGone = barGone || (barShown && !bar->isVisible());
        }
        QVERIFY(barShown);   // the rows went past the view and back within it
        QVERIFY(barGone);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
