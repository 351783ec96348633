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
    int shownCompetition() const { return mCompetition; }
    int shownTeam() const { return mTeamNumber; }

protected:
    void onActivated() override;
    bool filterEvent(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    friend void TranslateTeamRegistration(TeamRegistrationWindow* w);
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

    bool mInitialised = false;
    bool mBusy = false;
    bool mTeamLoaded = false;   // the number box names a stored team whose rows the fields show
    bool mClubRefusedByClick = false;   // a click left the club box and the club was refused
    bool mLeavingPressSeen = false;     // ...and the press of that click has come
    int mCompetition = 0;
    int mTeamNumber = 1;
    int mTeamCount = 0;

    QLabel* mLReference = nullptr;
    CompetitionChooser* mReference = nullptr;
    QLabel* mCategory = nullptr;
    QLabel* mDate = nullptr;
    QLabel* mType = nullptr;
    QLabel* mPlace = nullptr;
    QLabel* mLabel7 = nullptr;
    QLabel* mLabel8 = nullptr;
    std::array<QCheckBox*, 2> mLevel{};
    std::array<QLabel*, 2> mLevelLabel{};
    QLabel* mLabel2 = nullptr;
    QComboBox* mTeam = nullptr;
    QLabel* mLabel5 = nullptr;
    QLabel* mLabel3 = nullptr;
    QLabel* mLabel4 = nullptr;
    std::array<QLineEdit*, 4> mLicence{};
    std::array<QLineEdit*, 4> mName{};
    std::array<QLineEdit*, 4> mFirstName{};
    QLabel* mLabel1 = nullptr;
    QLineEdit* mClub = nullptr;
    QPushButton* mList = nullptr;
    QPushButton* mImport = nullptr;
    QPushButton* mDelete = nullptr;
    QPushButton* mOk = nullptr;
    QWidget* mLine = nullptr;
    QString mImportDialogTitle;
};

// Caption procedure of the team registration window; also withdraws the
// mixed-team permission.
void TranslateTeamRegistration(TeamRegistrationWindow* w);
