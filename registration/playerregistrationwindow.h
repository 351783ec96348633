#pragma once
// The player pre-registration window "Ejoueurs": one pre-registered player at a
// time, with registration number, club, licence, name, first name, birth date and sex.
#include "platform/windows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class PlayerRegistrationWindow : public WorkWindow {
    Q_OBJECT
public:
    PlayerRegistrationWindow();
    ~PlayerRegistrationWindow() override;

    // The window's procedures, run by its events.
    void InitPlayerRegistration();
    void PrepareNewPlayerEntry();
    void LoadOrProposePlayer();
    void LookUpPlayerLicence();
    void SavePlayer();
    void DeletePlayer();
    void ShowPlayerList();

    int shownNumber() const { return mNumber; }

protected:
    void onActivated() override;
    bool filterEvent(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    friend void TranslatePlayerRegistration(PlayerRegistrationWindow* w);
    void showNumber(int number);
    void rebuildNumberList();
    void clearEntry();
    template <class F> void guarded(F&& f);

    bool mBusy = false;
    bool mInitialised = false;   // the first activation has started the first entry
    bool mLoaded = false;     // the number box names a stored player whose row the boxes show
    int mNumber = 1;

    QLabel* mLabel6 = nullptr;
    QComboBox* mNumberBox = nullptr;
    QLabel* mLabel1 = nullptr;
    QLineEdit* mClub = nullptr;
    QLabel* mLabel5 = nullptr;
    QLineEdit* mLicence = nullptr;
    QLabel* mLabel3 = nullptr;
    QLineEdit* mName = nullptr;
    QLabel* mLabel4 = nullptr;
    QLineEdit* mFirstName = nullptr;
    QLabel* mLabel2 = nullptr;
    QLineEdit* mBirth = nullptr;
    QRadioButton* mMale = nullptr;
    QRadioButton* mFemale = nullptr;
    QPushButton* mList = nullptr;
    QPushButton* mDelete = nullptr;
    QPushButton* mOk = nullptr;
    QString mDialogTitle;
};

// Caption procedure of the player pre-registration window.
void TranslatePlayerRegistration(PlayerRegistrationWindow* w);
