#include "platform/grid.h"

#include "platform/textfold.h"
#include "platform/twips.h"

#include <QAbstractTableModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>
#include <numeric>

namespace {

// Header cells look like buttons, as the fixed cells of the old grids did.
const QColor kFixedBack(0xD4, 0xD0, 0xC8);
const QColor kCellBack(Qt::white);
const QColor kCellFore(Qt::black);
constexpr int kDefaultRowHeightTwips = 240;
constexpr int kDefaultColWidthTwips = 960;

enum class Align { General, Left, Centre, Right };

struct CellStyle {
    QColor back, fore;
    bool bold = false;
};

struct GridRow {
    QStringList texts;
    QVariant data;
    std::vector<CellStyle> styles;   // empty until a cell of the row is styled
};

// The rows, each kept in its own place: a row inserted or removed in a long grid
// moves the pointers of the rows after it, not their texts, values and colours.
class GridRows {
public:
    size_t size() const { return rows_.size(); }
    GridRow& operator[](size_t i) { return *rows_[i]; }
    const GridRow& operator[](size_t i) const { return *rows_[i]; }
    void resize(size_t n)
    {
        const size_t old = rows_.size();
        rows_.resize(n);
        for (size_t i = old; i < n; ++i)
            rows_[i] = std::make_unique<GridRow>();
    }
    void reserve(size_t n) { rows_.reserve(n); }
    void push_back(GridRow&& r) { rows_.push_back(std::make_unique<GridRow>(std::move(r))); }
    void insert(size_t at, GridRow&& r)
    {
        rows_.insert(rows_.begin() + ptrdiff_t(at), std::make_unique<GridRow>(std::move(r)));
    }
    void erase(size_t at) { rows_.erase(rows_.begin() + ptrdiff_t(at)); }
    // The rows from `first` on put in the order of `order` (indexes counted from first).
    void reorder(size_t first, const std::vector<size_t>& order)
    {
        std::vector<std::unique_ptr<GridRow>> sorted;
        sorted.reserve(order.size());
        for (size_t i : order)
            sorted.push_back(std::move(rows_[first + i]));
        std::move(sorted.begin(), sorted.end(), rows_.begin() + ptrdiff_t(first));
    }

private:
    std::vector<std::unique_ptr<GridRow>> rows_;
};

// A whole text that reads as a number ("12", " -3,5 ", "1e3").
bool parseNumber(const QString& text, double* value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (!t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok && value)
        *value = v;
    return ok;
}

// The leading number of a text, 0 when it starts with none ("12 pts" -> 12).
double leadingNumber(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    QString n = m.captured(1);
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    return QLocale::c().toDouble(n);
}

} // namespace

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent)
    {
        rows_.resize(2);
        for (size_t r = 0; r < rows_.size(); ++r)
            rows_[r].texts = QStringList(QList<QString>(cols_));
        align_.resize(cols_, Align::General);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    bool isFixed(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }

    const CellStyle* style(int r, int c) const
    {
        const GridRow& row = rows_[size_t(r)];
        return size_t(c) < row.styles.size() ? &row.styles[size_t(c)] : nullptr;
    }
    CellStyle& styleFor(int r, int c)
    {
        GridRow& row = rows_[size_t(r)];
        if (row.styles.size() < size_t(cols_))
            row.styles.resize(size_t(cols_));
        return row.styles[size_t(c)];
    }

    QColor backColor(int r, int c) const
    {
        const CellStyle* s = style(r, c);
        if (s && s->back.isValid())
            return s->back;
        return isFixed(r, c) ? kFixedBack : kCellBack;
    }
    QColor foreColor(int r, int c) const
    {
        const CellStyle* s = style(r, c);
        return s && s->fore.isValid() ? s->fore : kCellFore;
    }

    // General columns put a number on the right, any other text on the left.
    Qt::Alignment alignment(int r, int c) const
    {
        Align a = c < int(align_.size()) ? align_[size_t(c)] : Align::General;
        if (a == Align::General)
            a = parseNumber(rows_[size_t(r)].texts.at(c), nullptr) ? Align::Right : Align::Left;
        const Qt::Alignment h = a == Align::Right ? Qt::AlignRight : a == Align::Centre ? Qt::AlignHCenter
                                                                                         : Qt::AlignLeft;
        return h | Qt::AlignVCenter;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int r = index.row(), c = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return rows_[size_t(r)].texts.at(c);
        case Qt::BackgroundRole:
            return backColor(r, c);
        case Qt::ForegroundRole:
            return foreColor(r, c);
        case Qt::FontRole: {
            const CellStyle* s = style(r, c);
            if (s && s->bold) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment(r, c));
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    void cellChanged(int r, int c) { emit dataChanged(index(r, c), index(r, c)); }

    void setRowCount(int n)
    {
        n = std::max(0, n);
        const int old = int(rows_.size());
        if (n > old) {
            beginInsertRows({}, old, n - 1);
            rows_.resize(size_t(n));
            for (int r = old; r < n; ++r)
                rows_[size_t(r)].texts = QStringList(QList<QString>(cols_));
            endInsertRows();
        } else if (n < old) {
            beginRemoveRows({}, n, old - 1);
            rows_.resize(size_t(n));
            endRemoveRows();
        }
        fixedRows_ = std::min(fixedRows_, n);
    }

    void setColCount(int n)
    {
        n = std::max(0, n);
        if (n == cols_)
            return;
        const bool grow = n > cols_;
        if (grow)
            beginInsertColumns({}, cols_, n - 1);
        else
            beginRemoveColumns({}, n, cols_ - 1);
        for (size_t k = 0; k < rows_.size(); ++k) {
            GridRow& r = rows_[k];
            if (grow) {
                while (r.texts.size() < n)
                    r.texts.append(QString());
            } else {
                r.texts.resize(n);
                if (r.styles.size() > size_t(n))
                    r.styles.resize(size_t(n));
            }
        }
        align_.resize(size_t(n), Align::General);
        cols_ = n;
        fixedCols_ = std::min(fixedCols_, n);
        if (grow)
            endInsertColumns();
        else
            endRemoveColumns();
    }

    void setFixed(int fr, int fc)
    {
        beginResetModel();
        fixedRows_ = std::clamp(fr, 0, int(rows_.size()));
        fixedCols_ = std::clamp(fc, 0, cols_);
        endResetModel();
    }

    void replaceBody(const std::vector<QStringList>& texts, const std::vector<QVariant>& data)
    {
        beginResetModel();
        rows_.resize(size_t(fixedRows_));
        rows_.reserve(size_t(fixedRows_) + texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            GridRow r;
            r.texts = texts[i];
            if (r.texts.size() > cols_)
                r.texts.resize(cols_);
            while (r.texts.size() < cols_)
                r.texts.append(QString());
            if (i < data.size())
                r.data = data[i];
            rows_.push_back(std::move(r));
        }
        endResetModel();
    }

    void insertBodyRow(int at, const QStringList& texts, const QVariant& data)
    {
        GridRow r;
        r.texts = texts;
        if (r.texts.size() > cols_)
            r.texts.resize(cols_);
        while (r.texts.size() < cols_)
            r.texts.append(QString());
        r.data = data;
        beginInsertRows({}, at, at);
        rows_.insert(size_t(at), std::move(r));
        endInsertRows();
    }

    void removeBodyRow(int at)
    {
        beginRemoveRows({}, at, at);
        rows_.erase(size_t(at));
        endRemoveRows();
    }

    void sortBody(int c, Grid::SortOrder order)
    {
        if (c < 0 || c >= cols_ || int(rows_.size()) - fixedRows_ < 2)
            return;
        using O = Grid::SortOrder;
        const bool descending = order == O::GenericDescending || order == O::NumericDescending
            || order == O::StringNoCaseDescending || order == O::StringDescending;
        struct Key {
            bool isNumber = false;
            double number = 0;
            QString text;
        };
        const size_t first = size_t(fixedRows_);
        const size_t n = rows_.size() - first;
        std::vector<Key> keys(n);
        for (size_t i = 0; i < n; ++i) {
            const QString& t = rows_[first + i].texts.at(c);
            Key& k = keys[i];
            switch (order) {
            case O::GenericAscending:
            case O::GenericDescending:
                k.isNumber = parseNumber(t, &k.number);
                k.text = t;
                break;
            case O::NumericAscending:
            case O::NumericDescending:
                k.isNumber = true;
                k.number = leadingNumber(t);
                break;
            case O::StringNoCaseAscending:
            case O::StringNoCaseDescending:
                k.text = foldText(t);
                break;
            case O::StringAscending:
            case O::StringDescending:
                k.text = t;
                break;
            }
        }
        auto less = [&](const Key& a, const Key& b) {
            if (a.isNumber && b.isNumber)
                return a.number < b.number;
            return a.text.compare(b.text) < 0;
        };
        std::vector<size_t> idx(n);
        std::iota(idx.begin(), idx.end(), size_t(0));
        // Stable both ways: equal keys keep their order in either direction.
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
            return descending ? less(keys[b], keys[a]) : less(keys[a], keys[b]);
        });
        beginResetModel();
        rows_.reorder(first, idx);
        endResetModel();
    }

    GridRows rows_;
    int cols_ = 2;
    int fixedRows_ = 1, fixedCols_ = 1;
    std::vector<Align> align_;
};

// Paints a cell straight from the grid's rows: its background, or the highlight
// colour over the selected range (the view itself selects nothing: the grid keeps its
// own Row/Col/RowSel/ColSel), then its text on one line, aligned, inside the margins
// the style gives item texts. No style item layout and no data() calls: a grid of
// thousands of rows repaints its visible cells at each change.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const GridModel* m = grid_->model_;
        const int r = index.row(), c = index.column();
        if (r < 0 || r >= m->rowCount() || c < 0 || c >= m->columnCount())
            return;
        const bool high = grid_->isHighlighted(r, c);
        painter->fillRect(option.rect, high ? option.palette.color(QPalette::Active, QPalette::Highlight)
                                            : m->backColor(r, c));
        const QString& text = m->rows_[size_t(r)].texts.at(c);
        if (text.isEmpty())
            return;
        const CellStyle* s = m->style(r, c);
        const bool bold = s && s->bold;
        if (bold) {
            QFont f = option.font;
            f.setBold(true);
            painter->setFont(f);
        } else if (painter->font() != option.font) {
            painter->setFont(option.font);
        }
        painter->setPen(high ? option.palette.color(QPalette::Active, QPalette::HighlightedText) : m->foreColor(r, c));
        const int margin = textMargin(option.widget);
        painter->drawText(option.rect.adjusted(margin, 0, -margin, 0), int(m->alignment(r, c)) | Qt::TextSingleLine,
                          text);
        if (bold)
            painter->setFont(option.font);
    }

private:
    // The horizontal margin the style puts around an item's text.
    int textMargin(const QWidget* widget) const
    {
        if (margin_ < 0) {
            const QStyle* st = widget ? widget->style() : grid_->style();
            margin_ = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        }
        return margin_;
    }

    Grid* grid_;
    mutable int margin_ = -1;
};

namespace {
// Counts every change of the model's shape into *count.
void countShapeChanges(const QAbstractItemModel* model, QObject* context, int* count)
{
    QObject::connect(model, &QAbstractItemModel::modelReset, context, [count] { ++*count; });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, context, [count] { ++*count; });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        QObject::connect(model, signal, context, [count] { ++*count; });
}

// True when each change counted since the last layout left the rows in view as
// they were; both counts start again either way.
bool takeUnseen(int& changes, int& unseen)
{
    const bool all = changes > 0 && changes == unseen;
    changes = unseen = 0;
    return all;
}

// The end of a layout that repaints nothing: the table view holds its row header's
// updates back while rows are removed, until the next layout.
void endUnseenLayout(QTableView* view)
{
    if (!view->verticalHeader()->updatesEnabled())
        view->verticalHeader()->setUpdatesEnabled(true);
}
} // namespace

// The view of the fixed rows above the body. Rows inserted or removed below them
// leave what it shows as it was: it then lays itself out again without repainting.
class FrozenRows : public QTableView {
public:
    explicit FrozenRows(QWidget* parent) : QTableView(parent) {}

    void watch(const GridModel* model)
    {
        countShapeChanges(model, this, &changes_);
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, [this, model](const QModelIndex&, int first, int) {
                if (first >= model->fixedRows_)
                    ++bodyChanges_;
            });
    }

    void doItemsLayout() override
    {
        if (!takeUnseen(changes_, bodyChanges_))
            return QTableView::doItemsLayout();
        updateGeometries();
        endUnseenLayout(this);
    }

private:
    int changes_ = 0, bodyChanges_ = 0;
};

// The body's scroll bar. A row more or less in a long grid changes its range
// without moving its slider by a pixel: it then keeps what it painted.
class GridScrollBar : public QScrollBar {
public:
    explicit GridScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderRangeChange && painted_ && look() == paintedLook_)
            return;
        QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent* event) override
    {
        paintedLook_ = look();
        painted_ = true;
        QScrollBar::paintEvent(event);
    }

private:
    // What the painting depends on besides the widget's state: where the slider
    // stands, and whether the value sits at either end.
    struct Look {
        QRect slider;
        bool atStart = false, atEnd = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() <= minimum(), value() >= maximum()};
    }

    bool painted_ = false;
    Look paintedLook_;
};

namespace {
void setUpView(QTableView* v)
{
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->horizontalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setMinimumSectionSize(0);
    v->horizontalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultColWidthTwips));
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultRowHeightTwips));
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
    countShapeChanges(model_, this, &shapeChanges_);
    placeFrozenRows();
}

// A row inserted or removed at r moves the rows in view when r is above the last
// row shown, when the rows do not fill the view, or when the body is scrolled to its
// end (the last row then stands at the bottom: a change of the count moves them all).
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
    if (!takeUnseen(shapeChanges_, unseenChanges_))
        return QTableView::doItemsLayout();
    if (!followRowCount())
        updateGeometries();
    endUnseenLayout(this);
}

// The vertical scroll bar's range after a change of the row count alone, set as the
// table view sets it (the rows that fit below the last one's top stay off the range).
// The table view's own pass (and the scroll area, on the range's change) lays the
// scroll bars out again and raises them, which repaints both and the window behind
// them: that pass is kept for when the bar appears or goes, or the view is not
// scrolling rows.
bool Grid::followRowCount()
{
    QScrollBar* bar = verticalScrollBar();
    const int count = verticalHeader()->count();
    const int height = viewport()->height();
    if (!bar->isVisible() || verticalScrollMode() != ScrollPerItem || height <= 0)
        return false;
    int fit = 0, used = 0;
    for (int r = count - 1; r >= 0; --r) {
        const int logical = verticalHeader()->logicalIndex(r);
        if (!verticalHeader()->isSectionHidden(logical))
            used += verticalHeader()->sectionSize(logical);
        if (used > height)
            break;
        ++fit;
    }
    const int maximum = count - fit;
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

QString Grid::textMatrix(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return {};
    return model_->rows_[size_t(r)].texts.at(c);
}

void Grid::setTextMatrix(int r, int c, const QString& text)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols()) {
        qWarning("Grid::setTextMatrix: cell %d,%d outside a %dx%d grid", r, c, rows(), cols());
        return;
    }
    QString& cell = model_->rows_[size_t(r)].texts[c];
    if (cell == text)
        return;
    cell = text;
    model_->cellChanged(r, c);
}

QString Grid::textArray(int index) const
{
    if (cols() == 0 || index < 0)
        return {};
    return textMatrix(index / cols(), index % cols());
}

void Grid::setTextArray(int index, const QString& text)
{
    if (cols() == 0 || index < 0)
        return;
    setTextMatrix(index / cols(), index % cols(), text);
}

QString Grid::text() const { return textMatrix(row_, col_); }

void Grid::setText(const QString& text) { setTextMatrix(row_, col_, text); }

QVariant Grid::rowData(int r) const
{
    if (r < 0 || r >= rows())
        return {};
    return model_->rows_[size_t(r)].data;
}

const QVariant& Grid::rowValue(int r) const
{
    static const QVariant none;
    if (r < 0 || r >= rows())
        return none;
    return model_->rows_[size_t(r)].data;
}

int Grid::findRow(const std::function<bool(const QVariant& value)>& matches) const
{
    for (int r = fixedRows(); r < rows(); ++r)
        if (matches(model_->rows_[size_t(r)].data))
            return r;
    return -1;
}

void Grid::setRowData(int r, const QVariant& v)
{
    if (r < 0 || r >= rows())
        return;
    model_->rows_[size_t(r)].data = v;
}

void Grid::setFormatString(const QString& format)
{
    const int semi = format.indexOf(QLatin1Char(';'));
    const QString colPart = semi < 0 ? format : format.left(semi);
    const QString rowPart = semi < 0 ? QString() : format.mid(semi + 1);

    std::vector<Align> aligns;
    QStringList heads;
    if (!colPart.isEmpty() || semi < 0) {
        for (QString h : colPart.split(QLatin1Char('|'))) {
            Align a = Align::General;
            if (h.startsWith(QLatin1Char('<'))) a = Align::Left;
            else if (h.startsWith(QLatin1Char('^'))) a = Align::Centre;
            else if (h.startsWith(QLatin1Char('>'))) a = Align::Right;
            if (a != Align::General)
                h.remove(0, 1);
            aligns.push_back(a);
            heads << h;
        }
    }
    QStringList rowHeads;
    if (!rowPart.isEmpty()) {
        for (QString h : rowPart.split(QLatin1Char('|'))) {
            if (h.startsWith(QLatin1Char('<')) || h.startsWith(QLatin1Char('^')) || h.startsWith(QLatin1Char('>')))
                h.remove(0, 1);
            rowHeads << h;
        }
    }

    if (!heads.isEmpty())
        setCols(int(heads.size()));
    if (rowHeads.size() > rows())
        setRows(int(rowHeads.size()));
    if (rows() == 0 && !heads.isEmpty())
        setRows(1);

    const QFontMetrics fm(font());
    const int pad = 8;
    for (int c = 0; c < int(heads.size()); ++c) {
        model_->align_[size_t(c)] = aligns[size_t(c)];
        if (rows() > 0)
            model_->rows_[0].texts[c] = heads[c];
        setColumnWidth(c, fm.horizontalAdvance(heads[c]) + pad);
    }
    if (!rowHeads.isEmpty() && cols() > 0) {
        int widest = 0;
        for (int r = 0; r < int(rowHeads.size()); ++r) {
            if (r == 0 && !heads.isEmpty())
                continue;   // the corner keeps the first column's header
            model_->rows_[size_t(r)].texts[0] = rowHeads[r];
            widest = std::max(widest, fm.horizontalAdvance(rowHeads[r]));
        }
        setColumnWidth(0, std::max(columnWidth(0), widest + pad));
    }
    format_ = format;
    emit model_->dataChanged(model_->index(0, 0), model_->index(std::max(0, rows() - 1), std::max(0, cols() - 1)));
}

QString Grid::formatString() const { return format_; }

int Grid::colWidth(int c) const
{
    return c >= 0 && c < cols() ? pixelsToTwips(columnWidth(c)) : 0;
}

void Grid::setColWidth(int c, int twips)
{
    if (c < 0 || c >= cols())
        return;
    setColumnWidth(c, twips < 0 ? twipsToPixels(kDefaultColWidthTwips) : twipsToPixels(twips));
}

int Grid::rowHeight(int r) const
{
    return r >= 0 && r < rows() ? pixelsToTwips(QTableView::rowHeight(r)) : 0;
}

QColor Grid::cellBackColor(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return {};
    return model_->backColor(r, c);
}

void Grid::setCellBackColor(int r, int c, const QColor& color)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return;
    model_->styleFor(r, c).back = color;
    model_->cellChanged(r, c);
}

void Grid::setColumnBackColors(int c, const std::vector<QColor>& colors)
{
    const int first = fixedRows();
    const int last = std::min(rows(), first + int(colors.size())) - 1;
    if (c < 0 || c >= cols() || last < first)
        return;
    for (int r = first; r <= last; ++r)
        if (colors[size_t(r - first)].isValid())
            model_->styleFor(r, c).back = colors[size_t(r - first)];
    emit model_->dataChanged(model_->index(first, c), model_->index(last, c));
}

QColor Grid::cellForeColor(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return {};
    return model_->foreColor(r, c);
}

void Grid::setCellForeColor(int r, int c, const QColor& color)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return;
    model_->styleFor(r, c).fore = color;
    model_->cellChanged(r, c);
}

void Grid::setCellBold(int r, int c, bool bold)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return;
    model_->styleFor(r, c).bold = bold;
    model_->cellChanged(r, c);
}

bool Grid::cellBold(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return false;
    const CellStyle* s = model_->style(r, c);
    return s && s->bold;
}

int Grid::cellTextWidth(const QString& text, bool bold) const
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return 0;
    QFont f = font();
    if (bold)
        f.setBold(true);
    // The delegate's margin on both sides, and the grid line at the cell's right.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return QFontMetrics(f).horizontalAdvance(text.left(end)) + 2 * margin + (showGrid() ? 1 : 0);
}

int Grid::columnTextWidth(int c) const
{
    if (c < 0 || c >= cols())
        return 0;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int extra = 2 * margin + (showGrid() ? 1 : 0);
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics plain(font()), bold(boldFont);
    int widest = 0;
    for (int r = 0; r < rows(); ++r) {
        const QString& text = model_->rows_[size_t(r)].texts.at(c);
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        if (end == 0)
            continue;
        const CellStyle* st = model_->style(r, c);
        const QFontMetrics& fm = st && st->bold ? bold : plain;
        widest = std::max(widest, fm.horizontalAdvance(end == text.size() ? text : text.left(end)) + extra);
    }
    return widest;
}

void Grid::fitColumnsToTexts()
{
    for (int c = 0; c < cols(); ++c) {
        const int need = columnTextWidth(c);
        if (need > columnWidth(c))
            setColumnWidth(c, need);
    }
}

bool Grid::rowsOverflow(int height) const
{
    const int h = (height < 0 ? this->height() : height) - 2 * frameWidth();
    return verticalHeader()->length() > h;
}

int Grid::widthShowingColumns(int height) const
{
    return horizontalHeader()->length() + 2 * frameWidth()
         + (rowsOverflow(height) ? verticalScrollBar()->sizeHint().width() : 0);
}

int Grid::gridLeft() const { return pixelsToTwips(x()); }

void Grid::setGridLeft(int twips) { move(twipsToPixels(twips), y()); }

int Grid::gridWidth() const { return pixelsToTwips(width()); }

void Grid::setGridWidth(int twips) { resize(twipsToPixels(twips), height()); }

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
