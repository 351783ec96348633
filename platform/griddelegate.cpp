/*
 * Paints each cell straight from the model's rows. It fills the cell's rectangle with the
 * highlight colour when Grid::isHighlighted reports the cell inside its own selected range, and
 * otherwise with the model's background. It then draws any text in the cell's foreground, bold and
 * alignment, inset by the same margin that the grid's width measurements count.
 */
#include "platform/griddelegate.h"

#include "platform/grid.h"
#include "platform/gridinternal.h"
#include "platform/gridmodel.h"

#include <QPainter>
#include <QStyle>

GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridModel* m = grid_->model_;
    const int r = index.row(), c = index.column();
    // An index outside the model's current size paints nothing, so rows_ is never read out of
    // range.
    if (r < 0 || r >= m->rowCount() || c < 0 || c >= m->columnCount())
        return;
    const bool high = grid_->isHighlighted(r, c);
    painter->fillRect(option.rect, high ? option.palette.color(QPalette::Active, QPalette::Highlight)
                                        : m->backColor(r, c));
    const QString& text = m->rows_[size_t(r)].texts.at(c);
    if (text.isEmpty())
        return;
    const GridCellStyle* s = m->style(r, c);
    const bool bold = s && s->bold;
    // The painter is shared from cell to cell, so a bold cell sets its font and restores it
    // afterwards, and a plain cell resets a font that differs from the option's.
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

int GridDelegate::textMargin(const QWidget* widget) const
{
    // The margin is worked out on first use and kept in the mutable margin_, so later paints skip
    // the style query.
    if (margin_ < 0)
        margin_ = GridInternal::cellTextMargin(widget ? widget->style() : grid_->style(), widget);
    return margin_;
}
