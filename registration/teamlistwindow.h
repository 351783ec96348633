#pragma once
// The teams list "listeq": the players of every team of the current competition,
// rebuilt at each activation together with the export file "listEquipes.csv".
#include "platform/windows.h"

#include <functional>

class Grid;
class QPushButton;

// The printout of every team that the list's print button runs. The honours list
// registers it (its detailed list of the teams); until then the button says so.
void setTeamListPrinter(std::function<void()> printer);

class TeamListWindow : public WorkWindow {
    Q_OBJECT
public:
    TeamListWindow();

    void FillTeamListAndExport();
    void SortTeamList(int column);
    void PrintTeamList();

    Grid* grid() const { return grid_; }

protected:
    void onActivated() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Grid* grid_ = nullptr;
    QPushButton* print_ = nullptr;
};

// Caption procedure of the teams list: names the current competition.
void TranslateTeamList(QWidget* w);
