/*
 * Fills two grids, one for table A and one for table B, with the matches still waiting for a
 * result. Each row shows the round and both teams, and keeps a hidden list of match, round, teams
 * and called flag for sorting and actions. Clicking a data row loads that match into the result
 * entry window with empty scores. The B key toggles the match's called state in the database and
 * recolours the row's score cells in place. sortGrid sorts by the column under the pointer x, and
 * sortsAfter supplies the order of a fill.
 */
#include "results/missingresultswindow.h"
#include "core/windowids.h"

#include "core/resizeform.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "results/gridcolours.h"
#include "results/gridsort.h"
#include "results/gridupdate.h"
#include "results/gridwindowparts.h"
#include "results/resultentrywindow.h"
#include "results/resultgrids.h"

#include <QScopedValueRollback>

namespace {

// What each grid row keeps beside its texts.
enum RowField { kMatch, kRound, kTeam1, kTeam2, kCalled };

// Reads one numbered entry of the row's hidden list; a missing entry gives 0. With data {12, 3,
// 45, 67, 1}, kTeam1 gives 45.
int field(const QVariant& data, RowField f) { return data.toList().value(f).toInt(); }

ResultGridWindow::Line gridLine(const MissingLine& l)
{
    ResultGridWindow::Line line;
    line.match = l.match;
    // The two score columns stay empty: only their background colour shows whether the match was
    // called.
    line.texts = {RoundLabel(l.round), QString::number(l.team1), QString::number(l.team2), QString(), QString()};
    // The list order must match RowField, since field() reads it by those indexes.
    line.data = QVariantList{l.match, l.round, l.team1, l.team2, l.called ? 1 : 0};
    line.colours[3] = line.colours[4] = l.called ? kCalledColour : kNotCalledColour;
    return line;
}

} // namespace

MissingResultsWindow::MissingResultsWindow()
    : ResultGridWindow(WindowId::MissingResults,
                       {.width = 6675,
                        .height = 5250,
                        .titles = {QRect(169, 240, 2415, 255), QRect(3039, 240, 2608, 255)},
                        .caption = 32,
                        .format = MissingResultsFormat,
                        .belowEntry = false,
                        .heightExtra = 200})
{
    // Twip left edges of grid A and grid B; both share the same top, width and height.
    const int lefts[2] = {120, 3360};
    for (int i = 0; i < 2; ++i) {
        Grid* g = grid(i);
        setTwipsGeometry(g, lefts[i], 600, 3165, 4575);
        on(g, &Grid::cellClicked, [this, i](int row, int) {
            // A click on a header row does nothing.
            if (row >= grid(i)->fixedRows())
                loadMissingMatch(i);
        });
        on(g, &Grid::keyPressed, [this, i](int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_B)
                toggleMatchCalled(i);
        });
    }
}

std::vector<ResultGridWindow::Line> MissingResultsWindow::readLines(Table table) const
{
    // Each MissingLine of the table becomes one grid line through gridLine.
    return gridLines(MissingResultLines(competition(), table), gridLine);
}

std::optional<ResultGridWindow::Line> MissingResultsWindow::lineOf(const ScoresRow& r) const
{
    // A scores row that has no missing line gets no grid line.
    if (!HasMissingLine(r))
        return std::nullopt;
    return gridLine(MissingLineOf(r));
}

// The order of a fill: the matches not called yet first, then by round, then by team 1.
bool MissingResultsWindow::sortsAfter(const QVariant& row, const ScoresRow& r) const
{
    // Returns true when the existing row belongs after r. A called row (1) placed against an
    // uncalled r (0) gives 1 > 0, so it goes after. Among rows with the same call state, rounds go
    // in ascending order, then team 1 in ascending order.
    const int called = field(row, kCalled), round = field(row, kRound);
    if (called != (r.called ? 1 : 0))
        return called > (r.called ? 1 : 0);
    if (round != r.round)
        return round > r.round;
    return field(row, kTeam1) > r.team1;
}

void MissingResultsWindow::loadMissingMatch(int index)
{
    Grid* g = grid(index);
    const int row = g->rowSel();
    // Guards against a selection on the header or past the last row.
    if (row < g->fixedRows() || row >= g->rows())
        return;
    g->setRow(row);
    ResultEntryWindow* entry = OpenResultEntry();
    // An entry window showing another competition is left alone.
    if (!entry || entry->competition() != competition())
        return;
    // If the entry window cannot show the match, its colours and paint stay as they were.
    if (!entry->showMatch(TableAtIndex(index), field(g->rowData(row), kMatch), ResultEntryWindow::ScoreFill::Empty))
        return;
    entry->setTeamBoxColours(Qt::white, Qt::white);
    entry->repaint();
}

void MissingResultsWindow::toggleMatchCalled(int index)
{
    Grid* g = grid(index);
    const int row = g->rowSel();
    if (row < g->fixedRows() || row >= g->rows())
        return;
    g->setRow(row);
    const QVariant data = g->rowData(row);
    // The call is painted where the line stands; the grids' next update places it.
    const QScopedValueRollback<bool> hold(holdUpdates_, true);
    // A zero return leaves the database and the row's colours unchanged.
    if (ToggleMatchCalled(competition(), TableAtIndex(index), field(data, kTeam1), field(data, kTeam2)) == 0)
        return;
    // Column 3's present colour decides the flip, and column 4 is given the same colour.
    const QColor c = g->cellBackColor(row, 3) == kNotCalledColour ? kCalledColour : kNotCalledColour;
    g->setCellBackColor(row, 3, c);
    g->setCellBackColor(row, 4, c);
}

void MissingResultsWindow::sortGrid(int index, int x)
{
    Grid* g = grid(index);
    int column = GridColumnAt(g, x);
    // A pointer over a score column toggles the call, then moves the cursor to column 4 and sorts
    // by it.
    if (column >= 3) {
        toggleMatchCalled(index);
        column = 4;
    }
    // Keeps the cursor inside the grid when x lies past the last column.
    g->setCol(std::min(column, g->cols() - 1));
    if (column == 0) {
        // Highest round first; the cadrage round "C" stands between rounds 1 and 3.
        SortGridRowsBy(g, [](const QVariant& a, const QVariant& b) { return field(a, kRound) > field(b, kRound); });
        return;
    }
    // The team columns sort by their text read as numbers, smallest first.
    g->sort(column, Grid::SortOrder::NumericAscending);
}

void MissingResultsWindow::resizeEvent(QResizeEvent* event)
{
    ResultGridWindow::resizeEvent(event);
    // Runs after the base class has handled the resize.
    ResizeForm(this);
}
