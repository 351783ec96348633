#pragma once
// The team registration window "Eequipes": one team at a time of the current
// competition, with its players, its club and the tables it is entered for.
#include "platform/windows.h"

#include <array>

class CompetitionChooser;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TeamRegistrationWindow : public WorkWindow {
    Q_OBJECT
public:
    // Returns nullptr (after opening the competition record) when there is no
    // competition to register teams for.
    static QWidget* create();
    TeamRegistrationWindow();
    ~TeamRegistrationWindow() override;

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
    int shownTeam() const { return teamNumber_; }
    // The operator has allowed mixed-club ("*Panachée") teams, typed or imported;
    // withdrawn when the window is made and each time it chooses another competition.
    bool mixedTeamsAllowed() const { return mixedTeamsAllowed_; }

protected:
    void onActivated() override;
    bool filterEvent(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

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
    void showTeamNumber(int team);
    void clearEntry();
    void showPlayerRows();
    void setEntryControlsVisible(bool visible);
    void showClubListFromLabel();
    // Runs a handler once: focus events raised by the handler itself are ignored.
    template <class F> void guarded(F&& f);

    bool initialised_ = false;
    bool busy_ = false;
    bool teamLoaded_ = false;   // the number box names a stored team whose rows the fields show
    bool clubRefusedByClick_ = false;   // a click left the club box and the club was refused
    bool leavingPressSeen_ = false;     // ...and the press of that click has come
    bool mixedTeamsAllowed_ = false;
    int competition_ = 0;
    int teamNumber_ = 1;
    int teamCount_ = 0;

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
    QComboBox* team_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    std::array<QLineEdit*, 4> licence_{};
    std::array<QLineEdit*, 4> name_{};
    std::array<QLineEdit*, 4> firstName_{};
    QLabel* label1_ = nullptr;
    QLineEdit* club_ = nullptr;
    QPushButton* list_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* ok_ = nullptr;
    QWidget* line_ = nullptr;
    QString importDialogTitle_;
};

// Caption procedure of the team registration window; also withdraws the
// mixed-team permission.
void TranslateTeamRegistration(TeamRegistrationWindow* w);
