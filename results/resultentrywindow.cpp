/*
 * Runs the result entry window: it builds its labels, boxes and buttons at fixed twips positions,
 * loads the current competition, and keeps the count of matches left to play in tables A and B on
 * screen. Key presses, double-clicks, Shift-clicks and focus changes in the competition chooser,
 * team boxes and score boxes all go through filterEvent. Enter in the first team box finds that
 * team's match (findTeamMatch, then showMatch), which sets shownTable_ and shownMatch_. Enter in a
 * score box goes to validateScoreEntry, which completes the other score and calls saveMatchResult.
 * saveMatchResult may call SaveMatchResult up to three times as the operator answers its
 * questions; busy_ blocks nested entry meanwhile.
 */
#include "results/resultentrywindow.h"
#include "core/changeevents.h"
#include "core/codes.h"
#include "core/competitionchooser.h"
#include "core/competitions.h"
#include "core/windowids.h"
#include "core/windowplacement.h"
#include "core/competitionstate.h"

#include "results/resultgrids.h"

#include "core/messages.h"
#include "core/navigation.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {

// The window's inner size in twips; placeWindow also uses the height to centre the window
// vertically.
constexpr int kInnerWidth = 5220;
constexpr int kInnerHeight = 3990;

// The window's background and the colours of its labels, chosen to be read on it.
const QColor kBackground(0x1f, 0x4e, 0x6e);
const QColor kTitleColour(Qt::white);
const QColor kDetailColour(0xff, 0xff, 0xe1);

// Return, keypad Enter and the Right arrow all validate, both in the first team box and in the
// score boxes.
bool isValidateKey(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Right;
}

// The team number a team box holds, 0 when it holds none.
int teamNumber(const QLineEdit* box)
{
    bool ok = false;
    // Surrounding blanks are ignored; text that is not an integer, zero or a negative number all
    // give 0, e.g. " 12 " gives 12 while "-3" and "abc" give 0.
    const int n = box->text().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// Any kind other than NotANumber counts, so a figure ClassifyFigure calls Invalid still holds a
// number.
bool holdsNumber(const QLineEdit* box) { return ClassifyFigure(box->text()) != FigureKind::NotANumber; }

// Table A takes message 46; any other table takes message 47.
QString tableName(Table table) { return table == Table::A ? msg(46) : msg(47); }

QLabel* makeLabel(QWidget* parent, const char* name, int l, int t, int w, int h, bool bold)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);   // places and names typed by the operator are never markup
    label->setObjectName(QLatin1String(name));
    setTwipsGeometry(label, l, t, w, h);
    // Every label gets the same face at 8.25 points; only the weight and the colour depend on
    // bold.
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    label->setFont(f);
    // White titles and pale yellow details, on the window's dark background.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, bold ? kTitleColour : kDetailColour);
    label->setPalette(p);
    return label;
}

QLineEdit* makeBox(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    setTwipsGeometry(box, l, t, w, h);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(12);
    box->setFont(f);
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    setTwipsGeometry(b, l, t, w, h);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The score boxes' 12 points, or less (down to 7) where the text would not fit.
void FitBoxFont(QLineEdit* box)
{
    QFont f = box->font();
    // Leaves 8 pixels for the frame and margins. The loop stops at the first size from 12 down
    // whose text fits; if none fits down to 8, it ends at 7 without measuring, so 7 is the floor.
    const int room = box->width() - 8;
    int points = 12;
    for (; points > 7; --points) {
        f.setPointSize(points);
        if (QFontMetrics(f).horizontalAdvance(box->text()) <= room)
            break;
    }
    f.setPointSize(points);
    // Only a real change is applied, so a keystroke that keeps the size does not set the font
    // again.
    if (f != box->font())
        box->setFont(f);
}

// Restores the white base that setTeamBoxColours may have replaced.
void setWhite(QLineEdit* box)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Qt::white);
    box->setPalette(p);
}

// Runs a block with a flag set, and clears it on every way out.
struct FlagGuard {
    bool& flag;
    // Used for busy_ and checkingFocus_: while the guard lives, the methods that test those flags
    // return at once instead of re-entering.
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

} // namespace

void TranslateResultEntry(QWidget* window)
{
    // Children are found by object name, so any window built with these names is translated; a
    // name not found is skipped.
    window->setWindowTitle(msg(23));
    if (auto* l = window->findChild<QLabel*>(QStringLiteral("Label1")))
        l->setText(msg(1));
    if (auto* l = window->findChild<QLabel*>(QStringLiteral("Label4"))) {
        QString first = msg(24);
        // Pads the first title to 22 characters so the second starts at a fixed column, e.g. a
        // 15-character title gets 7 spaces, then the blank added below.
        if (first.size() < 22)
            first += QString(22 - first.size(), QLatin1Char(' '));
        // A blank, not a hyphen, before the second title: "-Equipe 2" read as a minus.
        l->setText(first + QLatin1Char(' ') + msg(25));
    }
    if (auto* b = window->findChild<QPushButton*>(QStringLiteral("hit")))
        b->setToolTip(msg(33));
    if (auto* b = window->findChild<QPushButton*>(QStringLiteral("manquants")))
        b->setToolTip(msg(26));
    if (auto* b = window->findChild<QPushButton*>(QStringLiteral("VALIDATION")))
        b->setToolTip(msg(27));
}

ResultEntryWindow* ResultEntryWindow::create()
{
    // With no competition recorded, the competition record window opens instead and the caller
    // gets nullptr, so callers must check for null.
    if (AllCompetitionNumbers().empty()) {
        showWindow(WindowId::CompetitionRecord);
        return nullptr;
    }
    return new ResultEntryWindow();
}

ResultEntryWindow::ResultEntryWindow() : WorkWindow(WindowId::ResultEntry)
{
    // Controls are built before initResultEntry because it fills them.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    buildControls();
    initResultEntry();
}

void ResultEntryWindow::buildControls()
{
    setTwipsGeometry(this, 0, 0, kInnerWidth, kInnerHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    // Without auto-fill the dark window colour set just above would not be painted.
    setAutoFillBackground(true);

    label1_ = makeLabel(this, "Label1", 360, 120, 1575, 375, true);
    listconcours_ = new CompetitionChooser(this);
    listconcours_->setObjectName(QStringLiteral("listconcours"));
    setTwipsGeometry(listconcours_, 2040, 0, 1575, 555);
    {
        FitComboFont(listconcours_, QFont(QStringLiteral("MS Sans Serif")), 18, QStringLiteral("000000"), 1575);
        QPalette p = listconcours_->palette();
        p.setColor(QPalette::Text, Qt::red);
        listconcours_->setPalette(p);
    }
    // The date ends where the discipline and the place end, inside the window.
    datet_ = makeLabel(this, "datet", 3600, 0, 1575, 240, false);
    datet_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    typet_ = makeLabel(this, "typet", 3600, 240, 1575, 240, false);
    typet_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    categorie_ = makeLabel(this, "categorie", 480, 360, 1695, 240, false);
    lieut_ = makeLabel(this, "lieut", 1320, 555, 3855, 255, false);
    lieut_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2_ = makeLabel(this, "Label2", 150, 1080, 2175, 390, true);
    tourP1_ = makeLabel(this, "tour_P1", 2280, 1080, 2175, 390, true);
    label3_ = makeLabel(this, "Label3", 120, 1560, 2175, 510, true);
    tourC1_ = makeLabel(this, "tour_c1", 2280, 1440, 2175, 510, true);
    line1_ = new QFrame(this);
    line1_->setObjectName(QStringLiteral("Line1"));
    line1_->setFrameShape(QFrame::HLine);
    // Spans the window with a 120-twip margin on each side: 120 to 5100.
    setTwipsGeometry(line1_, 120, 2040, kInnerWidth - 240, 30);
    // Shares its top with Line1; it stays hidden until a match is shown.
    label5_ = makeLabel(this, "Label5", 240, 2040, 2655, 375, true);
    label4_ = makeLabel(this, "Label4", 120, 2640, 4215, 255, true);
    equipe1_ = makeBox(this, "Equipe1", 120, 2880, 1215, 495);
    equipe2_ = makeBox(this, "Equipe2", 1680, 2880, 1215, 495);
    // Wide enough for two digits in the box's own font; a special-result word
    // shrinks the font until it fits.
    score1_ = makeBox(this, "Score1", 3000, 2880, 900, 495);
    score2_ = makeBox(this, "Score2", 3960, 2880, 900, 495);
    // Fires on setText from the code as well as on typing, so a score filled by showMatch is
    // fitted too.
    for (QLineEdit* box : {score1_, score2_})
        on(box, &QLineEdit::textChanged, [box] { FitBoxFont(box); });
    hit_ = makeButton(this, "hit", 2520, 3480, 615, 495);
    hit_->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    manquants_ = makeButton(this, "manquants", 3240, 3480, 615, 495);
    manquants_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    validation_ = makeButton(this, "VALIDATION", 3960, 3480, 615, 495);
    validation_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    voirb_ = makeButton(this, "voirb", 4560, 3480, 495, 495);
    voirb_->setText(QStringLiteral("B"));
    voirb_->setStyleSheet(QStringLiteral("background-color: #FF8000;"));
    voirb_->setToolTip(QStringLiteral("inscrits B"));

    // Only the chooser and the four boxes are in the tab chain; makeButton gives every button
    // NoFocus.
    setTabOrder(listconcours_, equipe1_);
    setTabOrder(equipe1_, equipe2_);
    setTabOrder(equipe2_, score1_);
    setTabOrder(score1_, score2_);

    for (QObject* o : {static_cast<QObject*>(listconcours_), static_cast<QObject*>(equipe1_),
                       static_cast<QObject*>(equipe2_), static_cast<QObject*>(score1_),
                       static_cast<QObject*>(score2_)})
        o->installEventFilter(this);
    // An editable combo box delivers its keys to its own line edit, so that widget needs the
    // filter too.
    if (listconcours_->lineEdit())
        listconcours_->lineEdit()->installEventFilter(this);

    // textEdited fires only for the operator's edits, not for setText, so showMatch filling these
    // boxes keeps the match it has just recorded, while a hand edit drops it.
    on(equipe1_, &QLineEdit::textEdited, [this] { dropShownMatch(); });
    on(equipe2_, &QLineEdit::textEdited, [this] { dropShownMatch(); });
    on(hit_, &QPushButton::clicked, [] { showWindow(WindowId::Honours); });
    // The grid windows bring themselves up to date when shown, and on every saved result.
    on(manquants_, &QPushButton::clicked, [] { showWindow(WindowId::MissingResults); });
    on(validation_, &QPushButton::clicked, [] { showWindow(WindowId::RecordedResults); });
    on(voirb_, &QPushButton::clicked, [this] { showTableBWindow(); });
    // Enter or Right in the competition box; a number taken from its list waits for them.
    on(listconcours_, &CompetitionChooser::chosen, [this] {
        // A choice that arrives while a save is waiting on a message box is ignored.
        if (!busy_)
            selectEntryCompetition();
    });
    // A write of the competition shown (a result, a draw, a cancel, a late entry) may
    // change what is left to play in either table.
    on(&ChangeEvents::instance(), &ChangeEvents::committed, [this](const Changes& changes) {
        const bool ours = std::any_of(changes.begin(), changes.end(),
                                      [this](const Change& c) { return c.competition == competition_; });
        // Changes to other competitions, or while the shared state holds another competition,
        // leave the counts as they are.
        if (ours && CompetitionState::instance().holds(competition_))
            showRemainingCounts();
    });
}

// Passing an empty CompetitionHeader blanks all four labels.
void ResultEntryWindow::showHeader(const CompetitionHeader& h)
{
    datet_->setText(h.date);
    typet_->setText(h.type);
    categorie_->setText(h.category);
    lieut_->setText(h.place);
}

void ResultEntryWindow::initResultEntry()
{
    TranslateResultEntry(this);
    label5_->hide();
    CompetitionState& state = CompetitionState::instance();
    // With no competition in the shared state, load(0) runs before the number is read back from
    // it.
    if (state.competition() == 0)
        state.load(0);
    competition_ = state.competition();
    listconcours_->fillWithCompetitions();
    const CompetitionHeader h = ReadCompetitionHeader(competition_);
    if (h.found) {
        showHeader(h);
        // The state is loaded again only when the header exists; an unknown number leaves the
        // labels empty.
        state.load(competition_);
    }
    listconcours_->showNumber(competition_);

    // Unlike showRemainingCounts, a round of 0 leaves the table A labels as built (empty) instead
    // of clearing them.
    if (state.currentRound(Table::A) > 0) {
        label2_->setText(msg(15));
        tourP1_->setText(RemainingMatchesText(competition_, Table::A));
    }
    label3_->clear();
    tourC1_->clear();
    // The table B count appears only when the competition plays both tables and table B has a
    // current round.
    if (state.tables() >= TablesAAndB && state.currentRound(Table::B) > 0) {
        label3_->setText(msg(16));
        tourC1_->setText(RemainingMatchesText(competition_, Table::B));
    }
    clearEntryBoxes();
    // The second team box starts read-only; setEntryBoxesReadOnly(false) releases it once a
    // competition is chosen.
    equipe2_->setReadOnly(true);
    placeWindow();
}

void ResultEntryWindow::showRemainingCounts()
{
    const CompetitionState& state = CompetitionState::instance();
    // Table A's labels are emptied when it has no round, while table B's are hidden instead, so
    // their space stays blank either way.
    if (state.currentRound(Table::A) > 0) {
        label2_->setText(msg(15));
        tourP1_->setText(RemainingMatchesText(competition_, Table::A));
    } else {
        label2_->clear();
        tourP1_->clear();
    }
    if (!(state.tables() >= TablesAAndB && state.currentRound(Table::B) > 0)) {
        label3_->hide();
        tourC1_->hide();
    } else {
        label3_->show();
        tourC1_->show();
        label3_->setText(msg(16));
        tourC1_->setText(RemainingMatchesText(competition_, Table::B));
    }
}

void ResultEntryWindow::placeWindow()
{
    // The left edge is 1500 twips right of the main window's middle, e.g. a main window at 600
    // with width 9000 gives 1500 + 4500 + 600 = 6600. Without a main window it is 1500.
    int left = 1500;
    if (QWidget* main = findWindow(WindowId::Main)) {
        const QRect m = twipsGeometry(main);
        left += m.width() / 2 + m.left();
    }
    // Centred on the screen, but never above its top when the screen is shorter than the window.
    const int top = std::max(0, (screenHeightTwips() - kInnerHeight) / 2);
    PlaceWindow(this, QPoint(twipsToPixels(left), twipsToPixels(top)));
}

void ResultEntryWindow::clearEntryBoxes()
{
    for (QLineEdit* b : {equipe1_, equipe2_, score1_, score2_})
        b->clear();
    setWhite(equipe1_);
    setWhite(equipe2_);
    // Also forgets the shown match, so a save after clearing carries no table or match.
    dropShownMatch();
}

void ResultEntryWindow::setEntryBoxesReadOnly(bool readOnly)
{
    for (QLineEdit* b : {equipe1_, equipe2_, score1_, score2_})
        b->setReadOnly(readOnly);
    // All four boxes are set anyway, so a bye's lock on the score boxes no longer needs undoing.
    byeLocked_ = false;
}

void ResultEntryWindow::dropShownMatch()
{
    shownTable_.reset();
    shownMatch_ = 0;
    // A bye left the score boxes read-only; they become editable again once no match is shown.
    unlockBye();
}

void ResultEntryWindow::unlockBye()
{
    if (!byeLocked_)
        return;
    byeLocked_ = false;
    score1_->setReadOnly(false);
    score2_->setReadOnly(false);
}

void ResultEntryWindow::selectEntryCompetition()
{
    label5_->hide();
    // The grid windows of the old choice are hidden before anything is read, even when the number
    // turns out unknown.
    for (QLatin1StringView name : {WindowId::MissingResults, WindowId::RecordedResults, WindowId::TableBParticipation})
        hideWindow(name);
    const int number = listconcours_->number().value_or(0);
    // An empty or non-positive number just clears the chooser's text; the header and boxes stay.
    if (number <= 0) {
        listconcours_->clearText();
        return;
    }
    const CompetitionHeader h = ReadCompetitionHeader(number);
    if (h.found) {
        showHeader(h);
        CompetitionState& state = CompetitionState::instance();
        // Windows are closed only when the number differs from the window's or the state's
        // competition, e.g. choosing 3 again while both hold 3 keeps them open, while choosing 5
        // closes them.
        if (number != competition_ || number != state.competition())
            CloseWindowsOfFormerCompetition();
        state.load(number);
        competition_ = number;
        setEntryBoxesReadOnly(false);
        listconcours_->showNumber(number);
        showRemainingCounts();
    } else {
        messageBox(msg(91), Buttons::Ok, Icon::None, applicationTitle());
        raise();
        // An unknown number leaves the boxes read-only until a known competition is chosen.
        setEntryBoxesReadOnly(true);
        listconcours_->clearText();
        showHeader(CompetitionHeader{});
    }
    clearEntryBoxes();
}

// The plain form shows scores only when they were typed.
bool ResultEntryWindow::showMatch(Table table, int match) { return showMatch(table, match, ScoreFill::Typed); }

bool ResultEntryWindow::showMatch(Table table, int match, ScoreFill fill)
{
    // A match not found leaves every box and label unchanged and returns false.
    const auto row = ReadMatch(competition_, table, match);
    if (!row)
        return false;
    // A bye shown before left the score boxes read-only; a real match needs them editable.
    unlockBye();
    label5_->setText(tableName(row->table));
    equipe1_->setText(QString::number(row->team1));
    equipe2_->setText(QString::number(row->team2));
    // Stored and StoredWords show any stored score; Typed and TypedWords only a score marked
    // typed; any other fill shows empty score boxes. The Words forms write the scores through
    // RecordedScoreText instead of as digits.
    const bool known = !row->score1.isNull()
                    && (fill == ScoreFill::Stored || fill == ScoreFill::StoredWords
                        || ((fill == ScoreFill::Typed || fill == ScoreFill::TypedWords) && row->typed));
    if (known) {
        const bool words = fill == ScoreFill::TypedWords || fill == ScoreFill::StoredWords;
        auto text = [words](const QVariant& v) {
            if (v.isNull())
                return QString();
            return words ? RecordedScoreText(v.toInt()) : QString::number(v.toInt());
        };
        score1_->setText(text(row->score1));
        score2_->setText(text(row->score2));
    } else {
        score1_->clear();
        score2_->clear();
    }
    // The table and match kept are those of the row read, and saveMatchResult sends them with the
    // request.
    shownTable_ = row->table;
    shownMatch_ = row->match;
    label5_->show();
    return true;
}

bool ResultEntryWindow::showBye(Table table, int match)
{
    const auto row = ReadMatch(competition_, table, match);
    // Only a row whose second team is 0 counts as a bye; otherwise nothing changes.
    if (!row || row->team2 != 0)
        return false;
    label5_->setText(tableName(row->table));
    equipe1_->setText(QString::number(row->team1));
    equipe2_->setText(msg(42));
    score1_->setReadOnly(true);
    score2_->setReadOnly(true);
    // byeLocked_ lets unlockBye, called by showMatch and dropShownMatch, make the score boxes
    // editable again.
    byeLocked_ = true;
    shownTable_ = row->table;
    shownMatch_ = row->match;
    label5_->show();
    return true;
}

void ResultEntryWindow::setTeamBoxColours(const QColor& team1, const QColor& team2)
{
    for (auto [box, colour] : {std::pair{equipe1_, team1}, std::pair{equipe2_, team2}}) {
        QPalette p = box->palette();
        // An invalid colour, such as a default QColor, gives white, so passing two of them resets
        // both boxes.
        p.setColor(QPalette::Base, colour.isValid() ? colour : QColor(Qt::white));
        box->setPalette(p);
    }
}

void ResultEntryWindow::notePickedTeam(int team)
{
    QWidget* focused = focusWidget();
    // The team goes to the second box only when it has focus; any other focus fills the first box.
    // The Shift-click in filterEvent focuses the clicked box first.
    QLineEdit* box = focused == equipe2_ ? equipe2_ : equipe1_;
    box->setText(QString::number(team));
    // setText does not emit textEdited, so the shown match is dropped here explicitly.
    dropShownMatch();
}

void ResultEntryWindow::showNoCurrentMatch()
{
    equipe1_->clear();
    equipe2_->clear();
    dropShownMatch();
    label5_->setText(msg(47));
    label5_->show();
}

void ResultEntryWindow::focusFirstScore()
{
    // Raised and activated first so the focus takes even when the call comes while another window
    // is active.
    raise();
    activateWindow();
    score1_->setFocus(Qt::OtherFocusReason);
}

void ResultEntryWindow::findTeamMatch()
{
    const int team = teamNumber(equipe1_);
    // No usable number: the box is emptied and no match stays shown.
    if (team == 0) {
        equipe1_->clear();
        dropShownMatch();
        return;
    }
    const auto row = FindTeamMatch(competition_, team);
    if (!row) {
        // When no match is found, the team number stays in the box for correction.
        messageBox(msg(49), Buttons::Ok, Icon::None, msg(1) + QStringLiteral(" - ") + msg(4));
        return;
    }
    showMatch(row->table, row->match);
    score1_->setFocus(Qt::OtherFocusReason);
}

void ResultEntryWindow::validateScoreEntry(QLineEdit* box)
{
    if (busy_)
        return;
    QLineEdit* other = box == score1_ ? score2_ : score1_;
    const bool fromSecond = box == score2_;
    for (QLineEdit* b : {score1_, score2_}) {
        // Special-result words in either box become their codes before the figure is classified.
        if (const int code = SpecialResultCode(b->text()))
            b->setText(QString::number(code));
    }
    // Only the box being validated is classified. NotANumber empties it; Invalid keeps it selected
    // after the message; a winner's figure moves to the other box and empties it; a loser's figure
    // puts 13 in the other box and goes on to the save.
    switch (ClassifyFigure(box->text())) {
    case FigureKind::NotANumber:
        if (fromSecond)
            update();
        box->clear();
        return;
    case FigureKind::Invalid:
        messageBox(QStringLiteral("Le score du perdant doit être un nombre entier de 0 à 12 ou un résultat spécial."),
                   Buttons::Ok, Icon::Exclamation);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return;
    case FigureKind::WinnerFigure:
        other->setFocus(Qt::OtherFocusReason);
        if (fromSecond)
            update();
        other->clear();
        return;
    case FigureKind::LoserFigure:
        other->setText(QStringLiteral("13"));
        break;
    }
    // Saves only when both team boxes hold positive numbers, e.g. Score2 validated with 9 and
    // teams 4 and 7 gives Score1 13 and a save; without both teams the box is emptied.
    if (teamNumber(equipe1_) > 0 && teamNumber(equipe2_) > 0) {
        saveMatchResult(fromSecond ? SaveFrom::Score2 : SaveFrom::Score1);
        return;
    }
    if (fromSecond)
        update();
    box->clear();
}

void ResultEntryWindow::saveMatchResult(SaveFrom from)
{
    if (busy_)
        return;
    FlagGuard guard(busy_);
    // Taken before any message box moves the focus, so showStoredResult can return it to the same
    // box.
    QWidget* asking = focusWidget();   // the box whose Enter or double-click saves
    SaveRequest request;
    request.competition = competition_;
    request.table = shownTable_;
    request.match = shownMatch_;
    request.team1 = teamNumber(equipe1_);
    request.team2 = teamNumber(equipe2_);
    request.score1 = score1_->text();
    request.score2 = score2_->text();
    request.typed = scoreTyped_;
    request.from = from;
    // A save can first ask about replacing a stored result, then about table B; each answer is
    // sent back in the request with a new call.
    ResultSaveOutcome out = SaveMatchResult(CompetitionState::instance(), request);
    if (out.status == ResultSaveStatus::AskReplace) {
        // Non (the default) leaves the stored result, and the boxes show it again: a
        // second Enter can no longer save the figures refused.
        if (messageBox(out.text, Buttons::YesNo, Icon::Question, QString(), Answer::No) != Answer::Yes) {
            showStoredResult(out.row, asking);
            return;
        }
        request.replaceConfirmed = true;
        // After a confirmed replace the result may still ask about table B, handled just below.
        out = SaveMatchResult(CompetitionState::instance(), request);
    }
    if (out.status == ResultSaveStatus::AskTableB) {
        const Answer a = messageBox(out.text, Buttons::YesNo, Icon::Question);
        // Any answer but Yes is sent as No.
        request.tableB = a == Answer::Yes ? TableBAnswer::Yes : TableBAnswer::No;
        out = SaveMatchResult(CompetitionState::instance(), request);
    }
    switch (out.status) {
    case ResultSaveStatus::Saved: {
        // The next entry starts as not typed until a key is pressed in a score box.
        scoreTyped_ = false;
        label5_->setText(tableName(out.row.table));
        label5_->show();
        // Every match of the table still to play, in every round, whichever box saved.
        if (out.row.table == Table::A)
            tourP1_->setText(RemainingMatchesText(competition_, Table::A));
        else
            tourC1_->setText(RemainingMatchesText(competition_, Table::B));
        // The labels and boxes repaint what they change: the rest of the window stays.
        clearEntryBoxes();
        equipe1_->setFocus(Qt::OtherFocusReason);
        return;
    }
    case ResultSaveStatus::NoMatch:
        messageBox(msg(49), Buttons::Ok, Icon::None, msg(1) + QStringLiteral(" - ") + msg(4));
        return;
    // A question still asked after its answer was sent is shown as an error, not asked again.
    case ResultSaveStatus::AskTableB:
    case ResultSaveStatus::AskReplace:
    case ResultSaveStatus::Failed:
        messageBox(out.text, Buttons::Ok, Icon::Critical);
        return;
    case ResultSaveStatus::NoCompetition:
        messageBox(out.text, Buttons::Ok, Icon::None, applicationTitle());
        return;
    case ResultSaveStatus::NotRealMatch:
    case ResultSaveStatus::AmbiguousPair:
    case ResultSaveStatus::InvalidFigures:
        messageBox(out.text, Buttons::Ok, Icon::Exclamation);
        return;
    }
}

void ResultEntryWindow::showStoredResult(const MatchRow& row, QWidget* asking)
{
    // StoredWords shows the stored scores, special results as words, even when they were not
    // typed.
    if (!showMatch(row.table, row.match, ScoreFill::StoredWords)) {
        clearEntryBoxes();   // the match is gone meanwhile: nothing is left to show
        equipe1_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Takes the stored typed mark back, so a second save keeps it unless a key is pressed.
    scoreTyped_ = row.typed;
    // Focus returns to the box that asked when it is a team box or the second score; anything else
    // gets the first score box.
    QLineEdit* box = asking == equipe1_ || asking == equipe2_ || asking == score2_ ? static_cast<QLineEdit*>(asking)
                                                                                  : score1_;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void ResultEntryWindow::recordNominalWin(QLineEdit* teamBox)
{
    if (busy_)
        return;
    // A match that holds a result is replaced only after the save's own question.
    const bool firstWins = teamBox == equipe1_;
    // A double-clicked team wins 13 to 9.
    score1_->setText(firstWins ? QStringLiteral("13") : QStringLiteral("9"));
    score2_->setText(firstWins ? QStringLiteral("9") : QStringLiteral("13"));
    scoreTyped_ = false;
    // Validates the loser's box: its 9 is a loser's figure, the other box gets 13 again, and the
    // save runs when both teams are set.
    validateScoreEntry(firstWins ? score2_ : score1_);
}

void ResultEntryWindow::requireTeamsBeforeScore(QLineEdit* box)
{
    // checkingFocus_ stops the nested FocusIn that the message box and the focus move cause from
    // asking again.
    if (checkingFocus_ || busy_)
        return;
    FlagGuard guard(checkingFocus_);
    const QString text = QStringLiteral("Validez votre saisie avec la touche entrée");
    // A score box holding a figure while either team box holds none sends the operator back to the
    // first team box; both checks may show the message.
    if (holdsNumber(box) && !holdsNumber(equipe1_)) {
        messageBox(text, Buttons::Ok, Icon::None, QStringLiteral("Varlune"));
        equipe1_->setFocus(Qt::OtherFocusReason);
    }
    if (holdsNumber(box) && !holdsNumber(equipe2_)) {
        messageBox(text, Buttons::Ok, Icon::None, QStringLiteral("Varlune"));
        equipe1_->setFocus(Qt::OtherFocusReason);
    }
}

void ResultEntryWindow::showTableBWindow()
{
    QWidget* b = loadWindow(WindowId::TableBParticipation);
    if (!b)
        return;
    QRect main(0, 0, 0, 0);
    if (QWidget* m = findWindow(WindowId::Main))
        main = twipsGeometry(m);
    const QRect self = twipsGeometry(this);
    // Placed below the main window at its left edge; its width is this window's left edge, at
    // least 1500 twips, e.g. 6600 when this window starts at 6600, and its height at least 1500
    // twips.
    setTwipsGeometry(b, main.left(), main.top() + main.height(), std::max(self.left(), 1500),
                     std::max(twipsGeometry(b).height(), 1500));
    if (auto* grid = b->findChild<QWidget*>(QStringLiteral("les_equipes")))
        grid->resize(twipsToPixels(4000), grid->height());
    if (auto* ww = qobject_cast<WorkWindow*>(b))
        ww->showAndActivate();
    else
        b->show();
    KeepWindowPlaced(b);
}

bool ResultEntryWindow::filterEvent(QObject* watched, QEvent* event)
{
    // Returning true swallows the event; false lets the widget handle it.
    const bool inCompetitionBox = watched == listconcours_ || (listconcours_ && watched == listconcours_->lineEdit());
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Keys in the chooser always pass through.
        if (inCompetitionBox)   // its Enter and Right come through its chosen signal
            return false;
        if (watched == equipe1_ && isValidateKey(k)) {
            // Enter is swallowed even while a save runs, so it is never typed into the box.
            if (!busy_)
                findTeamMatch();
            return true;
        }
        if (watched == score1_ || watched == score2_) {
            if (isValidateKey(k)) {
                validateScoreEntry(static_cast<QLineEdit*>(watched));
                return true;
            }
            // Any other key, even one that changes nothing, marks the scores as typed.
            scoreTyped_ = true;
            return false;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == equipe1_ || watched == equipe2_) {
            // Double-clicking a team box records that team's nominal win.
            recordNominalWin(static_cast<QLineEdit*>(watched));
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
        if ((watched == equipe1_ || watched == equipe2_)
            && static_cast<QMouseEvent*>(event)->modifiers() == Qt::ShiftModifier) {
            // Focus first, so the picked team lands in the Shift-clicked box through
            // notePickedTeam.
            static_cast<QWidget*>(watched)->setFocus(Qt::MouseFocusReason);
            showWindow(WindowId::TeamPicker);
            return true;
        }
        return false;
    case QEvent::FocusIn:
        if (watched == score1_ || watched == score2_) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Coming back from a message box or another window is not a new entry.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                requireTeamsBeforeScore(static_cast<QLineEdit*>(watched));
        }
        return false;
    default:
        return false;
    }
}

void ResultEntryWindow::resizeEvent(QResizeEvent* event)
{
    WorkWindow::resizeEvent(event);
    // The base class handles the resize first; ResizeForm then runs on the new size.
    ResizeForm(this);
}

void ResultEntryWindow::closeEvent(QCloseEvent* event)
{
    WorkWindow::closeEvent(event);
    // When the close is refused, the grid windows stay open.
    if (!event->isAccepted())
        return;
    for (QLatin1StringView name : {WindowId::MissingResults, WindowId::RecordedResults, WindowId::TableBParticipation})
        closeWindow(name);
}
