#pragma once
// Sorting the body rows of a grid by a key kept in each row's data, where the
// text of a column does not sort right (the round "C", "attente", the bye text).
#include <QVariant>
#include <functional>

class Grid;

// Stable: rows with equal keys keep their order. Texts, colours and row data move
// with their rows.
void SortGridRowsBy(Grid* grid, const std::function<bool(const QVariant& a, const QVariant& b)>& less);

// The column under a press at x (pixels in the grid's viewport), measured from the
// left edge of the grid's first column by the column widths; cols() when it lies
// right of every column.
int GridColumnAt(const Grid* grid, int x, bool edgeToLeft = false);
