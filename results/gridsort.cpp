#include "results/gridsort.h"

#include "platform/grid.h"
#include "results/resultgrids.h"

#include <algorithm>
#include <numeric>

void SortGridRowsBy(Grid* grid, const std::function<bool(const QVariant& a, const QVariant& b)>& less)
{
    const int first = grid->fixedRows();
    const int n = grid->rows() - first;
    const int cols = grid->cols();
    if (n < 2)
        return;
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
    const int origin = grid->cols() > 0 ? grid->columnViewportPosition(0) : 0;
    return ColumnUnderPointer(widths, x - origin, edgeToLeft);
}
