/*
 * Reorders and edits the body rows of a Grid, the rows below its fixed rows, using each row's data
 * value as both sort key and match identity. SortGridRowsBy reads every key once, sorts row
 * numbers stably, writes all rows back through setAllRows and then reapplies the saved cell
 * colours. GridColumnAt turns a pixel offset into a column through ColumnUnderPointer.
 * PlaceGridLine keeps a sorted grid and the caller's set of shown matches in step.
 */
#include "results/gridsort.h"

#include "platform/grid.h"
#include "results/resultgrids.h"

#include <algorithm>
#include <numeric>

namespace {
// The first field of a row's value, read in place (no copy of the list).
int matchOf(const QVariant& rowValue)
{
    // Only a value that really is a QVariantList is read in place through constData; any other
    // value goes through toList.
    if (rowValue.metaType() != QMetaType::fromType<QVariantList>())
        return rowValue.toList().value(0).toInt();
    const auto* fields = static_cast<const QVariantList*>(rowValue.constData());
    return fields->isEmpty() ? 0 : fields->front().toInt();
}
} // namespace

void SortGridRowsBy(Grid* grid, const std::function<bool(const QVariant& a, const QVariant& b)>& less)
{
    const int first = grid->fixedRows();
    const int n = grid->rows() - first;
    const int cols = grid->cols();
    if (n < 2)
        return;
    // order holds absolute row numbers starting at first, so keys is sized to every row and
    // indexed by them; the slots of fixed rows stay empty.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), first);
    std::vector<QVariant> keys(size_t(grid->rows()));
    for (int r = first; r < grid->rows(); ++r)
        keys[size_t(r)] = grid->rowData(r);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return less(keys[size_t(a)], keys[size_t(b)]); });

    std::vector<QStringList> texts;
    std::vector<QVariant> data;
    std::vector<std::vector<QColor>> colours;
    texts.reserve(size_t(n));
    data.reserve(size_t(n));
    colours.reserve(size_t(n));
    for (int r : order) {
        QStringList t;
        std::vector<QColor> c;
        for (int col = 0; col < cols; ++col) {
            t << grid->textMatrix(r, col);
            c.push_back(grid->cellBackColor(r, col));
        }
        texts.push_back(t);
        data.push_back(keys[size_t(r)]);
        colours.push_back(std::move(c));
    }
    // setAllRows takes only texts and data, so the colours are set afterwards: row first+i gets
    // the colours of the i-th row in sorted order.
    grid->setAllRows(texts, data);
    for (int i = 0; i < n; ++i) {
        for (int col = 0; col < cols; ++col)
            grid->setCellBackColor(first + i, col, colours[size_t(i)][size_t(col)]);
    }
}

int GridColumnAt(const Grid* grid, int x, bool edgeToLeft)
{
    QList<int> widths;
    for (int c = 0; c < grid->cols(); ++c)
        widths << grid->columnWidth(c);
    // Subtracting the first column's viewport position makes a scrolled grid still measure from
    // that column's left edge.
    const int origin = grid->cols() > 0 ? grid->columnViewportPosition(0) : 0;
    return ColumnUnderPointer(widths, x - origin, edgeToLeft);
}

int PlaceGridLine(Grid* grid, QSet<int>* shown, int match, const QStringList* texts, const QVariant& data,
                  const std::function<bool(const QVariant& rowValue)>& after)
{
    const int first = grid->fixedRows();
    // The rows are sorted by `after`: its place is found by halving, and the line
    // it replaces stands there too unless its sort key changed (then it is sought).
    auto place = [&] {
        // Returns the first row at or after first for which after is true, or rows() when there is
        // none. For example, with after false for rows 1 and 2 and true for 3 and 4, the result is
        // 3.
        int low = first, high = grid->rows();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (after(grid->rowData(mid)))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    };
    int at = place();
    int old = -1;
    if (shown->contains(match)) {
        // The old line is looked for beside the insertion point first, and only then by a scan of
        // the whole grid.
        for (int r : {at - 1, at, at + 1})
            if (r >= first && r < grid->rows() && matchOf(grid->rowValue(r)) == match)
                old = r;
        if (old < 0)
            old = grid->findRow([match](const QVariant& v) { return matchOf(v) == match; });
    }
    if (old >= 0) {
        grid->removeRow(old);
        // Removing a row above the insertion point shifts the rows below it, so the place is
        // searched again.
        at = place();
    }
    shown->remove(match);
    if (!texts)
        return 0;
    grid->insertRow(at, *texts, data);
    shown->insert(match);
    return at;
}
