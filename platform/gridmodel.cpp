/*
 * Holds the grid's cells as a vector of rows, each with its texts, styles created on first write,
 * and a row value, plus per-column alignment and the fixed counts. Grid and the delegate read
 * rows_ directly, while data() serves the same values to Qt's views. Changes of size go through
 * begin/end row or column signals so the views follow them. Setting the fixed counts, replacing
 * the body and sorting reset the whole model instead.
 */
#include "platform/gridmodel.h"

#include "platform/textfold.h"

#include <QFont>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace {

// Header cells look like buttons, as the fixed cells of the old grids did.
const QColor kFixedBack(0xD4, 0xD0, 0xC8);
// The colours of a cell whose style sets none.
const QColor kCellBack(Qt::white);
const QColor kCellFore(Qt::black);

// A whole text that reads as a number ("12", " -3,5 ", "1e3").
bool parseNumber(const QString& text, double* value)
{
    // Trimming lets " -3,5 " parse. A comma becomes the decimal point only when the text has no
    // dot, so "3,5" reads as 3.5.
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (!t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The C locale keeps parsing independent of the user's locale. value may be null when only the
    // yes/no answer is needed, as in alignment().
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok && value)
        *value = v;
    return ok;
}

// The leading number of a text, 0 when it starts with none ("12 pts" -> 12).
double leadingNumber(const QString& text)
{
    // Compiled once. For "  -2,5e1 pts" it captures "-2,5e1", which becomes "-2.5e1" and gives
    // -25.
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

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Every row holds exactly cols_ texts, so texts.at(c) is valid for any c below cols_; the
    // constructor, setRowCount, setColCount, replaceBody and insertBodyRow all keep that.
    rows_.resize(2);
    for (size_t r = 0; r < rows_.size(); ++r)
        rows_[r].texts = QStringList(QList<QString>(cols_));
    align_.resize(cols_, GridAlign::General);
}

GridCellStyle& GridModel::styleFor(int r, int c)
{
    // A row gets style slots only when a style is first written, and then one per column; rows
    // never styled keep an empty vector, which readers see as a null style.
    GridRow& row = rows_[size_t(r)];
    if (row.styles.size() < size_t(cols_))
        row.styles.resize(size_t(cols_));
    return row.styles[size_t(c)];
}

QColor GridModel::backColor(int r, int c) const
{
    const GridCellStyle* s = style(r, c);
    // An explicit colour wins; otherwise fixed cells take the header shade and body cells white.
    if (s && s->back.isValid())
        return s->back;
    return isFixed(r, c) ? kFixedBack : kCellBack;
}

QColor GridModel::foreColor(int r, int c) const
{
    const GridCellStyle* s = style(r, c);
    return s && s->fore.isValid() ? s->fore : kCellFore;
}

// General columns put a number on the right, any other text on the left.
Qt::Alignment GridModel::alignment(int r, int c) const
{
    // A column beyond align_ counts as General: "12" is then drawn on the right and "abc" on the
    // left.
    GridAlign a = c < int(align_.size()) ? align_[size_t(c)] : GridAlign::General;
    if (a == GridAlign::General)
        a = parseNumber(rows_[size_t(r)].texts.at(c), nullptr) ? GridAlign::Right : GridAlign::Left;
    const Qt::Alignment h = a == GridAlign::Right ? Qt::AlignRight
                          : a == GridAlign::Centre ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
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
    // A default font with only bold set, and only for bold cells.
    case Qt::FontRole: {
        const GridCellStyle* s = style(r, c);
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

void GridModel::setRowCount(int n)
{
    // A negative count becomes 0. Growing adds rows of empty texts; shrinking drops the last rows
    // with their styles and values.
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
    // fixedRows_ never exceeds the row count.
    fixedRows_ = std::min(fixedRows_, n);
}

void GridModel::setColCount(int n)
{
    n = std::max(0, n);
    // An unchanged count emits no signals.
    if (n == cols_)
        return;
    const bool grow = n > cols_;
    if (grow)
        beginInsertColumns({}, cols_, n - 1);
    else
        beginRemoveColumns({}, n, cols_ - 1);
    // Growing leaves short style vectors as they are, and styleFor extends them on the next write;
    // shrinking also cuts styles beyond the new count.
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
    align_.resize(size_t(n), GridAlign::General);
    cols_ = n;
    fixedCols_ = std::min(fixedCols_, n);
    if (grow)
        endInsertColumns();
    else
        endRemoveColumns();
}

void GridModel::setFixed(int fr, int fc)
{
    // A reset, since the change of fixed cells recolours whole rows and columns. The counts are
    // clamped: setFixed(5, 1) on 3 rows keeps 3 fixed rows.
    beginResetModel();
    fixedRows_ = std::clamp(fr, 0, int(rows_.size()));
    fixedCols_ = std::clamp(fc, 0, cols_);
    endResetModel();
}

void GridModel::replaceBody(const std::vector<QStringList>& texts, const std::vector<QVariant>& data)
{
    beginResetModel();
    // The fixed rows stay and the body goes. Each new row is cut or padded to cols_ (["a","b","c"]
    // with 2 columns keeps ["a","b"]), and rows beyond data get an empty value.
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

// at must lie between 0 and rowCount; nothing here checks it.
void GridModel::insertBodyRow(int at, const QStringList& texts, const QVariant& data)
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

void GridModel::removeBodyRow(int at)
{
    beginRemoveRows({}, at, at);
    rows_.erase(size_t(at));
    endRemoveRows();
}

void GridModel::sortBody(int c, Grid::SortOrder order)
{
    // A body of fewer than two rows has nothing to sort.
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
    // Keys are built once per row, so comparisons never parse texts again.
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
            // Every text becomes a number: texts with no leading number sort as 0.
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
    // Two numbers compare by value ("9" before "10"); otherwise the texts compare, so in a generic
    // sort "10" against "abc" is a text comparison.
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
    // idx lists the old body positions in their sorted order; reordering the whole row keeps its
    // styles and value with it.
    beginResetModel();
    rows_.reorder(first, idx);
    endResetModel();
}
