#pragma once
// The player pre-registration window "Ejoueurs": one pre-registered player at a
// time, with registration number, club, licence, name, first name, birth date and sex.
#include "registration/registrationform.h"

class QLabel;
class QLineEdit;
class QRadioButton;

class PlayerRegistrationWindow : public RegistrationForm {
    Q_OBJECT
public:
    PlayerRegistrationWindow();

    // The window's procedures, run by its events.
    void InitPlayerRegistration();
    void PrepareNewPlayerEntry();
    void LoadOrProposePlayer();
    void LookUpPlayerLicence();
    void SavePlayer();
    void DeletePlayer();
    void ShowPlayerList();

protected:
    bool filterEvent(QObject* watched, QEvent* e) override;
    // Opened again from the main window's menu: a new entry, as at its first activation.
    void onOpenedAgain() override;

private:
    friend void TranslatePlayerRegistration(PlayerRegistrationWindow* w);
    void rebuildNumberList();
    // Empties the club, licence, name, first name and birth date boxes.
    void clearBoxes();
    void clearEntry();

    // The registration form's steps.
    void startFirstEntry() override { InitPlayerRegistration(); }
    void checkNumber() override { LoadOrProposePlayer(); }
    void prepareNewEntry() override { PrepareNewPlayerEntry(); }
    void lookUpLicence(int) override { LookUpPlayerLicence(); }
    bool shownNumberStored() override;
    int rowsInUse() const override { return 1; }
    QWidget* afterClub() const override;
    QWidget* afterFirstName(int) const override;

    QLabel* label6_ = nullptr;
    QLabel* label2_ = nullptr;
    QLineEdit* birth_ = nullptr;
    QRadioButton* male_ = nullptr;
    QRadioButton* female_ = nullptr;
};

// Caption procedure of the player pre-registration window.
void TranslatePlayerRegistration(PlayerRegistrationWindow* w);
