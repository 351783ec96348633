#pragma once
// Sorting the body rows of a grid by a key kept in each row's data, where the
// text of a column does not sort right (the round "C", "attente", the bye text),
// and placing one line in a sorted grid.
#include <QSet>
#include <QStringList>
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

// Puts one line of a sorted grid in step: the row whose value's first field is
// match is removed, then, when texts is given, a row with texts and data is
// inserted before the first row that `after` says sorts after it (`after` gets a
// row's value). *shown holds the matches the grid has a line for (kept up to date
// here): a match without one is not sought. Returns the row inserted, or 0 when none.
int PlaceGridLine(Grid* grid, QSet<int>* shown, int match, const QStringList* texts, const QVariant& data,
                  const std::function<bool(const QVariant& rowValue)>& after);
