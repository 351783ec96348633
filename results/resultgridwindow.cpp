/*
 * Builds the shared body of the missing and recorded results windows: two titled grids, a whole
 * fill, an incremental update, right-click sorting and placement beside the result entry. The
 * constructor hooks updateGrids to every committed write unless holdUpdates_ is set. updateGrids
 * reads the rows written since written_ and places each one's line through the subclass's lineOf
 * and sortsAfter. It falls back to fillGrids when those rows cannot be read. Subclasses supply the
 * lines, their order, column fitting and the sort on right click.
 */
#include "results/resultgridwindow.h"
#include "core/windowids.h"
#include "core/windowplacement.h"

#include "core/messages.h"
#include "core/changeevents.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "results/gridsort.h"
#include "results/gridupdate.h"
#include "results/gridwindowparts.h"
#include "results/resultentrywindow.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// A bold title label over one of the two grids, geometry in twips.
QLabel* makeGridTitle(QWidget* parent, const char* name, const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);   // places and names typed by the operator are never markup
    label->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    label->setFont(f);
    setTwipsGeometry(label, place.x(), place.y(), place.width(), place.height());
    return label;
}

// One of the window's two grids (index 0 for table A, 1 for table B): a header row,
// whole rows selected, mouse presses on its surface sent to the window's event filter.
Grid* makeResultGrid(QWidget* window, int index, const QString& format)
{
    Grid* g = new Grid(window);
    g->setObjectName(QStringLiteral("les_resultats"));
    // Both grids share one object name; the controlIndex property (0 for table A, 1 for table B)
    // tells them apart.
    g->setProperty("controlIndex", index);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setSelectionKind(Grid::Selection::ByRow);
    g->setFormatString(format);
    // Presses on the grid's surface reach filterEvent, where a right click sorts the grid.
    g->viewport()->installEventFilter(window);
    return g;
}

// The colours of a line's cells, on grid row `row`.
void paintLine(Grid* g, int row, const QColor (&colours)[5])
{
    // An invalid colour (CellColour Grid) leaves the cell's background as it is.
    for (int c = 0; c < 5; ++c)
        if (colours[c].isValid())
            g->setCellBackColor(row, c, colours[c]);
}

} // namespace

ResultGridWindow::ResultGridWindow(const QString& name, const Design& design) : WorkWindow(name), design_(design)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setTwipsGeometry(this, 0, 0, design_.width, design_.height);
    label1_ = makeGridTitle(this, "Label1", design_.titles[0]);
    label2_ = makeGridTitle(this, "Label2", design_.titles[1]);
    for (int i = 0; i < 2; ++i)
        lesResultats_[i] = makeResultGrid(this, i, design_.format());
    translate();
    competition_ = ResultEntryCompetition();
    // Every write may change the matches shown (a result, a draw, a cancel, a late
    // entry, a team placed or a competition deleted): the rows written since are placed.
    on(&ChangeEvents::instance(), &ChangeEvents::committed, [this] {
        // While holdUpdates_ is true, the rows written stay after written_ and the next update
        // places them.
        if (!holdUpdates_)
            updateGrids();
    });
}

void ResultGridWindow::translate()
{
    setWindowTitle(msg(design_.caption));
    label1_->setText(msg(15));
    label2_->setText(msg(16));
}

void ResultGridWindow::fillGrids()
{
    translate();
    // A hidden window only updates its captions; onActivated brings its grids up to date once
    // shown.
    if (!isVisible())
        return;
    competition_ = ResultEntryCompetition();
    // The write position is taken before the lines are read, so the next update starts from it.
    written_ = ScoresWritePosition();
    // Counts fills forced by updateGrids too.
    ++wholeFills_;
    fillGrid(0);
    fillGrid(1);
}

void ResultGridWindow::updateGrids()
{
    if (!isVisible())
        return;
    std::vector<ScoresRow> rows;
    // Gets the rows written after written_ for the shown competition, compared with the entry's
    // current one; a false return means a whole refill.
    if (!ReadWrittenRowsOf(competition_, ResultEntryCompetition(), &written_, &rows)) {
        fillGrids();
        return;
    }
    for (const ScoresRow& r : rows) {
        const int index = TableIndex(r.table);
        const std::optional<Line> l = lineOf(r);
        // shown_ lets PlaceGridLine tell a replaced line from a new one. A row with no line passes
        // nullptr texts. sortsAfter finds the place a fill would give the line.
        const int at = PlaceGridLine(lesResultats_[index], &shown_[index], r.match, l ? &l->texts : nullptr,
                                     l ? l->data : QVariant(),
                                     [this, &r](const QVariant& row) { return sortsAfter(row, r); });
        if (at > 0)
            paintLine(lesResultats_[index], at, l->colours);
    }
}

void ResultGridWindow::fillGrid(int index)
{
    Grid* g = lesResultats_[index];
    g->clearRows();
    // The format string is set anew on each fill before fitColumns lets the subclass size the
    // columns.
    g->setFormatString(design_.format());
    fitColumns(g);
    std::vector<Line> lines = readLines(TableAtIndex(index));
    std::vector<QStringList> texts;
    std::vector<QVariant> data;
    texts.reserve(lines.size());
    data.reserve(lines.size());
    // shown_ is rebuilt in step with the rows written below.
    shown_[index].clear();
    for (Line& l : lines) {
        texts.push_back(std::move(l.texts));
        data.push_back(std::move(l.data));
        shown_[index].insert(l.match);
    }
    g->setAllRows(texts, data);
    // Grid rows start at 1 because row 0 is the fixed header.
    for (size_t k = 0; k < lines.size(); ++k)
        paintLine(g, int(k) + 1, lines[k].colours);
    g->show();
}

bool ResultGridWindow::filterEvent(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < 2; ++i) {
            // Only a right click on a grid's viewport sorts, by the pointer's x. The event still
            // passes on to WorkWindow.
            if (watched == lesResultats_[i]->viewport() && m->button() == Qt::RightButton)
                sortGrid(i, m->position().toPoint().x());
        }
    }
    return WorkWindow::filterEvent(watched, event);
}

void ResultGridWindow::onActivated()
{
    updateGrids();
    placeWindow();
}

void ResultGridWindow::placeWindow()
{
    int mainTop = 0;
    // Without a main window, the top counts from 0.
    if (QWidget* main = findWindow(WindowId::Main))
        mainTop = twipsGeometry(main).top();
    // Without an open result entry, the window starts at the screen's middle and takes the entry's
    // height as 0.
    int left = screenWidthTwips() / 2;
    int entryHeight = 0;
    if (ResultEntryWindow* e = OpenResultEntry()) {
        const QRect r = twipsGeometry(e);
        left = r.left() + r.width();
        entryHeight = r.height();
    }
    // Example: main top 300 and entry height 4000 give a top of 5800 with belowEntry.
    const int top = design_.belowEntry ? entryHeight + mainTop + 1500 : mainTop;
    // The window keeps at least 1500 twips wide, even when the entry reaches the screen's right
    // edge.
    const int width = std::max(1500, screenWidthTwips() - left);
    const int height = screenHeightTwips() / 2 + design_.heightExtra;
    // The operator cannot resize the window; its placement does.
    setMinimumSize(0, 0);
    // The size limits are cleared first, so an earlier fixed size does not clamp the new geometry;
    // setFixedSize then locks the new size.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setTwipsGeometry(this, left, top, width, height);
    setFixedSize(size());
    KeepWindowPlaced(this);
}
