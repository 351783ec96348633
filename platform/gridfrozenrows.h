#pragma once
// The view of the grid's fixed rows, laid over the top of its scrolling body. Rows
// inserted or removed below them leave what it shows as it was: it then lays itself
// out again without repainting.
#include <QTableView>

class GridModel;

class FrozenRows : public QTableView {
public:
    explicit FrozenRows(QWidget* parent) : QTableView(parent) {}

    // Follows the model's changes of shape, telling those below the fixed rows.
    void watch(const GridModel* model);

    void doItemsLayout() override;

private:
    int changes_ = 0, bodyChanges_ = 0;
};
