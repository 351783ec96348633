#pragma once
// What the team registration window "Eequipes" and the player pre-registration
// window "Ejoueurs" share: their blue frame; the number box "Equipe" with its check
// of a typed number; the club box "Société", which receives the club picked in the
// clubs list, and its label, a click on which shows that list; the licence, name and
// first name boxes of each player row and their keys; the list, delete and Ok
// buttons; the club check when the club box is left; and what both do when the window
// is activated, clicked, resized or closed. Each window makes these controls at its
// own places and in its own order, and says what its number, its look-up and its
// first entry are.
#include "platform/windows.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

struct DuplicateLicence;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class RegistrationForm : public WorkWindow {
    Q_OBJECT
public:
    ~RegistrationForm() override;

    // The number the number box shows, as its check left it.
    int shownNumber() const { return number_; }

protected:
    // The window `name`, captioned `title` until it is translated, at the registration
    // windows' place, its inside `heightTwips` high.
    RegistrationForm(const QString& name, const QString& title, int heightTwips);

    // The shared controls, geometry in twips. Each is made once, where the window
    // wants it among its own.
    enum class PlayerField { Licence, Name, FirstName };
    enum class Button { List, Delete, Ok };
    // The number box "Equipe": typed in, 12 points; its list holds the stored numbers.
    void makeNumberBox(int left, int top);
    // The club label "Label1" and the club box "Société" (bold, as long as a club name).
    void makeClubBox(int labelLeft, int labelTop, int boxLeft, int boxTop);
    // The caption over or beside a player field: "Label5", "Label3", "Label4".
    QLabel* makeCaption(PlayerField field, int left, int top, int width, int height);
    // The box of one field of player row `row`: "LicenceJ(row)", "NomJ(row)", "PrénomJ(row)".
    QLineEdit* makePlayerBox(PlayerField field, int row, int left, int top, int width, int height);
    // The buttons "Command1" (Liste), "SupprimerC" (Suppr., hidden until a row is loaded)
    // and "Okc" (Ok), 735 twips square.
    QPushButton* makeButton(Button button, int left, int top);
    // A button of the window's own, its tooltip its caption, 735 twips high.
    QPushButton* makeButton(const QString& name, const QString& text, int left, int top, int width);
    // A text box.
    QLineEdit* makeTextBox(const QString& name, int left, int top, int width, int height);
    // The horizontal line "Line1", 4320 twips long.
    void makeLine(int left, int top);

    QComboBox* numberBox() const { return numberBox_; }
    QLineEdit* clubBox() const { return club_; }
    QLineEdit* licenceBox(int row) const { return rows_.at(row).licence; }
    QLineEdit* nameBox(int row) const { return rows_.at(row).name; }
    QLineEdit* firstNameBox(int row) const { return rows_.at(row).firstName; }
    QPushButton* listButton() const { return list_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* okButton() const { return ok_; }

    // The captions and tooltips of the shared controls (messages 11, 13, 18 to 21).
    void translateForm();

    // The number box shows `number`, four digits, and the window keeps it.
    void showNumber(int number);
    // The number box lists `numbers` and shows `next`; no stored row is loaded.
    void fillNumberList(const QList<int>& numbers, int next);
    // The number typed in the number box when it is from 1 to highest + 1 (any number
    // from 1 when nothing is stored); otherwise says so (messages 81 and 82), shows the
    // highest number (1 when none), unloads and gives the box the focus.
    std::optional<int> acceptTypedNumber(int highest);
    // Whether the boxes show the stored row of the number shown.
    bool loaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }

    // Before a save, whether it goes on: the club box is filled (otherwise the club is
    // said to be needed, the clubs list shown and the box given the focus), and the
    // number box holds what its check left and names a row that is loaded or not
    // stored (otherwise the number is checked, its row loaded rather than overwritten).
    // False, with the refusal said and the focus placed, when the save cannot go on; also
    // false, saying nothing, for the click that left the club box for a club then refused
    // (the club question has answered it).
    bool readyToSave();
    // A refused save: the club is needed, the number is refused; the box gets the focus.
    void sayClubNeeded();
    void sayNumberRefused();
    // A licence looked up in row `row` is held already: says by whom and empties it,
    // or, when the whole row was the holder's, the whole row.
    void refuseDuplicateLicence(int row, const DuplicateLicence& holder, bool clearWholeRow);
    // Empties the club box and the player rows in use.
    void clearClubAndPlayers();

    // Runs a handler once: the focus events the handler itself raises are ignored.
    template <class F> void guarded(F&& f)
    {
        if (busy_ || isClosing())
            return;
        busy_ = true;
        guard(f);
        busy_ = false;
    }
    // A focus event of a box that the window answers: not the window's coming or
    // going, a message box or a list's popup, nor one raised while a handler runs.
    bool answersFocusEvent(QEvent* e) const;
    // The watched object is the combo box or its line edit.
    static bool isBox(QObject* watched, QComboBox* box);
    static bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
    // Enter or the right arrow, which move on from the boxes that say so.
    static bool movesOn(int key) { return isEnter(key) || key == Qt::Key_Right; }

    // What each window says.
    // The first activation: a new entry.
    virtual void startFirstEntry() = 0;
    // Each activation, once the first has started the entry.
    virtual void activated() {}
    // The number typed is checked: its stored row loaded, or the next number proposed.
    virtual void checkNumber() = 0;
    // The number box gets the focus: a new entry.
    virtual void prepareNewEntry() = 0;
    // The licence of row `row` is looked up.
    virtual void lookUpLicence(int row) = 0;
    // Whether the number shown names a stored row.
    virtual bool shownNumberStored() = 0;
    // How many player rows are in use.
    virtual int rowsInUse() const = 0;
    // Where the focus goes from the club box, and from the first name of row `row`.
    virtual QWidget* afterClub() const = 0;
    virtual QWidget* afterFirstName(int row) const = 0;
    // The club label is pressed: the clubs list shows beside the window.
    virtual void showClubListFromLabel();

    void onActivated() override;
    bool filterEvent(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    bool keyPressed(QObject* watched, int key);
    bool numberNeedsChecking();
    void boxLeft(QObject* watched, Qt::FocusReason reason);
    // The club box is left: a club not stored is offered for creation.
    void leaveClubBox(Qt::FocusReason reason);

    struct PlayerRow {
        QLineEdit* licence = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* firstName = nullptr;
    };

    bool busy_ = false;
    bool clubRefusedByClick_ = false;   // a click left the club box and the club was refused
    bool leavingPressSeen_ = false;     // ...and the press of that click has come
    bool initialised_ = false;   // the first activation has started the first entry
    bool loaded_ = false;        // the number box names a stored row whose fields the boxes show
    int number_ = 1;

    QComboBox* numberBox_ = nullptr;
    QLabel* label1_ = nullptr;
    QLineEdit* club_ = nullptr;
    QLabel* captions_[3] = {nullptr, nullptr, nullptr};   // by PlayerField
    std::vector<PlayerRow> rows_;
    QPushButton* list_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* ok_ = nullptr;
};
