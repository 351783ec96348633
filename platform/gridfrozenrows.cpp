/*
 * Lets the fixed-row view skip a repaint. watch counts every change of shape, and separately the
 * row inserts and removals that start in the body.
 */
#include "platform/gridfrozenrows.h"

#include "platform/gridinternal.h"
#include "platform/gridmodel.h"

void FrozenRows::watch(const GridModel* model)
{
    GridInternal::countShapeChanges(model, this, &changes_);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [this, model](const QModelIndex&, int first, int) {
            if (first >= model->fixedRows_)
                ++bodyChanges_;
        });
}

void FrozenRows::doItemsLayout()
{
    // When every counted change lay in the body, only geometries are updated instead of a full
    // layout.
    if (!GridInternal::takeUnseen(changes_, bodyChanges_))
        return QTableView::doItemsLayout();
    updateGeometries();
    GridInternal::endUnseenLayout(this);
}
