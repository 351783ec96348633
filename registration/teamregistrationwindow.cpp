/*
 * Builds and drives the team registration form: a competition chooser with its record's labels,
 * two table boxes, a team number box, up to four rows of licence, name and first name, a club box,
 * and list, import, delete and OK buttons. Each action runs inside guarded and calls the teams,
 * licences or import functions, whose statuses this window turns into message boxes, focus moves
 * and box contents. competition_ follows the chooser, and mixedTeamsAllowed_ keeps the operator's
 * mixed-teams answer until the competition changes or the captions are translated again.
 * readyForNextTeam ends every saved team and every import that read its file.
 */
#include "registration/teamregistrationwindow.h"
#include "core/codes.h"
#include "core/competitionchooser.h"
#include "core/competitions.h"
#include "core/windowids.h"
#include "core/competitionstate.h"
#include "registration/formwidgets.h"
#include "registration/clublistwindow.h"
#include "registration/licences.h"
#include "registration/teamimportflow.h"
#include "registration/teams.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Four rows are always built; playersPerTeam is clamped to this number, and showPlayerRows hides
// the rows past it.
constexpr int kMaxPlayerRows = 4;

QString noCompetitionText() { return msg(91) + QStringLiteral("\r\n") + msg(82); }

// "1 - Doublettes": the label after the first "-" and its blank, the code before
// the blank that precedes it.
QString disciplineLabel(const QString& type)
{
    // Worked example: in "1 - Doublettes" the dash is at index 2, the rest is " Doublettes", and
    // its one leading blank is dropped. A type without a dash gives the empty label.
    const int dash = type.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return QString();
    QString rest = type.mid(dash + 1);
    if (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    return rest;
}

// Stored as a dynamic property, so a table box and its label share the same index i.
void setIndex(QWidget* w, int i) { w->setProperty("controlIndex", i); }
}

// Returns null when no competition exists: no window is made, the club list is closed and the
// competition record is shown instead.
QWidget* TeamRegistrationWindow::create()
{
    if (AllCompetitionNumbers().empty()) {
        // Nothing to register teams for: the competition record comes instead.
        closeWindow(WindowId::ClubList);
        showWindow(WindowId::CompetitionRecord);
        return nullptr;
    }
    return new TeamRegistrationWindow();
}

// The steps run in this order because the tab order and the event filters use widgets built by the
// earlier steps, and the captions are set last.
TeamRegistrationWindow::TeamRegistrationWindow()
    : RegistrationForm(WindowId::TeamRegistration, QStringLiteral("Enregistrement des équipes"), 6015)
{
    buildCompetitionHeader();
    buildTableBoxes();
    buildEntryBoxes();
    buildButtons();
    setEntryTabOrder();
    watchEntryBoxes();
    connectButtons();
    TranslateTeamRegistration(this);
}

void TeamRegistrationWindow::buildCompetitionHeader()
{
    lReference_ = MakeFormLabel(this, QStringLiteral("Lréférence"), QStringLiteral("Concours"), 240, 120, 1695, 255);
    reference_ = new CompetitionChooser(this);
    reference_->setObjectName(QStringLiteral("référence"));
    {
        // The font is fitted against the sample "000000" and the chooser's width, and the number
        // is drawn in red.
        FitComboFont(reference_, reference_->font(), 18, QStringLiteral("000000"), 1575);
        QPalette p = reference_->palette();
        p.setColor(QPalette::Text, Qt::red);
        reference_->setPalette(p);
    }
    setTwipsGeometry(reference_, 1920, 0, 1575, 555);

    category_ = MakeFormLabel(this, QStringLiteral("categorie"), QString(), 240, 360, 1575, 240, true);
    date_ = MakeFormLabel(this, QStringLiteral("datec"), QString(), 3600, 0, 1575, 240, true);
    date_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    type_ = MakeFormLabel(this, QStringLiteral("typec"), QString(), 3600, 240, 1575, 240, true);
    type_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place_ = MakeFormLabel(this, QStringLiteral("Lieuc"), QString(), 1680, 600, 3495, 240, true);
    place_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label7_ = MakeFormLabel(this, QStringLiteral("Label7"), QStringLiteral("0"), 960, 1080, 735, 255);
    label8_ = MakeFormLabel(this, QStringLiteral("Label8"), QString(), 2160, 1080, 3015, 255);
    makeLine(120, 1560);
}

void TeamRegistrationWindow::buildTableBoxes()
{
    // Index 0 is the main box, read as table A, and index 1 the complementary box, read as table
    // B, both by SaveTeam and by the import request.
    const int levelLeft[2] = {240, 2160};
    const int labelLeft[2] = {480, 2400};
    const int labelWidth[2] = {1695, 2055};
    const QString levelText[2] = {QStringLiteral("Principal"), QStringLiteral("Complémentaire")};
    for (int i = 0; i < 2; ++i) {
        level_[i] = new QCheckBox(this);
        level_[i]->setObjectName(QStringLiteral("niveau(%1)").arg(i));
        setIndex(level_[i], i);
        setTwipsGeometry(level_[i], levelLeft[i], 1800, 135 + 120, 195);
        levelLabel_[i] = MakeFormLabel(this, QStringLiteral("Label6(%1)").arg(i), levelText[i], labelLeft[i], 1800,
                                   labelWidth[i], 255);
        setIndex(levelLabel_[i], i);
    }
}

void TeamRegistrationWindow::buildEntryBoxes()
{
    label2_ = MakeFormLabel(this, QStringLiteral("Label2"), QStringLiteral("Equipe N°"), 120, 2280, 1815, 375);
    makeNumberBox(2040, 2280);
    makeCaption(PlayerField::Licence, 240, 2880, 1335, 255);
    makeCaption(PlayerField::Name, 1680, 2880, 1695, 255);
    makeCaption(PlayerField::FirstName, 3600, 2880, 1575, 255);
    // Rows are spaced 360 twips apart starting at 3120, so row 3 starts at 4200, above the club
    // box at 4800.
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        const int top = 3120 + 360 * i;
        makePlayerBox(PlayerField::Licence, i, 240, top, 1335, 285);
        makePlayerBox(PlayerField::Name, i, 1680, top, 1695, 285);
        makePlayerBox(PlayerField::FirstName, i, 3480, top, 1575, 285);
    }
    makeClubBox(120, 4800, 1680, 4680);
}

void TeamRegistrationWindow::buildButtons()
{
    // The import button is wider than the squares beside it: its caption is longer.
    makeButton(Button::List, 1200, 5280);
    import_ = makeButton(QStringLiteral("cImport"), QStringLiteral("Importation"), 2040, 5280, 1335);
    makeButton(Button::Delete, 3480, 5280);
    makeButton(Button::Ok, 4320, 5280);
}

void TeamRegistrationWindow::setEntryTabOrder()
{
    // Tab order follows the entry: competition, tables, number, players, club, buttons.
    QWidget* order[] = {reference_, level_[0], level_[1], numberBox()};
    // The array holds four widgets, so three links are set: chooser, main box, complementary box,
    // number.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    QWidget* prev = numberBox();
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        // Hidden rows are linked as well; Qt skips hidden widgets when it moves the focus.
        for (QWidget* w : {licenceBox(i), nameBox(i), firstNameBox(i)}) {
            setTabOrder(prev, w);
            prev = w;
        }
    }
    setTabOrder(prev, clubBox());
    // The club box is followed directly by OK, skipping the list, import and delete buttons.
    setTabOrder(clubBox(), okButton());
}

void TeamRegistrationWindow::watchEntryBoxes()
{
    // The number, club and player boxes are the registration form's.
    reference_->installEventFilter(this);
    if (reference_->lineEdit())
        reference_->lineEdit()->installEventFilter(this);
    okButton()->installEventFilter(this);
}

void TeamRegistrationWindow::connectButtons()
{
    on(okButton(), &QPushButton::clicked, [this] { guarded([this] { SaveTeam(); }); });
    on(reference_, &CompetitionChooser::chosen, [this] { guarded([this] { SelectCompetition(); }); });
    on(deleteButton(), &QPushButton::clicked, [this] { guarded([this] { DeleteTeam(); }); });
    on(listButton(), &QPushButton::clicked, [this] { guarded([this] { ShowTeamList(); }); });
    on(import_, &QPushButton::clicked, [this] {
        guarded([this] {
            // Built at the time of the click: the table boxes and the mixed-teams answer as they
            // stand then hold for every line of the file.
            TeamImportRequest request;
            request.competition = competition_;
            request.players = playersPerTeam();
            request.tableA = level_[0]->isChecked();
            request.tableB = level_[1]->isChecked();
            request.dialogTitle = importDialogTitle_;
            // Shows each planned line in the boxes; a row past playersPerTeam, or past the players
            // the line gives, keeps its previous text.
            request.showLine = [this](const TeamForm& form) {
                showNumber(form.team);
                clubBox()->setText(form.club);
                for (int i = 0; i < playersPerTeam() && i < form.players.size(); ++i) {
                    licenceBox(i)->setText(form.players.at(i).licence);
                    nameBox(i)->setText(form.players.at(i).nom);
                    firstNameBox(i)->setText(form.players.at(i).prenom);
                }
            };
            request.mixedTeamsAllowed = mixedTeamsAllowed_;
            const TeamImportOutcome outcome = ImportTeamsFromFile(this, request);
            // Taken back even when nothing was read; an import that stopped early returns the
            // request's own answer.
            mixedTeamsAllowed_ = outcome.mixedTeamsAllowed;
            if (!outcome.fileRead)
                return;
            // The teams of the file are saved (or none was): a new entry follows.
            readyForNextTeam();
        });
    });
}

// Besides the captions, builds the import dialog's title from messages 22 and 2 and resets
// mixedTeamsAllowed_, so translating again forgets the mixed-teams answer.
void TranslateTeamRegistration(TeamRegistrationWindow* w)
{
    if (w) {
        w->setWindowTitle(msg(14));
        w->translateForm();
        w->lReference_->setText(msg(1));
        w->levelLabel_[0]->setText(msg(15));
        w->levelLabel_[1]->setText(msg(16));
        w->label2_->setText(msg(17));
        w->import_->setToolTip(msg(22));
        w->importDialogTitle_ = msg(22) + QStringLiteral(" - ") + msg(2);
        w->mixedTeamsAllowed_ = false;
    }
}

// The discipline is used as the player count, clamped to 0..4: a discipline of 6 gives four rows,
// and a negative one gives none.
int TeamRegistrationWindow::playersPerTeam() const
{
    return std::clamp(CompetitionState::instance().discipline(), 0, kMaxPlayerRows);
}

void TeamRegistrationWindow::activated() { PlaceClubListBeside(this); }

// Asks the database, not the number list.
bool TeamRegistrationWindow::shownNumberStored() { return TeamExists(competition_, shownNumber()); }

QWidget* TeamRegistrationWindow::afterClub() const { return okButton(); }

QWidget* TeamRegistrationWindow::afterFirstName(int row) const
{
    // Tab from a first name goes to the next licence, or to the club after the last shown row;
    // with 3 players, row 2 goes to the club.
    return row + 1 < playersPerTeam() ? static_cast<QWidget*>(licenceBox(row + 1)) : clubBox();
}

void TeamRegistrationWindow::fillCompetitionLabels(int competition)
{
    const std::optional<CompetitionRecord> r = ReadCompetition(competition);
    // An unknown competition leaves the labels as they were.
    if (!r)
        return;
    place_->setText(r->place);
    date_->setText(r->dateText());
    type_->setText(disciplineLabel(r->type));
    category_->setText(r->categoryText());
}

void TeamRegistrationWindow::setTeamCount(int count)
{
    label7_->setText(QString::number(count));
    // A count of 0 or 1 takes message 88; any larger count takes message 87.
    label8_->setText(count <= 1 ? msg(88) : msg(87));
}

void TeamRegistrationWindow::rebuildTeamList()
{
    const QList<int> numbers = TeamNumbers(competition_);
    setTeamCount(int(numbers.size()));
    // Count and list come from the database, and the number proposed for a new team is
    // NextTeamNumber's.
    fillNumberList(numbers, NextTeamNumber(competition_));
}

void TeamRegistrationWindow::clearEntry()
{
    clearClubAndPlayers();
    // Both tables are checked again for the next team.
    level_[0]->setChecked(true);
    level_[1]->setChecked(true);
}

void TeamRegistrationWindow::readyForNextTeam()
{
    // The shared ending of a save and of an import: fresh list, empty boxes, import button back,
    // delete hidden, and the focus on the first licence when the discipline has players.
    rebuildTeamList();
    clearEntry();
    import_->show();
    deleteButton()->hide();
    if (playersPerTeam() > 0)
        licenceBox(0)->setFocus();
}

void TeamRegistrationWindow::showPlayerRows()
{
    const int n = playersPerTeam();
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        licenceBox(i)->setVisible(i < n);
        nameBox(i)->setVisible(i < n);
        firstNameBox(i)->setVisible(i < n);
    }
}

void TeamRegistrationWindow::setEntryControlsVisible(bool visible)
{
    // Every direct child except the chooser and its label; when they are shown again, the delete
    // button and the rows past the discipline are hidden again, which a blanket show would have
    // left visible.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == lReference_ || w == reference_)
            continue;
        w->setVisible(visible);
    }
    if (visible) {
        deleteButton()->hide();
        showPlayerRows();
    }
}

void TeamRegistrationWindow::InitTeamRegistration()
{
    reference_->fillWithCompetitions();
    // With no competition left, the club list and this window close and the competition record
    // opens.
    if (reference_->count() == 0) {
        closeWindow(WindowId::ClubList);
        close();
        showWindow(WindowId::CompetitionRecord);
        return;
    }
    // A current competition deleted meanwhile counts as none.
    CompetitionState& state = CompetitionState::instance();
    if (state.competition() < 1 || !CompetitionExists(state.competition()))
        state.load(reference_->itemData(reference_->count() - 1).toInt());
    competition_ = state.competition();
    reference_->showNumber(competition_);
    fillCompetitionLabels(competition_);

    // Rows are shown before the entry is cleared and the list rebuilt, so the focus set below
    // lands on a visible box.
    showPlayerRows();
    clearEntry();
    rebuildTeamList();

    import_->show();
    deleteButton()->hide();
    if (playersPerTeam() > 0)
        licenceBox(0)->setFocus();
    else
        clubBox()->setFocus();
}

void TeamRegistrationWindow::ShowCompetitionChooserOnly() { setEntryControlsVisible(false); }

void TeamRegistrationWindow::SelectCompetition()
{
    // No number counts as 0; the chooser shows the number even when the competition does not
    // exist, and the focus stays on the chooser.
    const int n = reference_->number().value_or(0);
    reference_->showNumber(n);
    if (!reference_->exists()) {
        messageBox(noCompetitionText());
        reference_->setFocus();
        return;
    }
    fillCompetitionLabels(n);
    // The shared state is loaded before the controls are shown, so showPlayerRows reads the new
    // competition's discipline.
    CompetitionState::instance().load(n);
    competition_ = n;

    setEntryControlsVisible(true);
    import_->show();
    // A new competition asks the mixed-teams question anew.
    mixedTeamsAllowed_ = false;

    rebuildTeamList();
    clearEntry();
}

void TeamRegistrationWindow::PrepareNewTeamEntry()
{
    clearEntry();
    import_->show();
    deleteButton()->hide();
    setLoaded(false);
}

void TeamRegistrationWindow::LoadOrProposeTeam()
{
    // A refused typed number returns with nothing loaded or changed.
    const std::optional<int> n = acceptTypedNumber(HighestTeamNumber(competition_));
    if (!n)
        return;
    const StoredTeam team = ReadTeam(competition_, *n, playersPerTeam());
    if (!team.exists) {
        // A free number: the new team gets the next one.
        showNumber(NextTeamNumber(competition_));
        setLoaded(false);
        clubBox()->setFocus();
        return;
    }
    // A team without its evolution row is loaded all the same: saving it repairs it.
    showNumber(*n);
    // An engagement outside these four leaves both boxes as they were.
    switch (team.engage) {
    case EngagedNone: level_[0]->setChecked(false); level_[1]->setChecked(false); break;
    case EngagedA: level_[0]->setChecked(true); level_[1]->setChecked(false); break;
    case EngagedBOnly: level_[0]->setChecked(false); level_[1]->setChecked(true); break;
    case EngagedBoth: level_[0]->setChecked(true); level_[1]->setChecked(true); break;
    default: break;
    }
    clubBox()->setText(team.club);
    // Names, first names and licences are filled for the shown rows only.
    for (int i = 0; i < playersPerTeam(); ++i) {
        nameBox(i)->setText(team.players.at(i).nom);
        firstNameBox(i)->setText(team.players.at(i).prenom);
        licenceBox(i)->setText(team.players.at(i).licence);
    }
    // A loaded team can be deleted, but the import is offered only for a new entry.
    import_->hide();
    deleteButton()->show();
    setLoaded(true);
    clubBox()->setFocus();
}

void TeamRegistrationWindow::ShowTeamList() { showWindow(WindowId::TeamList); }

void TeamRegistrationWindow::SaveTeam()
{
    if (!readyToSave())
        return;

    TeamForm form;
    form.competition = competition_;
    form.team = shownNumber();
    form.club = clubBox()->text();
    form.tableA = level_[0]->isChecked();
    form.tableB = level_[1]->isChecked();
    for (int i = 0; i < playersPerTeam(); ++i)
        form.players.push_back({licenceBox(i)->text(), nameBox(i)->text(), firstNameBox(i)->text()});

    SaveAnswers answers;
    SaveOutcome out;
    // Each AskNewMatch asks the question for its table; a Yes sets that table's answer and the
    // save runs again with it, and a No returns with nothing saved.
    for (;;) {
        out = ::SaveTeam(form, answers);
        if (out.status != SaveStatus::AskNewMatch)
            break;
        if (messageBox(NewMatchQuestionText(out.table), Buttons::YesNo, Icon::None, applicationTitle()) != Answer::Yes)
            return;
        (out.table == Table::A ? answers.newMatchA : answers.newMatchB) = true;
    }

    // Every refusal returns with the boxes as typed, so the operator can correct them.
    switch (out.status) {
    case SaveStatus::Saved:
        break;
    case SaveStatus::NoCompetition:
        messageBox(noCompetitionText());
        return;
    case SaveStatus::NoPlayers:
        messageBox(QStringLiteral("La discipline de ce concours ne donne aucun joueur par équipe : "
                                  "vérifiez le concours."));
        return;
    case SaveStatus::NoClub:
        sayClubNeeded();
        return;
    case SaveStatus::InvalidTeamNumber:
        sayNumberRefused();
        return;
    case SaveStatus::DuplicateLicence:
        messageBox(DuplicateLicenceText(out.duplicate));
        // The focus moves only when the duplicate names a shown row.
        if (out.duplicate.slot >= 0 && out.duplicate.slot < playersPerTeam())
            licenceBox(out.duplicate.slot)->setFocus();
        return;
    case SaveStatus::TableHasResult:
        messageBox(msg(83));
        return;
    case SaveStatus::EntryChangeRefused:
        messageBox(EntryChangeRefusedText(out.table));
        // TableIndex turns the refused table into the index of its box.
        level_[TableIndex(out.table)]->setFocus();
        return;
    case SaveStatus::AskNewMatch:
        return;
    }

    // Saved and committed: the window is ready for the next team.
    readyForNextTeam();
    // Shown after the list is rebuilt: one box for each table whose team took a free place, A
    // before B.
    for (const LateEntryOutcome& p : {out.placedA, out.placedB}) {
        if (p.kind == LateEntryKind::PlacedInFreePlace)
            messageBox(MatchCanStartText(form.team, p.opponent), Buttons::Ok, Icon::None, applicationTitle());
    }
}

void TeamRegistrationWindow::DeleteTeam()
{
    const int team = shownNumber();
    // Only a team loaded from the database and still stored there is deleted.
    if (!loaded() || !TeamExists(competition_, team))
        return;
    // Checked before asking, so no confirmation is requested for a team that has a match;
    // ::DeleteTeam's own HasMatch answer is shown the same way.
    if (TeamHasMatch(competition_, team)) {
        messageBox(TeamHasMatchText(team));
        return;
    }
    if (!confirmDestruction(DeleteTeamQuestionText(team)))
        return;
    switch (::DeleteTeam(competition_, team)) {
    case DeleteStatus::Deleted:
        break;
    case DeleteStatus::HasMatch:
        messageBox(TeamHasMatchText(team));
        return;
    case DeleteStatus::NoCompetition:
        messageBox(noCompetitionText());
        return;
    case DeleteStatus::NotFound:
        return;
    }
    rebuildTeamList();
    clearEntry();
    // The buttons stay as they are until the number box gets the focus.
}

void TeamRegistrationWindow::LookUpTeamLicences(int slot)
{
    const int n = playersPerTeam();
    // A slot outside the shown rows does nothing.
    if (slot < 0 || slot >= n)
        return;
    LicenceLookUp in;
    in.competition = competition_;
    in.team = shownNumber();
    in.slot = slot;
    in.club = clubBox()->text();
    in.mixedTeamsAllowed = mixedTeamsAllowed_;
    for (int i = 0; i < n; ++i)
        in.players.push_back({licenceBox(i)->text(), nameBox(i)->text(), firstNameBox(i)->text()});

    const LicenceLookUpResult r = ::LookUpTeamLicences(in);
    // Ignored changes nothing, OwnRow only moves the focus, Duplicate refuses through the form,
    // and Filled writes the names of every shown row and the club.
    switch (r.status) {
    case LicenceLookUpStatus::Ignored:
        return;
    case LicenceLookUpStatus::OwnRow:
        break;
    case LicenceLookUpStatus::Duplicate:
        refuseDuplicateLicence(slot, r.duplicate, r.clearWholeRow);
        return;
    case LicenceLookUpStatus::Filled:
        for (int i = 0; i < n; ++i) {
            nameBox(i)->setText(r.players.at(i).nom);
            firstNameBox(i)->setText(r.players.at(i).prenom);
        }
        clubBox()->setText(r.club);
        if (r.askMixed) {
            // The same question as the import's. Yes holds until the competition changes; No
            // empties the licence and the club, and the empty licence keeps the focus below.
            if (messageBox(QStringLiteral("Les équipes panachées sont-elles autorisées"), Buttons::YesNo, Icon::None,
                           QStringLiteral("Enregistrement des équipes")) == Answer::Yes) {
                mixedTeamsAllowed_ = true;
            } else {
                licenceBox(slot)->clear();
                clubBox()->clear();
                licenceBox(slot)->setFocus();
            }
        }
        break;
    }
    // The focus goes on to the name only when a licence is left in the box.
    if (!licenceBox(slot)->text().isEmpty())
        nameBox(slot)->setFocus();
}

void TeamRegistrationWindow::showClubListFromLabel()
{
    RegistrationForm::showClubListFromLabel();
    // Once the form has shown the club list, the list's first column is widened to the whole grid.
    if (QWidget* list = findWindow(WindowId::ClubList))
        if (auto* clubs = qobject_cast<ClubListWindow*>(list))
            clubs->grid()->setColWidth(0, clubs->grid()->gridWidth());
}

bool TeamRegistrationWindow::filterEvent(QObject* watched, QEvent* e)
{
    // Focus coming in to the chooser hides every entry control; any other focus event it answers
    // selects the typed competition. The event always goes on to the form's own filter.
    if (answersFocusEvent(e) && isBox(watched, reference_)) {
        if (e->type() == QEvent::FocusIn)
            guarded([this] { ShowCompetitionChooserOnly(); });
        else
            guarded([this] { SelectCompetition(); });
    }
    return RegistrationForm::filterEvent(watched, e);
}
