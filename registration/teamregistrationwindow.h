#pragma once
// The team registration window "Eequipes": one team at a time of the current
// competition, with its players, its club and the tables it is entered for.
#include "registration/registrationform.h"

#include <array>

class CompetitionChooser;
class QCheckBox;
class QLabel;
class QPushButton;

class TeamRegistrationWindow : public RegistrationForm {
    Q_OBJECT
public:
    // Returns nullptr (after opening the competition record) when there is no
    // competition to register teams for.
    static QWidget* create();
    TeamRegistrationWindow();

    // The window's procedures, run by its events.
    void InitTeamRegistration();
    void ShowCompetitionChooserOnly();
    void SelectCompetition();
    void PrepareNewTeamEntry();
    void LoadOrProposeTeam();
    void ShowTeamList();
    void SaveTeam();
    void DeleteTeam();
    void LookUpTeamLicences(int slot);

    int playersPerTeam() const;
    int shownCompetition() const { return competition_; }
    // The operator has allowed mixed-club ("*Panachée") teams, typed or imported;
    // withdrawn when the window is made and each time it chooses another competition.
    bool mixedTeamsAllowed() const { return mixedTeamsAllowed_; }

protected:
    bool filterEvent(QObject* watched, QEvent* e) override;

private:
    friend void TranslateTeamRegistration(TeamRegistrationWindow* w);
    // The constructor's steps, in the order the controls are made.
    void buildCompetitionHeader();
    void buildTableBoxes();
    void buildEntryBoxes();
    void buildButtons();
    void setEntryTabOrder();
    void watchEntryBoxes();
    void connectButtons();
    void fillCompetitionLabels(int competition);
    void rebuildTeamList();
    void setTeamCount(int count);
    void clearEntry();
    // After a save or an import: the list read again, the boxes emptied for a new team.
    void readyForNextTeam();
    void showPlayerRows();
    void setEntryControlsVisible(bool visible);

    // The registration form's steps.
    void startFirstEntry() override { InitTeamRegistration(); }
    // The clubs list stands beside the window at each coming back.
    void activated() override;
    void checkNumber() override { LoadOrProposeTeam(); }
    void prepareNewEntry() override { PrepareNewTeamEntry(); }
    void lookUpLicence(int row) override { LookUpTeamLicences(row); }
    bool shownNumberStored() override;
    int rowsInUse() const override { return playersPerTeam(); }
    QWidget* afterClub() const override;
    QWidget* afterFirstName(int row) const override;
    // The club column fills the list shown from the label.
    void showClubListFromLabel() override;

    bool mixedTeamsAllowed_ = false;
    int competition_ = 0;

    QLabel* lReference_ = nullptr;
    CompetitionChooser* reference_ = nullptr;
    QLabel* category_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* type_ = nullptr;
    QLabel* place_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* label8_ = nullptr;
    std::array<QCheckBox*, 2> level_{};
    std::array<QLabel*, 2> levelLabel_{};
    QLabel* label2_ = nullptr;
    QPushButton* import_ = nullptr;
    QString importDialogTitle_;
};

// Caption procedure of the team registration window; also withdraws the
// mixed-team permission.
void TranslateTeamRegistration(TeamRegistrationWindow* w);
