#pragma once
// The window "listequipe": the teams of the result entry's competition (number,
// first player, club). A click takes the team's match into the entry boxes (the
// one still to play, else that of the current round, else the last one played:
// FindPickedTeamMatch) and closes the picker; a right click sorts by the column
// under the pointer.
#include "platform/windows.h"

class Grid;

class TeamPickerWindow : public WorkWindow {
    Q_OBJECT
public:
    TeamPickerWindow();

protected:
    bool filterEvent(QObject* watched, QEvent* event) override;

private:
    void fillTeamPicker();
    void sortTeamPicker(int x);
    void pickTeamMatch(int row);

    Grid* grid_ = nullptr;   // "Les_équipes"
    bool pickOnClick_ = false;
    int competition_ = 0;
};

// Caption of the team picker.
void TranslateTeamPicker(QWidget* window);
