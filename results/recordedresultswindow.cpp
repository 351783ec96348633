#include "results/recordedresultswindow.h"
#include "core/windowids.h"

#include "core/messages.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "results/gridcolours.h"
#include "results/gridsort.h"
#include "results/gridupdate.h"
#include "results/gridwindowparts.h"
#include "results/resultentrywindow.h"
#include "results/resultgrids.h"

#include <QLabel>

namespace {

// What each grid row keeps beside its texts: the match number, then one sort key
// per column (Null where the cell shows no number: the bye text, "attente", the
// special results, an empty score).
enum RowField { kMatch, kKeys };

QVariant numberKey(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

ResultGridWindow::Line gridLine(const RecordedResultLine& l)
{
    ResultGridWindow::Line line;
    line.match = l.match;
    line.texts = l.texts;
    line.data = QVariantList{l.match, l.round, numberKey(l.texts[1]), numberKey(l.texts[2]), numberKey(l.texts[3]),
                             numberKey(l.texts[4])};
    // The round column keeps the grid's own colour.
    for (int c = 1; c < 5; ++c)
        line.colours[c] = CellBackColour(l.colours[c]);
    return line;
}

// Team columns of 600 and 650 twips, wider where this machine's font needs it for
// their headings, a four-digit team, the bye text or "attente"; score columns as wide
// as the longest special result. Every text a line can show is among these.
void fitRecordedColumns(Grid* g)
{
    auto need = [g](const QStringList& texts) {
        int w = 0;
        for (const QString& t : texts)
            w = std::max(w, g->cellTextWidth(t));
        return w;
    };
    const QString team = QStringLiteral("0000");
    g->setColumnWidth(1, std::max(twipsToPixels(600), need({g->textMatrix(0, 1), team})));
    g->setColumnWidth(2, std::max(twipsToPixels(650), need({g->textMatrix(0, 2), team, msg(42), kWaitingText})));
    const int score = need({msg(43), msg(44), msg(45), QStringLiteral("13")});
    for (int c : {3, 4})
        g->setColumnWidth(c, std::max(g->columnWidth(c), score));
    g->fitColumnsToTexts();
}

} // namespace

RecordedResultsWindow::RecordedResultsWindow()
    : ResultGridWindow(WindowId::RecordedResults,
                       {.width = 7680,
                        .height = 5400,
                        .titles = {QRect(120, 0, 2295, 255), QRect(3840, 0, 2835, 255)},
                        .caption = 40,
                        .format = RecordedResultsFormat,
                        .belowEntry = true,
                        .heightExtra = 100})
{
    // 3735 twips wide, or what the columns beside a scroll bar need; table B's grid
    // and title follow table A's.
    int gridWidth = 3735;
    int left = 0;
    for (int i = 0; i < 2; ++i) {
        Grid* g = grid(i);
        g->setToolTip(QStringLiteral("clique droit : tri par colonne"));
        fitRecordedColumns(g);
        if (i == 0) {
            gridWidth = std::max(gridWidth, pixelsToTwips(g->widthShowingColumns(0)));
        } else {
            left = gridWidth + 105;
            setTwipsGeometry(title(1), left, 0, 2835, 255);
        }
        setTwipsGeometry(g, left, 360, gridWidth, 4935);
        on(g, &Grid::mousePressed, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            if (button != Qt::RightButton)
                noclick_ = true;
        });
        on(g, &Grid::cellClicked, [this, i](int row, int) { loadRecordedResult(i, row); });
    }
}

void RecordedResultsWindow::fitColumns(Grid* g) { fitRecordedColumns(g); }

std::vector<ResultGridWindow::Line> RecordedResultsWindow::readLines(Table table) const
{
    return gridLines(RecordedResultLines(competition(), table), gridLine);
}

std::optional<ResultGridWindow::Line> RecordedResultsWindow::lineOf(const ScoresRow& r) const
{
    if (!HasRecordedLine(r))
        return std::nullopt;
    return gridLine(RecordedLineOf(r));
}

// The order of a fill: newest round first, then by team 1.
bool RecordedResultsWindow::sortsAfter(const QVariant& row, const ScoresRow& r) const
{
    const QVariantList v = row.toList();
    const int round = v.value(1).toInt();
    return round != r.round ? round < r.round : v.value(2).toInt() > r.team1;
}

void RecordedResultsWindow::loadRecordedResult(int index, int clicked)
{
    Grid* g = grid(index);
    if (clicked < g->fixedRows())
        return;   // the header row
    const int row = g->rowSel();
    if (row < g->fixedRows() || row >= g->rows())
        return;
    g->setRow(row);
    if (!noclick_)
        return;
    const QString second = g->textMatrix(row, 2);
    if (second == msg(42) || second == kWaitingText)
        return;
    ResultEntryWindow* entry = OpenResultEntry();
    if (!entry || entry->competition() != competition())
        return;
    const int match = g->rowData(row).toList().value(kMatch).toInt();
    if (!entry->showMatch(TableAtIndex(index), match, ResultEntryWindow::ScoreFill::TypedWords))
        return;
    entry->setTeamBoxColours(g->cellBackColor(row, 1), g->cellBackColor(row, 2));
    entry->focusFirstScore();
}

void RecordedResultsWindow::sortGrid(int index, int x)
{
    Grid* g = grid(index);
    const int column = std::min(GridColumnAt(g, x), g->cols() - 1);
    g->setCol(column);
    // Ascending by the column's number; cells without a number after the others.
    SortGridRowsBy(g, [column](const QVariant& a, const QVariant& b) {
        const QVariant ka = a.toList().value(kKeys + column);
        const QVariant kb = b.toList().value(kKeys + column);
        if (ka.isNull() || kb.isNull())
            return !ka.isNull() && kb.isNull();
        return ka.toInt() < kb.toInt();
    });
    noclick_ = false;
}
