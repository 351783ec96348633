#pragma once
// The table-B participation window "TableauB": the teams concerned by table B, green
// when they take part and red when they are left out; a click switches a team.
#include "platform/windows.h"

#include <vector>

class Grid;
struct ParticipationPrintLine;
class QPushButton;

class ParticipationWindow : public WorkWindow {
    Q_OBJECT
public:
    ParticipationWindow();
    // Rebuilds the list from the database for the current competition.
    void FillTableBParticipation();
    // The click on a row: switches its team.
    void ToggleRow(int row);
    // The print button: the list as it stands, taking part and left out.
    void PrintParticipation();
    // The list's rows as the printout takes them (state by the colour of column 0).
    std::vector<ParticipationPrintLine> PrintLines() const;

    Grid* lesEquipes_ = nullptr;
    QPushButton* imprimer_ = nullptr;

protected:
    void onActivated() override;
    void resizeEvent(QResizeEvent* e) override;
};

QWidget* CreateParticipationWindow();
