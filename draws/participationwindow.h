#pragma once
// The table-B participation window "TableauB": the teams concerned by table B of the
// current competition, green when they take part and red when they are left out; a
// click switches the team of the line pressed.
#include "draws/participation.h"
#include "platform/windows.h"

#include <optional>
#include <vector>

class Grid;
struct ParticipationPrintLine;
class QPushButton;

class ParticipationWindow : public WorkWindow {
    Q_OBJECT
public:
    ParticipationWindow();
    // Reads the list from the database for the current competition, and shows it
    // when it differs from the lines shown.
    void FillTableBParticipation();
    // Switches the team of the line shown in that row.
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

private:
    // A left press on a team's line, as the operator saw it.
    struct Press {
        int row = 0;
        quint64 fill = 0;   // the lines shown then
    };
    void notePress(int row);
    void releaseClick(int row);

    int shown_ = -1;                    // the competition of the lines shown (-1: none read yet)
    std::vector<ParticipationLine> lines_;
    quint64 fills_ = 0;                 // counts the times other lines were shown
    std::optional<Press> press_;
};

QWidget* CreateParticipationWindow();
