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

    int shownNumber() const { return number_; }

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

    bool busy_ = false;
    bool initialised_ = false;   // the first activation has started the first entry
    bool loaded_ = false;     // the number box names a stored player whose row the boxes show
    int number_ = 1;

    QLabel* label6_ = nullptr;
    QComboBox* numberBox_ = nullptr;
    QLabel* label1_ = nullptr;
    QLineEdit* club_ = nullptr;
    QLabel* label5_ = nullptr;
    QLineEdit* licence_ = nullptr;
    QLabel* label3_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* label4_ = nullptr;
    QLineEdit* firstName_ = nullptr;
    QLabel* label2_ = nullptr;
    QLineEdit* birth_ = nullptr;
    QRadioButton* male_ = nullptr;
    QRadioButton* female_ = nullptr;
    QPushButton* list_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* ok_ = nullptr;
    QString dialogTitle_;
};

// Caption procedure of the player pre-registration window.
void TranslatePlayerRegistration(PlayerRegistrationWindow* w);
