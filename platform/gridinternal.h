#pragma once
// What the grid's own files share: the default sizes of its cells and the margin of
// their texts, and the counting of the model's changes by which its views tell a
// layout that can skip repainting. Only the grid's files include it.
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace GridInternal {

constexpr int kDefaultRowHeightTwips = 240;
constexpr int kDefaultColWidthTwips = 960;

// The margin a cell keeps on each side of its text, the one the style puts around an
// item's text: the delegate paints inside it, the widths the grid measures count it.
inline int cellTextMargin(const QStyle* style, const QWidget* widget)
{
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// Counts every change of the model's shape into *count.
inline void countShapeChanges(const QAbstractItemModel* model, QObject* context, int* count)
{
    QObject::connect(model, &QAbstractItemModel::modelReset, context, [count] { ++*count; });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, context, [count] { ++*count; });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        QObject::connect(model, signal, context, [count] { ++*count; });
}

// True when each change counted since the last layout left the rows in view as
// they were; both counts start again either way.
inline bool takeUnseen(int& changes, int& unseen)
{
    const bool all = changes > 0 && changes == unseen;
    changes = unseen = 0;
    return all;
}

// The end of a layout that repaints nothing: the table view holds its row header's
// updates back while rows are removed, until the next layout (QTableView::rowCountChanged
// turns them off, QTableView::doItemsLayout on again).
inline void endUnseenLayout(QTableView* view)
{
    if (!view->verticalHeader()->updatesEnabled())
        view->verticalHeader()->setUpdatesEnabled(true);
}

} // namespace GridInternal
