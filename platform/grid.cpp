// The grid's view: the body and the fixed rows laid over it, the rows filled, sorted,
// inserted and removed and the layout after them, the cursor and the selection, the
// mouse and the keys. The cells' texts, values, colours and sizes are in gridcells.cpp,
// their storage in gridmodel.cpp.
#include "platform/grid.h"

#include "platform/griddelegate.h"
#include "platform/gridfrozenrows.h"
#include "platform/gridinternal.h"
#include "platform/gridmodel.h"
#include "platform/gridscrollbar.h"
#include "platform/twips.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace {
// The settings the body and the fixed rows' view share.
void setUpView(QTableView* v)
{
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->horizontalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setMinimumSectionSize(0);
    v->horizontalHeader()->setDefaultSectionSize(twipsToPixels(GridInternal::kDefaultColWidthTwips));
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(twipsToPixels(GridInternal::kDefaultRowHeightTwips));
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setAutoScroll(false);
    v->setWordWrap(false);
    v->setTextElideMode(Qt::ElideNone);
}
} // namespace

Grid::Grid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)), frozen_(new FrozenRows(this))
{
    setModel(model_);
    setVerticalScrollBar(new GridScrollBar(this));
    setItemDelegate(new GridDelegate(this));
    setUpView(this);
    setFocusPolicy(Qt::StrongFocus);

    // The fixed rows: a second view of the same model laid over the top of the body,
    // scrolled with it sideways only. Mouse events go through to the grid.
    frozen_->setModel(model_);
    static_cast<FrozenRows*>(frozen_)->watch(model_);
    frozen_->setItemDelegate(new GridDelegate(this));
    setUpView(frozen_);
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(horizontalHeader(), &QHeaderView::sectionResized, frozen_,
            [this](int logical, int, int size) { frozen_->setColumnWidth(logical, size); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(model_, &QAbstractItemModel::modelReset, this, &Grid::placeFrozenRows);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &Grid::placeFrozenRows);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &Grid::placeFrozenRows);
    // Every change of the model's shape, counted so that a layout can tell whether
    // all of them left the rows in view as they were.
    GridInternal::countShapeChanges(model_, this, &shapeChanges_);
    placeFrozenRows();
}

// A row inserted or removed at r moves the rows in view when r is above the last
// row shown, when the rows do not fill the view, or when the body is scrolled to its
// end. This follows where QTableView puts its rows when it scrolls by rows
// (QTableView::scrollContentsBy() sets its row header's offset): below the scroll
// bar's maximum the offset is the top of row `value`
// (QHeaderView::setOffsetToSectionPosition()), so a change below the last row shown
// moves nothing; at the maximum it puts the last row's end at the viewport's bottom
// (QHeaderView::setOffsetToLastSection()), so any change of the count moves them all.
// Held by TestGrid::rowChangesShowAsAFreshFill (tests/platform/tst_grid.cpp): the
// screen after a change in, out of and at the edges of the view, against a fresh fill.
bool Grid::rowChangeShows(int r) const
{
    if (verticalScrollBar()->value() >= verticalScrollBar()->maximum())
        return true;
    const int last = rowAt(viewport()->height() - 1);
    return last < 0 || r <= last;
}

// After rows inserted or removed out of view only, the scroll bars follow the new
// row count and nothing is repainted: the rows in view are the same.
void Grid::doItemsLayout()
{
    if (!GridInternal::takeUnseen(shapeChanges_, unseenChanges_))
        return QTableView::doItemsLayout();
    if (!followRowCount())
        updateGeometries();
    GridInternal::endUnseenLayout(this);
}

// The vertical scroll bar's range after a change of the row count alone, computed as
// QTableView::updateGeometries() computes it when scrolling by rows: the rows that
// fit whole in the viewport, counted up from the last one (one at least), are the
// page step, and the range runs to the count of rows not hidden less them. Qt
// measures the viewport without the scroll bars when every row and column fits that
// (QAbstractScrollArea::maximumViewportSize()); the bar then goes.
// Qt's own pass (and the scroll area, on the range's change) lays the scroll bars
// out again and raises them, which repaints both and the window behind them: that
// pass is kept for when a bar appears or goes, the page step changes, the value
// would move, or the view is not scrolling rows.
// Held by TestGrid::rowChangesShowAsAFreshFill and
// TestGrid::scrollBarsFollowTheRowCountAsAFreshFill (tests/platform/tst_grid.cpp):
// the bar's range, page step and the screen against a grid filled afresh, which
// Qt's pass lays out.
bool Grid::followRowCount()
{
    QScrollBar* bar = verticalScrollBar();
    const QHeaderView* header = verticalHeader();
    const int count = header->count();
    const int height = viewport()->height();
    if (!bar->isVisible() || verticalScrollMode() != ScrollPerItem || height <= 0)
        return false;
    const QSize largest = maximumViewportSize();
    if (largest.width() >= horizontalHeader()->length() && largest.height() >= header->length())
        return false;
    int fit = 0, used = 0;
    for (int r = count - 1; r >= 0; --r) {
        const int logical = header->logicalIndex(r);
        if (header->isSectionHidden(logical))
            continue;
        used += header->sectionSize(logical);
        if (used > height)
            break;
        ++fit;
    }
    fit = std::max(fit, 1);
    const int maximum = count - header->hiddenSectionCount() - fit;
    if (maximum <= 0 || bar->maximum() <= 0 || fit != bar->pageStep())
        return false;
    if (bar->value() > maximum)
        return false;
    // The bar stays shown: the scroll area need not lay it out again on its range's signal.
    const QSignalBlocker quiet(bar);
    bar->setRange(0, maximum);
    return true;
}

int Grid::frozenHeight() const
{
    int h = 0;
    for (int r = 0; r < std::min(fixedRows(), rows()); ++r)
        h += QTableView::rowHeight(r);
    return h;
}

void Grid::placeFrozenRows()
{
    const int h = frozenHeight();
    if (h == 0) {
        frozen_->hide();
        return;
    }
    const QRect vp = viewport()->geometry();
    const QRect place(vp.x(), vp.y(), vp.width(), std::min(h, vp.height()));
    const bool moved = frozen_->geometry() != place || frozen_->isHidden();
    frozen_->setGeometry(place);
    for (int c = 0; c < cols(); ++c)
        if (frozen_->columnWidth(c) != columnWidth(c))
            frozen_->setColumnWidth(c, columnWidth(c));
    frozen_->verticalScrollBar()->setValue(0);
    frozen_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    if (moved) {
        frozen_->show();
        frozen_->raise();
    }
}

void Grid::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozenRows();
}

QPair<int, int> Grid::cellAt(const QPoint& pos) const
{
    const int c = columnAt(pos.x());
    int r = -1;
    if (frozen_->isVisible() && pos.y() >= 0 && pos.y() < frozen_->height())
        r = frozen_->rowAt(pos.y());
    else
        r = rowAt(pos.y());
    if (r < 0 || c < 0)
        return {-1, -1};
    return {r, c};
}

// Brings a body row into view below the fixed rows.
void Grid::showRow(int r, int c)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return;
    scrollTo(model_->index(r, c));
    if (r >= fixedRows() && r < topRow())
        setTopRow(r);
}

Grid::~Grid() = default;

int Grid::rows() const { return model_->rowCount(); }

void Grid::setRows(int n)
{
    model_->setRowCount(n);
    clampCursor();
}

int Grid::cols() const { return model_->columnCount(); }

void Grid::setCols(int n)
{
    model_->setColCount(n);
    clampCursor();
}

int Grid::fixedRows() const { return model_->fixedRows_; }

void Grid::setFixedRows(int n)
{
    model_->setFixed(n, model_->fixedCols_);
    clampCursor();
    placeFrozenRows();
}

int Grid::fixedCols() const { return model_->fixedCols_; }

void Grid::setFixedCols(int n)
{
    model_->setFixed(model_->fixedRows_, n);
    clampCursor();
}

// Row, Col, RowSel and ColSel always name existing cells (or 0 on an empty grid).
void Grid::clampCursor()
{
    const int rmax = std::max(0, rows() - 1), cmax = std::max(0, cols() - 1);
    const int r = std::clamp(row_, 0, rmax), c = std::clamp(col_, 0, cmax);
    rowSel_ = std::clamp(rowSel_, 0, rmax);
    colSel_ = std::clamp(colSel_, 0, cmax);
    if (r != row_ || c != col_) {
        row_ = r;
        col_ = c;
        viewport()->update();
        emit currentCellChanged(row_, col_);
    }
}

int Grid::row() const { return row_; }
int Grid::col() const { return col_; }
int Grid::rowSel() const { return rowSel_; }
int Grid::colSel() const { return colSel_; }

// Setting Row or Col makes the selection the current cell alone, as the old grid did.
void Grid::setRow(int r)
{
    const int v = std::clamp(r, 0, std::max(0, rows() - 1));
    const bool changed = v != row_;
    row_ = rowSel_ = v;
    colSel_ = selection_ == Selection::ByRow ? std::max(0, cols() - 1) : col_;
    viewport()->update();
    if (changed)
        emit currentCellChanged(row_, col_);
}

void Grid::setCol(int c)
{
    const int v = std::clamp(c, 0, std::max(0, cols() - 1));
    const bool changed = v != col_;
    col_ = colSel_ = v;
    rowSel_ = selection_ == Selection::ByColumn ? std::max(0, rows() - 1) : row_;
    if (selection_ == Selection::ByRow)
        colSel_ = std::max(0, cols() - 1);
    viewport()->update();
    if (changed)
        emit currentCellChanged(row_, col_);
}

void Grid::setRowSel(int r)
{
    rowSel_ = std::clamp(r, 0, std::max(0, rows() - 1));
    viewport()->update();
}

void Grid::setColSel(int c)
{
    colSel_ = std::clamp(c, 0, std::max(0, cols() - 1));
    viewport()->update();
}

// The body scrolls one row per step beneath the fixed rows: at scroll value v the
// first body row in view is fixedRows + v.
int Grid::topRow() const
{
    return std::max(0, std::min(verticalScrollBar()->value() + fixedRows(), rows() - 1));
}

void Grid::setTopRow(int r)
{
    if (r < 0 || r >= rows())
        return;
    verticalScrollBar()->setValue(std::max(0, r - fixedRows()));
}

void Grid::setSelectionKind(Selection s)
{
    selection_ = s;
    if (s == Selection::ByRow)
        colSel_ = std::max(0, cols() - 1);
    viewport()->update();
}

void Grid::setHighlight(Highlight h)
{
    highlight_ = h;
    viewport()->update();
}

bool Grid::isHighlighted(int r, int c) const
{
    if (highlight_ == Highlight::Never || (highlight_ == Highlight::WithFocus && !hasFocus()))
        return false;
    if (model_->isFixed(r, c))
        return false;
    // A single cell shows as the current cell, not as a selection.
    if (selection_ == Selection::Free && row_ == rowSel_ && col_ == colSel_)
        return false;
    return r >= std::min(row_, rowSel_) && r <= std::max(row_, rowSel_)
        && c >= std::min(col_, colSel_) && c <= std::max(col_, colSel_);
}


void Grid::sort(int c, SortOrder order)
{
    model_->sortBody(c, order);
    viewport()->update();
}

void Grid::clearRows()
{
    model_->replaceBody({}, {});
    clampCursor();
}

void Grid::setAllRows(const std::vector<QStringList>& texts, const std::vector<QVariant>& data)
{
    model_->replaceBody(texts, data);
    clampCursor();
}

void Grid::insertRow(int r, const QStringList& texts, const QVariant& data)
{
    const int at = std::clamp(r, fixedRows(), rows());
    // Counted before the change: a layout run in between sees more unseen changes
    // than changes and repaints, never the reverse.
    if (!rowChangeShows(at))
        ++unseenChanges_;
    model_->insertBodyRow(at, texts, data);
    clampCursor();
}

void Grid::removeRow(int r)
{
    if (r < fixedRows() || r >= rows())
        return;
    if (!rowChangeShows(r))
        ++unseenChanges_;
    model_->removeBodyRow(r);
    clampCursor();
}

// Mouse and keys move the cursor over the non-fixed cells only.
void Grid::moveCurrent(int r, int c, bool extend)
{
    if (rows() <= fixedRows() || cols() <= fixedCols())
        return;
    r = std::clamp(r, fixedRows(), rows() - 1);
    c = std::clamp(c, fixedCols(), cols() - 1);
    const int oldRow = row_, oldCol = col_;
    if (extend) {
        rowSel_ = r;
        colSel_ = c;
    } else {
        row_ = rowSel_ = r;
        col_ = colSel_ = c;
    }
    if (selection_ == Selection::ByRow)
        colSel_ = cols() - 1;
    if (selection_ == Selection::ByColumn)
        rowSel_ = rows() - 1;
    viewport()->update();
    if (row_ != oldRow || col_ != oldCol)
        emit currentCellChanged(row_, col_);
}

void Grid::mousePressEvent(QMouseEvent* e)
{
    const auto [r, c] = cellAt(e->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    // A left press selects its line first, so that a handler of the press that reads
    // the selection acts on the line clicked, not on the one selected before.
    if (r >= 0 && e->button() == Qt::LeftButton && !model_->isFixed(r, c))
        moveCurrent(r, c, e->modifiers() & Qt::ShiftModifier);
    emit mousePressed(e->button(), e->modifiers(), r, c);
    if (r < 0)
        return;
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        pressRow_ = r;
        pressCol_ = c;
    } else if (e->button() == Qt::RightButton) {
        emit cellRightClicked(r, c);
        if (r < fixedRows())
            emit headerRightClicked(c);
    }
}

void Grid::mouseMoveEvent(QMouseEvent* e)
{
    if (!pressed_ || !(e->buttons() & Qt::LeftButton) || model_->isFixed(pressRow_, pressCol_))
        return;
    const QPoint p = e->position().toPoint();
    int r = rowAt(p.y()), c = columnAt(p.x());
    if (p.y() < frozenHeight()) {
        // Dragged above the body: scroll up a row at a time.
        if (topRow() > fixedRows())
            setTopRow(topRow() - 1);
        r = topRow();
    } else if (r < 0) {
        r = rowAt(viewport()->height() - 1);
    }
    if (c < 0)
        c = p.x() < 0 ? columnAt(0) : columnAt(viewport()->width() - 1);
    if (r < 0)
        r = rows() - 1;
    if (c < 0)
        c = cols() - 1;
    moveCurrent(r, c, true);
}

void Grid::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    emit cellClicked(pressRow_, pressCol_);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const auto [r, c] = cellAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && r >= 0) {
        pressed_ = true;
        pressRow_ = r;
        pressCol_ = c;
        emit cellDoubleClicked(r, c);
    }
}

void Grid::keyPressEvent(QKeyEvent* e)
{
    emit keyPressed(e->key(), e->modifiers());
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    const int r = extend ? rowSel_ : row_;
    const int c = extend ? colSel_ : col_;
    const int page = std::max(1, viewport()->height() / std::max(1, QTableView::rowHeight(0)) - 1);
    int nr = r, nc = c;
    switch (e->key()) {
    case Qt::Key_Up: nr = r - 1; break;
    case Qt::Key_Down: nr = r + 1; break;
    case Qt::Key_Left: nc = c - 1; break;
    case Qt::Key_Right: nc = c + 1; break;
    case Qt::Key_PageUp: nr = r - page; break;
    case Qt::Key_PageDown: nr = r + page; break;
    case Qt::Key_Home: nr = fixedRows(); break;
    case Qt::Key_End: nr = rows() - 1; break;
    default:
        e->ignore();
        return;
    }
    moveCurrent(nr, nc, extend);
    showRow(extend ? rowSel_ : row_, extend ? colSel_ : col_);
    e->accept();
}

void Grid::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    viewport()->update();
}

void Grid::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    viewport()->update();
}
