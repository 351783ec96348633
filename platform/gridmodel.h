#pragma once
// The grid's table model and its storage: the texts of each row, the value kept beside
// it, the cell colours and the column alignments. Only the grid's own files include it;
// the rest of the program goes through Grid (platform/grid.h).
#include "platform/grid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// How a column places its texts: General puts a number on the right, any other text
// on the left.
enum class GridAlign { General, Left, Centre, Right };

struct GridCellStyle {
    QColor back, fore;
    bool bold = false;
};

struct GridRow {
    QStringList texts;
    QVariant data;
    std::vector<GridCellStyle> styles;   // empty until a cell of the row is styled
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

// The model the grid's two views show. The grid reads and writes its rows in place
// and tells the views through cellChanged or dataChanged; changes of the shape go
// through the functions below, which send the model's signals.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    bool isFixed(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }

    // The style of a cell, null while the cell has none; styleFor makes it.
    const GridCellStyle* style(int r, int c) const
    {
        const GridRow& row = rows_[size_t(r)];
        return size_t(c) < row.styles.size() ? &row.styles[size_t(c)] : nullptr;
    }
    GridCellStyle& styleFor(int r, int c);

    QColor backColor(int r, int c) const;
    QColor foreColor(int r, int c) const;
    Qt::Alignment alignment(int r, int c) const;

    void cellChanged(int r, int c) { emit dataChanged(index(r, c), index(r, c)); }

    void setRowCount(int n);
    void setColCount(int n);
    void setFixed(int fr, int fc);
    void replaceBody(const std::vector<QStringList>& texts, const std::vector<QVariant>& data);
    void insertBodyRow(int at, const QStringList& texts, const QVariant& data);
    void removeBodyRow(int at);
    void sortBody(int c, Grid::SortOrder order);

    GridRows rows_;
    int cols_ = 2;
    int fixedRows_ = 1, fixedCols_ = 1;
    std::vector<GridAlign> align_;
};
