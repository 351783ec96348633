#pragma once
// The players list "listjo": the pre-registered players, rebuilt at each activation,
// sorted by a right-click on a column, printed as shown.
#include "platform/windows.h"

#include <QStringList>
#include <QVector>

class Grid;
class QPushButton;

// One row per pre-registered player, ordered by name then club: the six cells.
QVector<QStringList> PlayerListRows();
// The six column headers (their widths set the columns').
QStringList PlayerListHeaders();

class PlayerListWindow : public WorkWindow {
    Q_OBJECT
public:
    PlayerListWindow();

    void FillPlayerList();
    void SortPlayerList(int column);
    void PrintPlayerList();

    Grid* grid() const { return grid_; }

protected:
    void onActivated() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Grid* grid_ = nullptr;
    QPushButton* print_ = nullptr;
    bool printing_ = false;
};

// Caption procedure of the players list.
void TranslatePlayerList(QWidget* w);
