/*
 * Holds what the two registration windows share: it builds the shared controls at the places each
 * window asks, and turns the key presses and focus changes of the number, club and player boxes
 * into calls to the pure virtual steps that each window overrides. The busy_ flag set by guarded()
 * keeps the focus events raised by a running handler from being answered. number_ and loaded_
 * record what the number box last settled on, and readyToSave reads them before any save. Each
 * activation makes this form the clubs list's receiver; closing and destruction release it.
 */
#include "registration/registrationform.h"
#include "core/messages.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "core/windowids.h"
#include "platform/dialogs.h"
#include "platform/textboxlimit.h"
#include "platform/twips.h"
#include "registration/clublistwindow.h"
#include "registration/clubs.h"
#include "registration/formwidgets.h"
#include "registration/teams.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
const QString kClubNeeded = QStringLiteral("Le nom du club est obligatoire");

// A number typed in a box; 0 when the text is not a whole number that fits, -1 when negative.
int typedNumber(const QString& text)
{
    // Parsed as a long long so that values beyond int are caught instead of wrapping. " 12 " gives
    // 12, "-3" gives -1, and "abc" or "3000000000" gives 0.
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 2147483647LL)
        return ok && v < 0 ? -1 : 0;
    return int(v);
}

// Messages 81 and 82, joined by a CRLF line break.
QString numberRefusedText() { return msg(81) + kLineBreak + msg(82); }

// The player fields, in the order of RegistrationForm::PlayerField.
struct FieldDesign {
    const char* box;       // the box's name, its row after it
    const char* caption;   // the caption's name and text
    const char* text;
    int message;           // the caption's message
};
// Indexed by int(PlayerField), so the entries must stay in the enum's order: Licence, Name,
// FirstName. The %1 in each box name takes the row number.
constexpr FieldDesign kFields[3] = {
    {"LicenceJ(%1)", "Label5", "Licence", 21},
    {"NomJ(%1)", "Label3", "Nom", 19},
    {"PrénomJ(%1)", "Label4", "Prénom", 20},
};
} // namespace

// Placed at 3060, 1845 twips, 5220 wide; autofill is needed for the blue palette colour to paint
// the background.
RegistrationForm::RegistrationForm(const QString& name, const QString& title, int heightTwips) : WorkWindow(name)
{
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(pal);
    setTwipsGeometry(this, 3060, 1845, 5220, heightTwips);
}

// Releases this form as the clubs list's receiving form.
RegistrationForm::~RegistrationForm()
{
    ClubListWindow::releaseReceivingForm(this);
}

void RegistrationForm::makeNumberBox(int left, int top)
{
    numberBox_ = new QComboBox(this);
    numberBox_->setObjectName(QStringLiteral("Equipe"));
    // NoInsert keeps typed numbers out of the list, and the null completer stops typing from being
    // completed from the stored numbers.
    numberBox_->setEditable(true);
    numberBox_->setInsertPolicy(QComboBox::NoInsert);
    numberBox_->setCompleter(nullptr);
    QFont f = numberBox_->font();
    f.setPointSize(12);
    numberBox_->setFont(f);
    setTwipsGeometry(numberBox_, left, top, 1215, 420);
    // The filter goes on both the combo box and its line edit, since the keys and focus changes of
    // a typed entry reach the line edit.
    numberBox_->installEventFilter(this);
    if (numberBox_->lineEdit())
        numberBox_->lineEdit()->installEventFilter(this);
}

void RegistrationForm::makeClubBox(int labelLeft, int labelTop, int boxLeft, int boxTop)
{
    label1_ = MakeFormLabel(this, QStringLiteral("Label1"), QStringLiteral("Société"), labelLeft, labelTop, 1815, 375);
    label1_->installEventFilter(this);
    club_ = makeTextBox(QStringLiteral("Société"), boxLeft, boxTop, 3375, 375);
    LimitTextBox(club_, kClubNameLength);
    QFont f = club_->font();
    f.setBold(true);
    club_->setFont(f);
    club_->installEventFilter(this);
}

QLabel* RegistrationForm::makeCaption(PlayerField field, int left, int top, int width, int height)
{
    const FieldDesign& d = kFields[int(field)];
    // A reference to the slot, so that translateForm later finds each caption that was made.
    QLabel*& caption = captions_[int(field)];
    caption = MakeFormLabel(this, QLatin1String(d.caption), QString::fromUtf8(d.text), left, top, width, height);
    return caption;
}

QLineEdit* RegistrationForm::makePlayerBox(PlayerField field, int row, int left, int top, int width, int height)
{
    QLineEdit* box = makeTextBox(QString::fromUtf8(kFields[int(field)].box).arg(row), left, top, width, height);
    box->setProperty("controlIndex", row);
    box->installEventFilter(this);
    // rows_ grows to row + 1, so rows may be made in any order; fields not yet made stay null.
    if (rows_.size() <= size_t(row))
        rows_.resize(row + 1);
    PlayerRow& r = rows_[row];
    (field == PlayerField::Licence ? r.licence : field == PlayerField::Name ? r.name : r.firstName) = box;
    return box;
}

QPushButton* RegistrationForm::makeButton(Button button, int left, int top)
{
    switch (button) {
    case Button::List:
        return list_ = makeButton(QStringLiteral("Command1"), QStringLiteral("Liste"), left, top, 735);
    case Button::Delete:
        // Hidden when created; the window shows it once a stored row is loaded.
        delete_ = makeButton(QStringLiteral("SupprimerC"), QStringLiteral("Suppr."), left, top, 735);
        delete_->hide();
        return delete_;
    case Button::Ok:
        ok_ = makeButton(QStringLiteral("Okc"), QStringLiteral("Ok"), left, top, 735);
        return ok_;
    }
    return nullptr;
}

QPushButton* RegistrationForm::makeButton(const QString& name, const QString& text, int left, int top, int width)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setToolTip(text);
    // Every such button is 735 twips high, whatever its width.
    setTwipsGeometry(b, left, top, width, 735);
    return b;
}

QLineEdit* RegistrationForm::makeTextBox(const QString& name, int left, int top, int width, int height)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    setTwipsGeometry(box, left, top, width, height);
    return box;
}

void RegistrationForm::makeLine(int left, int top)
{
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    setTwipsGeometry(line, left, top, 4320, 15);
}

void RegistrationForm::translateForm()
{
    label1_->setText(msg(18));
    // Only captions that were made are translated; a window may make fewer than three.
    for (int field = 0; field < 3; ++field)
        if (captions_[field])
            captions_[field]->setText(msg(kFields[field].message));
    list_->setToolTip(msg(11));
    ok_->setToolTip(msg(13));
}

void RegistrationForm::showNumber(int number)
{
    number_ = number;
    // Clearing the selection first makes the edit text the only thing shown, for example "0007"
    // for 7; numberNeedsChecking compares the box text with this form.
    numberBox_->setCurrentIndex(-1);
    numberBox_->setEditText(ZeroPad(number, 4));
}

void RegistrationForm::fillNumberList(const QList<int>& numbers, int next)
{
    numberBox_->clear();
    for (int n : numbers)
        numberBox_->addItem(ZeroPad(n, 4), n);
    showNumber(next);
    loaded_ = false;
}

std::optional<int> RegistrationForm::acceptTypedNumber(int highest)
{
    const int n = typedNumber(numberBox_->currentText());
    // With highest 5, 1 to 6 are accepted and 7 is refused, showing 5. With nothing stored, any
    // number from 1 is accepted; "0" or "abc" reads as 0 and is refused, showing 1.
    if (n >= 1 && (highest <= 0 || n <= highest + 1))
        return n;
    messageBox(numberRefusedText());
    showNumber(highest > 0 ? highest : 1);
    loaded_ = false;
    numberBox_->setFocus();
    return std::nullopt;
}

bool RegistrationForm::readyToSave()
{
    // The flag is spent on this single refused save; the next click saves normally.
    if (clubRefusedByClick_) {
        clubRefusedByClick_ = false;
        return false;
    }
    if (club_->text().trimmed().isEmpty()) {
        messageBox(kClubNeeded);
        ShowClubListBeside(this);
        club_->setFocus();
        return false;
    }
    // Checked last, so the club question comes before the number check.
    if (numberNeedsChecking()) {
        checkNumber();
        return false;
    }
    return true;
}

bool RegistrationForm::numberNeedsChecking()
{
    // Examples: number_ is 6 but the operator typed "0003" without leaving the box, so the texts
    // differ; or "0003" is shown, unloaded, and 3 is stored, so the check loads it instead of
    // overwriting it.
    return numberBox_->currentText() != ZeroPad(number_, 4) || (!loaded_ && shownNumberStored());
}

void RegistrationForm::sayClubNeeded()
{
    messageBox(kClubNeeded);
    club_->setFocus();
}

void RegistrationForm::sayNumberRefused()
{
    messageBox(numberRefusedText());
    numberBox_->setFocus();
}

void RegistrationForm::refuseDuplicateLicence(int row, const DuplicateLicence& holder, bool clearWholeRow)
{
    // at() throws for a row that was never made.
    const PlayerRow& r = rows_.at(row);
    messageBox(DuplicateLicenceText(holder));
    r.licence->clear();
    if (clearWholeRow) {
        r.name->clear();
        r.firstName->clear();
        r.name->setFocus();
    } else {
        r.licence->setFocus();
    }
}

void RegistrationForm::clearClubAndPlayers()
{
    club_->clear();
    // Rows beyond rowsInUse() are left as they are.
    for (int i = 0; i < rowsInUse(); ++i) {
        rows_[i].licence->clear();
        rows_[i].name->clear();
        rows_[i].firstName->clear();
    }
}

bool RegistrationForm::answersFocusEvent(QEvent* e) const
{
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    // Moving to another window, to a message box or to a list's popup is no leaving of the box.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !busy_ && !isClosing();
}

bool RegistrationForm::isBox(QObject* watched, QComboBox* box)
{
    return watched == box || watched == box->lineEdit();
}

void RegistrationForm::showClubListFromLabel() { ShowClubListBeside(this); }

void RegistrationForm::leaveClubBox(Qt::FocusReason reason)
{
    // Whether anything was typed is read before EnsureClubExists, which may empty the box; typed
    // text followed by an empty box marks the club as refused.
    const bool typed = !club_->text().trimmed().isEmpty();
    guarded([this] { EnsureClubExists(this); });
    // Only a mouse click that left the box counts, since that click would otherwise go on to its
    // button.
    clubRefusedByClick_ = reason == Qt::MouseFocusReason && typed && club_->text().isEmpty();
    leavingPressSeen_ = false;
}

void RegistrationForm::onActivated()
{
    // Only the first activation starts a new entry: coming back from the clubs list
    // (or any other window) finds the entry as it was left, the picked club in it.
    // The player window's own menu command starts a new one (onOpenedAgain()).
    if (!initialised_) {
        guarded([this] {
            initialised_ = true;
            startFirstEntry();
        });
        // The first entry may have closed the window; the receiver is then not set.
        if (isClosing())
            return;
    }
    // The other registration window may be open too: the club picked in the list
    // comes to the window worked in.
    ClubListWindow::setReceivingForm(this);
    activated();
}

bool RegistrationForm::filterEvent(QObject* watched, QEvent* e)
{
    // The press of the click that left a refused club box comes right after the leave;
    // a later press is a new click, which the refusal no longer concerns.
    if (e->type() == QEvent::MouseButtonPress && watched == ok_ && clubRefusedByClick_) {
        if (leavingPressSeen_)
            clubRefusedByClick_ = false;
        leavingPressSeen_ = true;
    }
    // A press on the club label shows the clubs list and is consumed.
    if (e->type() == QEvent::MouseButtonPress && watched == label1_) {
        showClubListFromLabel();
        return true;
    }
    if (e->type() == QEvent::KeyPress && keyPressed(watched, static_cast<QKeyEvent*>(e)->key()))
        return true;
    if (answersFocusEvent(e)) {
        if (e->type() == QEvent::FocusIn) {
            // Only the number box answers getting the focus: a new entry starts.
            if (isBox(watched, numberBox_))
                guarded([this] { prepareNewEntry(); });
        } else {
            boxLeft(watched, static_cast<QFocusEvent*>(e)->reason());
        }
    }
    return WorkWindow::filterEvent(watched, e);
}

bool RegistrationForm::keyPressed(QObject* watched, int key)
{
    // Enter or the right arrow in the number box checks the number and is consumed, so the combo
    // box does not act on the key itself.
    if (isBox(watched, numberBox_) && movesOn(key)) {
        guarded([this] { checkNumber(); });
        return true;
    }
    if (watched == club_ && movesOn(key)) {
        afterClub()->setFocus();
        return true;
    }
    for (int i = 0; i < rowsInUse(); ++i) {
        const PlayerRow& r = rows_[i];
        if (watched == r.licence && movesOn(key)) {
            guarded([this, i] { lookUpLicence(i); });
            return true;
        }
        // Name and first name move on with Enter only; the right arrow keeps moving the cursor in
        // their text.
        if (watched == r.name && isEnter(key)) {
            r.firstName->setFocus();
            return true;
        }
        if (watched == r.firstName && isEnter(key)) {
            afterFirstName(i)->setFocus();
            return true;
        }
    }
    return false;
}

void RegistrationForm::boxLeft(QObject* watched, Qt::FocusReason reason)
{
    // Leaving the number box always checks it; leaving a licence box looks the licence up only
    // when something is typed in it.
    if (isBox(watched, numberBox_)) {
        guarded([this] { checkNumber(); });
        return;
    }
    if (watched == club_) {
        leaveClubBox(reason);
        return;
    }
    for (int i = 0; i < rowsInUse(); ++i) {
        if (watched == rows_[i].licence && !rows_[i].licence->text().isEmpty()) {
            guarded([this, i] { lookUpLicence(i); });
            return;
        }
    }
}

void RegistrationForm::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    // The base handles the resize first; ResizeForm then adjusts the controls to the new size.
    ResizeForm(this);
}

void RegistrationForm::closeEvent(QCloseEvent* e)
{
    WorkWindow::closeEvent(e);
    // A refused close changes nothing.
    if (!e->isAccepted())
        return;
    // Resetting initialised_ makes the next opening start a fresh entry; the clubs list is
    // released and closed with the form.
    initialised_ = false;
    ClubListWindow::releaseReceivingForm(this);
    closeWindow(WindowId::ClubList);
}

void RegistrationForm::mousePressEvent(QMouseEvent* e)
{
    WorkWindow::mousePressEvent(e);
    // A press on the window itself, outside the controls, shows the clubs list beside it.
    guard([this] { ShowClubListBeside(this); });
}
