/*
 * Builds and runs the competition record window: a number chooser, five entry fields, three table
 * check boxes and four buttons. On each activation the discipline and category lists are refilled
 * and majrefconcours proposes a number. The number, date, place, organiser and discipline boxes
 * pass their events through filterEvent, which moves the focus on Enter or Right, loads a
 * competition when the number box is left and checks the discipline when its box is left. Save,
 * delete and duplicate hand the work to SaveCompetition, DeleteCompetition and
 * DuplicateCompetition. loaded_, storedType_ and typeGuard_ together record which competition the
 * fields show and which discipline it holds.
 */
#include "core/competitionrecordwindow.h"
#include "core/codes.h"
#include "core/competitionchooser.h"
#include "core/windowids.h"
#include "core/competitionstate.h"

#include "core/messages.h"
#include "core/navigation.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/textboxlimit.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <limits>

namespace {

// Return on the main keyboard and Enter on the keypad both count.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Leaving a box counts when the operator moves within this window, not when
// another window (a message box, a list) or a drop-down list takes the focus.
bool leavesBox(const QFocusEvent* f)
{
    return f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason;
}

// The icon comes from the parent's style; the tip given here stays only until
// TranslateCompetitionRecord replaces it with a message.
QPushButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setToolTip(tip);
    return b;
}

} // namespace

// The build steps must run before TranslateCompetitionRecord, which finds labels and buttons by
// object name; texts that no message replaces keep the French given at build time.
CompetitionRecordWindow::CompetitionRecordWindow() : WorkWindow(WindowId::CompetitionRecord)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Enregistrement du Concours"));
    // Without autoFillBackground the Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x6e));
    setPalette(pal);

    buildNumberBox();
    buildRecordBoxes();
    buildTableBoxes();
    buildButtons();
    connectButtons();
    setRecordTabOrder();

    setTwipsGeometry(this, 3060, 1845, 5130, 4845);
    TranslateCompetitionRecord(this);
}

void CompetitionRecordWindow::buildNumberBox()
{
    // The Right arrow loads the competition only once the box holds a number.
    number_ = new CompetitionChooser(this, CompetitionChooser::RightArrow::ChoosesNumber);
    number_->setObjectName(QStringLiteral("référence"));
    {
        // 18 points, or less where the screen's font would not show six digits.
        FitComboFont(number_, QFont(QStringLiteral("MS Sans Serif")), 18, QStringLiteral("000000"), 1575);
        QPalette p = number_->palette();
        p.setColor(QPalette::Text, Qt::red);
        number_->setPalette(p);
        // The line edit gets the red text too, since it draws the typed text.
        number_->lineEdit()->setPalette(p);
    }
    setTwipsGeometry(number_, 2040, 0, 1575, 555);
    numberLabel_ = label("Label4", QStringLiteral("Concours"), 255, 120, 1680, 375);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Three pixels high, centred on the 600-twip mark by the minus one, running from 240 to 4920
    // twips across.
    line->setGeometry(twipsToPixels(240), twipsToPixels(600) - 1, twipsToPixels(4920 - 240), 3);
}

void CompetitionRecordWindow::buildRecordBoxes()
{
    label("Label1", QStringLiteral("Date"), 255, 720, 1700, 285);
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("Text2"));
    // Ten characters, or more when the date format of the language needs them.
    int dateLength = 10;
    // Day 28 exists in every month, so each month's formatted length is measured; for example, a
    // format giving "28 septembre 2000" raises the limit from 10 to 17.
    for (int month = 1; month <= 12; ++month)
        dateLength = qMax(dateLength, int(FormatDate(QDate(2000, month, 28)).size()));
    date_->setMaxLength(dateLength);
    setTwipsGeometry(date_, 2040, 720, 1215, 285);

    label("Label2", QStringLiteral("Lieu"), 240, 1080, 1700, 285);
    place_ = new QLineEdit(this);
    place_->setObjectName(QStringLiteral("Text3"));
    LimitTextBox(place_, 50);
    setTwipsGeometry(place_, 2040, 1080, 2775, 285);

    label("Label3", QStringLiteral("Organisateur"), 240, 1440, 1700, 285);
    organiser_ = new QLineEdit(this);
    organiser_->setObjectName(QStringLiteral("Text4"));
    LimitTextBox(organiser_, 50);
    setTwipsGeometry(organiser_, 2040, 1440, 2775, 285);

    label("Label5", QStringLiteral("Discipline"), 240, 1800, 1700, 315);
    discipline_ = new QComboBox(this);
    discipline_->setObjectName(QStringLiteral("Combo1"));
    // Editable so that any discipline can be typed, while NoInsert keeps Enter from adding the
    // typed text to the list.
    discipline_->setEditable(true);
    discipline_->setInsertPolicy(QComboBox::NoInsert);
    setTwipsGeometry(discipline_, 2040, 1800, 1815, 315);

    label("Label6", QString::fromUtf8("Catégorie"), 240, 2280, 1700, 315);
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("text1"));
    category_->setEditable(true);
    category_->setInsertPolicy(QComboBox::NoInsert);
    setTwipsGeometry(category_, 2040, 2280, 1815, 315);
}

void CompetitionRecordWindow::buildTableBoxes()
{
    label("Label7", QStringLiteral("Concours A"), 240, 3120, 1300, 255);
    check1_ = new QCheckBox(this);
    check1_->setObjectName(QStringLiteral("Check1"));
    setTwipsGeometry(check1_, 480, 3360, 255, 255);
    QLabel* l80 = label("Label8(0)", QStringLiteral("Concours A+B"), 1560, 3120, 1400, 255);
    l80->setProperty("controlIndex", 0);
    check2_ = new QCheckBox(this);
    check2_->setObjectName(QStringLiteral("Check2"));
    setTwipsGeometry(check2_, 1920, 3360, 255, 255);
    QLabel* l81 = label("Label8(1)", QStringLiteral("Concours A+B+C"), 3000, 3120, 1700, 255);
    l81->setProperty("controlIndex", 1);
    // check3_ and its label stay hidden, but tick, LoadCompetitionRecord and saveCompetition still
    // read or set check3_.
    l81->hide();
    check3_ = new QCheckBox(this);
    check3_->setObjectName(QStringLiteral("Check3"));
    setTwipsGeometry(check3_, 3600, 3360, 255, 255);
    check3_->hide();
    // A click that checks a box unchecks the other two, so at most one stays ticked; a click that
    // unchecks a box leaves all three clear.
    for (QCheckBox* box : {check1_, check2_, check3_})
        on(box, &QCheckBox::clicked, [this, box](bool checked) { if (checked) tick(box); });
}

void CompetitionRecordWindow::buildButtons()
{
    list_ = pictureButton(this, "Command1", QStyle::SP_FileDialogDetailedView, QStringLiteral("Liste"));
    setTwipsGeometry(list_, 120, 3840, 735, 735);
    duplicate_ = new QPushButton(QStringLiteral("Dupliquer"), this);
    duplicate_->setObjectName(QStringLiteral("Dupliquer"));
    setTwipsGeometry(duplicate_, 1440, 3840, 1080, 735);
    delete_ = pictureButton(this, "Supprimer", QStyle::SP_TrashIcon, QStringLiteral("Suppr."));
    setTwipsGeometry(delete_, 3000, 3840, 735, 735);
    ok_ = pictureButton(this, "ok", QStyle::SP_DialogSaveButton, QStringLiteral("OK"));
    setTwipsGeometry(ok_, 3720, 3840, 735, 735);
}

void CompetitionRecordWindow::connectButtons()
{
    on(list_, &QPushButton::clicked, [] { showWindow(WindowId::CompetitionList); });
    on(ok_, &QPushButton::clicked, [this] { saveCompetition(); });
    on(delete_, &QPushButton::clicked, [this] { deleteCompetition(); });
    on(duplicate_, &QPushButton::clicked, [this] { duplicateCompetition(); });
    // Enter or Right in the number box loads the competition, then sends the focus to the date
    // through moveFocus, so that focus change is not taken for leaving a box.
    on(number_, &CompetitionChooser::chosen, [this] {
        LoadCompetitionRecord();
        moveFocus(date_);
    });
}

void CompetitionRecordWindow::setRecordTabOrder()
{
    // Only these five pass their events through filterEvent; the category box, the check boxes and
    // the buttons are not watched.
    for (QWidget* w : std::initializer_list<QWidget*>{number_, date_, place_, organiser_, discipline_})
        w->installEventFilter(this);
    // check3_ is left out of the tab chain.
    setTabOrder(number_, date_);
    setTabOrder(date_, place_);
    setTabOrder(place_, organiser_);
    setTabOrder(organiser_, discipline_);
    setTabOrder(discipline_, category_);
    setTabOrder(category_, check1_);
    setTabOrder(check1_, check2_);
    setTabOrder(check2_, list_);
    setTabOrder(list_, duplicate_);
    setTabOrder(duplicate_, delete_);
    setTabOrder(delete_, ok_);
}

QLabel* CompetitionRecordWindow::label(const char* name, const QString& text, int left, int top, int width,
                                       int height)
{
    auto* l = new QLabel(text, this);
    l->setTextFormat(Qt::PlainText);   // places and names typed by the operator are never markup
    l->setObjectName(QString::fromUtf8(name));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    // The caption colour is the window's highlighted-text colour, read when the label is made.
    p.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    l->setPalette(p);
    setTwipsGeometry(l, left, top, width, height);
    return l;
}

// Captions and tips are found by object name, so renaming a control in the build steps silently
// drops its translation; a name that is not found is skipped. Label7, the two Label8 labels and
// Dupliquer keep their built texts.
void TranslateCompetitionRecord(QWidget* w)
{
    w->setWindowTitle(msg(6));
    const std::pair<const char*, int> captions[] = {
        {"Label1", 7}, {"Label2", 8}, {"Label3", 9}, {"Label4", 1}, {"Label5", 10}, {"Label6", 127}};
    for (const auto& [name, n] : captions)
        if (auto* l = w->findChild<QLabel*>(QString::fromUtf8(name)))
            l->setText(msg(n));
    const std::pair<const char*, int> tips[] = {{"Supprimer", 12}, {"Command1", 11}, {"ok", 13}};
    for (const auto& [name, n] : tips)
        if (auto* b = w->findChild<QWidget*>(QString::fromUtf8(name)))
            b->setToolTip(msg(n));
}

void CompetitionRecordWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}

void CompetitionRecordWindow::onActivated() { InitCompetitionRecord(); }

void CompetitionRecordWindow::InitCompetitionRecord()
{
    try {
        // The typed text is read before clear() and put back afterwards, so refilling the list
        // keeps what the operator had typed.
        const QString discipline = discipline_->currentText();
        discipline_->clear();
        discipline_->addItems(DisciplineChoices());
        discipline_->setEditText(discipline);
        const QString category = category_->currentText();
        category_->clear();
        category_->addItems(CategoryChoices());
        category_->setEditText(category);
        // Coming back to a competition being edited (from the competitions list,
        // for instance) keeps it: a new number is proposed only for a new entry.
        majrefconcours(true);
    } catch (const DbError& e) {
        ShowDatabaseError(e);   // not left to the guard: the focus still goes to the date
    }
    moveFocus(date_);
    // typeGuard_ becomes the loaded competition's stored discipline, or kNothingLoadedGuard when
    // nothing is loaded; checkDisciplineBox hands it to ValidateDiscipline.
    typeGuard_ = loaded_ ? storedType_ : QString::fromLatin1(kNothingLoadedGuard);
}

// Unreadable text gives 0 and a negative number is raised to 0; ReadCompetition answers nullopt
// for both.
int CompetitionRecordWindow::numberInBox() const { return std::max(0, number_->number().value_or(0)); }

void CompetitionRecordWindow::majrefconcours(bool keepLoaded)
{
    const std::vector<int> numbers = AllCompetitionNumbers();
    // A loaded competition that no longer reads back is dropped here, so the proposal below never
    // keeps a deleted number.
    if (loaded_ && !ReadCompetition(loaded_)) {
        loaded_ = 0;   // deleted meanwhile
        storedType_.clear();
    }
    // With no competition stored, the box and its label are hidden and nextNumber_ keeps its
    // previous value.
    if (numbers.empty()) {
        number_->hide();
        numberLabel_->hide();
        return;
    }
    number_->setNumbers(numbers);
    // Past the largest number the field holds there is no next one: saving refuses it.
    nextNumber_ = numbers.back() < std::numeric_limits<int>::max() ? numbers.back() + 1 : numbers.back();
    number_->showNumber(keepLoaded && loaded_ ? loaded_ : nextNumber_);
    number_->show();
    numberLabel_->show();
}

// The check boxes are left as they are; callers clear them where needed.
void CompetitionRecordWindow::emptyFields()
{
    date_->clear();
    place_->clear();
    organiser_->clear();
    discipline_->setEditText(QString());
    category_->setEditText(QString());
}

// Also forgets the loaded competition, so the next saveCompetition passes editing 0.
void CompetitionRecordWindow::ClearCompetitionFields()
{
    emptyFields();
    loaded_ = 0;
    storedType_.clear();
}

// Afterwards only the given box is checked.
void CompetitionRecordWindow::tick(QCheckBox* box)
{
    for (QCheckBox* b : {check1_, check2_, check3_})
        b->setChecked(b == box);
}

// movingFocus_ is up only while setFocus sends its focus events; filterEvent ignores those events,
// so the window's own moves neither load a competition nor check the discipline.
void CompetitionRecordWindow::moveFocus(QWidget* to)
{
    movingFocus_ = true;
    to->setFocus(Qt::OtherFocusReason);
    movingFocus_ = false;
}

// Tables and None move nothing: the focus stays where it is.
void CompetitionRecordWindow::focusBox(CompetitionBox box)
{
    switch (box) {
    case CompetitionBox::Number: moveFocus(number_); break;
    case CompetitionBox::Date: moveFocus(date_); break;
    case CompetitionBox::Place: moveFocus(place_); break;
    case CompetitionBox::Organiser: moveFocus(organiser_); break;
    case CompetitionBox::Discipline: moveFocus(discipline_); break;
    case CompetitionBox::Category: moveFocus(category_); break;
    case CompetitionBox::Tables:
    case CompetitionBox::None: break;
    }
}

void CompetitionRecordWindow::LoadCompetitionRecord()
{
    std::optional<CompetitionRecord> r;
    try {
        r = ReadCompetition(numberInBox());
    } catch (const DbError& e) {
        ShowDatabaseError(e);   // not left to the guard: its callers go on (focus to the date, the event let through)
        return;
    }
    if (r) {
        // showNumber with the stored number makes the box stand for it again.
        number_->showNumber(r->number);
        discipline_->setEditText(r->type);
        // typeGuard_ and storedType_ both take the stored discipline; checkDisciplineBox passes
        // both to ValidateDiscipline.
        typeGuard_ = r->type;
        storedType_ = r->type;
        date_->setText(FormatDate(r->date));
        place_->setText(r->place);
        organiser_->setText(r->organiser);
        category_->setEditText(r->category);
        // A tables value that matches none of the three leaves the check boxes as they were.
        if (r->tables == TableAOnly) tick(check1_);
        else if (r->tables == TablesAAndB) tick(check2_);
        else if (r->tables == TablesABC) tick(check3_);
        loaded_ = r->number;
    } else {
        // With no such competition the fields empty, only check1_ is unchecked (check2_ and
        // check3_ keep their state), the proposed number comes back and nothing counts as loaded.
        emptyFields();
        check1_->setChecked(false);
        number_->showNumber(nextNumber_);
        loaded_ = 0;
        storedType_.clear();
    }
}

bool CompetitionRecordWindow::checkDisciplineBox()
{
    DisciplineOutcome o;
    try {
        o = ValidateDiscipline(loaded_, discipline_->currentText(), storedType_, typeGuard_);
    } catch (const DbError& e) {
        ShowDatabaseError(e);   // not left to the guard: refused, so the click that left the box saves nothing
        return false;
    }
    // The box shows the text ValidateDiscipline returns, whether the discipline passed or not.
    discipline_->setEditText(o.text);
    if (!o.message.isEmpty())
        messageBox(o.message);
    const bool passed = o.status == DisciplineOutcome::Status::Accepted
                     || o.status == DisciplineOutcome::Status::PassedEmpty;
    if (!passed)
        QTimer::singleShot(0, this, [this] { moveFocus(discipline_); });
    return passed;
}

bool CompetitionRecordWindow::filterEvent(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = isEnter(k);
        // Right counts only with no modifier, so Shift+Right still selects text.
        const bool right = k->key() == Qt::Key_Right && k->modifiers() == Qt::NoModifier;
        if (watched == date_) {
            // In the date box Right moves on only when the text reads as a date; otherwise it
            // moves the cursor.
            if (enter || (right && ParseDate(date_->text()).isValid())) {
                moveFocus(place_);
                return true;
            }
        } else if (watched == place_) {
            if (enter || right) {
                moveFocus(organiser_);
                return true;
            }
        } else if (watched == organiser_) {
            if (enter || right) {
                moveFocus(discipline_);
                return true;
            }
        } else if (watched == discipline_) {
            // Any key in the discipline box clears disciplineRefused_, so a refusal blocks only
            // the save click that took the focus away.
            disciplineRefused_ = false;
            if (enter || right) {
                // Enter or Right is consumed even when refused; the focus then stays in the box
                // for the correction.
                if (checkDisciplineBox())
                    moveFocus(date_);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                // Esc starts the entry afresh; the discipline of a loaded
                // competition comes back as stored, so it can be left again.
                date_->clear();
                place_->clear();
                organiser_->clear();
                discipline_->setEditText(loaded_ ? storedType_ : QString());
                typeGuard_ = loaded_ ? storedType_ : QString::fromLatin1(kNothingLoadedGuard);
                moveFocus(date_);
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusIn && watched == number_) {
        // When the operator moves into the number box, the fields are emptied and the loaded
        // competition is forgotten.
        auto* f = static_cast<QFocusEvent*>(e);
        if (!movingFocus_ && leavesBox(f))
            ClearCompetitionFields();
    } else if (e->type() == QEvent::FocusOut && !movingFocus_ && !isClosing()) {
        // isClosing keeps a closing window from loading or validating as its boxes lose focus.
        auto* f = static_cast<QFocusEvent*>(e);
        if (leavesBox(f)) {
            if (watched == number_) {
                // Text that is no number is replaced by the proposed number before loading; for
                // example, "abc" becomes nextNumber_, and the load then empties the fields unless
                // that number is stored.
                if (!number_->number())
                    number_->showNumber(nextNumber_);
                LoadCompetitionRecord();
            } else if (watched == discipline_) {
                // The result is kept so that a click on OK that took the focus from a refused box
                // saves nothing.
                disciplineRefused_ = !checkDisciplineBox();
            }
        }
    }
    // Every event not consumed above still goes through WorkWindow's filter.
    return WorkWindow::filterEvent(watched, e);
}

void CompetitionRecordWindow::saveCompetition()
{
    // The click that left a refused discipline box has already been answered.
    if (disciplineRefused_) {
        disciplineRefused_ = false;
        return;
    }
    // editing is loaded_, 0 when no competition is loaded.
    CompetitionInput in;
    in.editing = loaded_;
    in.date = date_->text();
    in.place = place_->text();
    in.organiser = organiser_->text();
    in.discipline = discipline_->currentText();
    in.category = category_->currentText();
    in.tableA = check1_->isChecked();
    in.tableAB = check2_->isChecked();
    in.tableABC = check3_->isChecked();

    const CompetitionSaveOutcome o = SaveCompetition(CompetitionState::instance(), in);
    // A refused discipline rebuilds the number list, keeping a loaded competition's number shown,
    // and empties the discipline box; the message and the focus then follow the outcome.
    if (o.status == CompetitionSaveOutcome::Status::Refused) {
        if (o.disciplineRefused) {
            try {
                majrefconcours(true);   // an edit stays the edit of its own number
            } catch (const DbError& e) {
                ShowDatabaseError(e);   // not left to the guard: the refusal's message and focus follow
            }
            discipline_->setEditText(QString());
        }
        if (!o.message.isEmpty())
            messageBox(o.message, Buttons::Ok, o.warning ? Icon::Exclamation : Icon::None);
        focusBox(o.focus);
        return;
    }

    if (o.status == CompetitionSaveOutcome::Status::Created) {
        const bool numberWasHidden = number_->isHidden();
        // For example, a new competition 41 gives the proposal 42; at INT_MAX the proposal stays
        // at the same number.
        nextNumber_ = o.number < std::numeric_limits<int>::max() ? o.number + 1 : o.number;
        number_->addNumber(o.number);
        number_->showNumber(nextNumber_);
        // The box is hidden only while no competition is stored, so this is the first one: a
        // message gives its number before the box appears.
        if (numberWasHidden) {
            messageBox(msg(95) + CompetitionNumberText(o.number));
            number_->show();
            numberLabel_->show();
        }
    } else {
        // For any outcome other than Refused or Created, nextNumber_ is kept and shown again.
        number_->showNumber(nextNumber_);
    }
    // After any save that is not refused, the fields, check boxes and loaded competition are
    // cleared, ready for a new entry at the date.
    emptyFields();
    for (QCheckBox* b : {check1_, check2_, check3_})
        b->setChecked(false);
    loaded_ = 0;
    storedType_.clear();
    moveFocus(date_);
}

void CompetitionRecordWindow::deleteCompetition()
{
    const int competition = numberInBox();
    // A number that names no competition only empties the fields; nothing is asked or deleted.
    if (!ReadCompetition(competition)) {
        emptyFields();
        loaded_ = 0;
        storedType_.clear();
        moveFocus(date_);
        return;
    }
    // Nothing changes when the operator declines.
    if (!confirmDestruction(DeleteQuestion()))
        return;
    const DeleteOutcome o = DeleteCompetition(CompetitionState::instance(), competition);
    emptyFields();
    loaded_ = 0;
    storedType_.clear();
    const std::vector<int> numbers = AllCompetitionNumbers();
    number_->setNumbers(numbers);
    // nextNumber_ is not recomputed here, so the proposal stays the one made before the deletion.
    number_->showNumber(nextNumber_);
    if (numbers.empty()) {
        number_->hide();
        numberLabel_->hide();
    }
    moveFocus(date_);
    // The windows that worked on the deleted competition go with it.
    if (o.wasCurrent)
        CloseWorkWindowsAndClearCompetition(objectName());
}

void CompetitionRecordWindow::duplicateCompetition()
{
    const int source = numberInBox();
    if (!ReadCompetition(source)) {
        messageBox(QString::fromUtf8(kSelectExistingText));
        return;
    }
    const int copy = DuplicateCompetition(source);
    // A result of 0 is treated as no source found and a negative one as no number left; any
    // positive value is the copy's number.
    if (copy == 0) {
        messageBox(QString::fromUtf8(kSelectExistingText));
        return;
    }
    if (copy < 0) {
        messageBox(QString::fromUtf8(kNoNumberLeftText), Buttons::Ok, Icon::Exclamation);
        return;
    }
    messageBox(QString::fromUtf8(kDuplicatedText) + QString::number(copy));
    // The window comes back empty, with its lists rebuilt and a new number proposed.
    closeWindow(objectName());
    showWindow(WindowId::CompetitionRecord);
}
