#pragma once
// Paints a cell straight from the grid's rows: its background, or the highlight
// colour over the selected range (the view itself selects nothing: the grid keeps its
// own Row/Col/RowSel/ColSel), then its text on one line, aligned, inside the margins
// the style gives item texts. No style item layout and no data() calls: a grid of
// thousands of rows repaints its visible cells at each change.
#include <QStyledItemDelegate>

class Grid;

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The horizontal margin the style puts around an item's text.
    int textMargin(const QWidget* widget) const;

    Grid* grid_;
    mutable int margin_ = -1;
};
