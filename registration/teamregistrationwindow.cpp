#include "registration/teamregistrationwindow.h"
#include "core/codes.h"
#include "core/competitionchooser.h"
#include "core/competitions.h"
#include "core/windowids.h"
#include "core/competitionstate.h"
#include "registration/formwidgets.h"
#include "registration/clublistwindow.h"
#include "registration/clubs.h"
#include "registration/licences.h"
#include "registration/teamimportflow.h"
#include "registration/teams.h"
#include "core/messages.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QCheckBox>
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
constexpr int kMaxPlayerRows = 4;


bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A number typed in a box; 0 when the text is not a whole number that fits.
int typedNumber(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 2147483647LL)
        return ok && v < 0 ? -1 : 0;
    return int(v);
}

// "1 - Doublettes": the label after the first "-" and its blank, the code before
// the blank that precedes it.
QString disciplineLabel(const QString& type)
{
    const int dash = type.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return QString();
    QString rest = type.mid(dash + 1);
    if (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    return rest;
}



void setIndex(QWidget* w, int i) { w->setProperty("controlIndex", i); }
}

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

TeamRegistrationWindow::TeamRegistrationWindow() : WorkWindow(WindowId::TeamRegistration)
{
    setWindowTitle(QStringLiteral("Enregistrement des équipes"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(pal);
    setTwipsGeometry(this, 3060, 1845, 5220, 6015);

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

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    setTwipsGeometry(line, 120, 1560, 4320, 15);
    line_ = line;
}

void TeamRegistrationWindow::buildTableBoxes()
{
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
    team_ = new QComboBox(this);
    team_->setObjectName(QStringLiteral("Equipe"));
    team_->setEditable(true);
    team_->setInsertPolicy(QComboBox::NoInsert);
    team_->setCompleter(nullptr);
    {
        QFont f = team_->font();
        f.setPointSize(12);
        team_->setFont(f);
    }
    setTwipsGeometry(team_, 2040, 2280, 1215, 420);

    label5_ = MakeFormLabel(this, QStringLiteral("Label5"), QStringLiteral("Licence"), 240, 2880, 1335, 255);
    label3_ = MakeFormLabel(this, QStringLiteral("Label3"), QStringLiteral("Nom"), 1680, 2880, 1695, 255);
    label4_ = MakeFormLabel(this, QStringLiteral("Label4"), QStringLiteral("Prénom"), 3600, 2880, 1575, 255);
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        const int top = 3120 + 360 * i;
        licence_[i] = new QLineEdit(this);
        licence_[i]->setObjectName(QStringLiteral("LicenceJ(%1)").arg(i));
        setTwipsGeometry(licence_[i], 240, top, 1335, 285);
        name_[i] = new QLineEdit(this);
        name_[i]->setObjectName(QStringLiteral("NomJ(%1)").arg(i));
        setTwipsGeometry(name_[i], 1680, top, 1695, 285);
        firstName_[i] = new QLineEdit(this);
        firstName_[i]->setObjectName(QStringLiteral("PrénomJ(%1)").arg(i));
        setTwipsGeometry(firstName_[i], 3480, top, 1575, 285);
        for (QWidget* w : {static_cast<QWidget*>(licence_[i]), static_cast<QWidget*>(name_[i]),
                           static_cast<QWidget*>(firstName_[i])})
            setIndex(w, i);
    }

    label1_ = MakeFormLabel(this, QStringLiteral("Label1"), QStringLiteral("Société"), 120, 4800, 1815, 375);
    club_ = new QLineEdit(this);
    club_->setObjectName(QStringLiteral("Société"));
    club_->setMaxLength(kClubNameLength);
    {
        QFont f = club_->font();
        f.setBold(true);
        club_->setFont(f);
    }
    setTwipsGeometry(club_, 1680, 4680, 3375, 375);
}

void TeamRegistrationWindow::buildButtons()
{
    auto makeButton = [this](const QString& name, const QString& text, int left, int width = 735) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(text);
        setTwipsGeometry(b, left, 5280, width, 735);
        return b;
    };
    // The import button is wider than the squares beside it: its caption is longer.
    list_ = makeButton(QStringLiteral("Command1"), QStringLiteral("Liste"), 1200);
    import_ = makeButton(QStringLiteral("cImport"), QStringLiteral("Importation"), 2040, 1335);
    delete_ = makeButton(QStringLiteral("SupprimerC"), QStringLiteral("Suppr."), 3480);
    delete_->hide();
    ok_ = makeButton(QStringLiteral("Okc"), QStringLiteral("Ok"), 4320);
}

void TeamRegistrationWindow::setEntryTabOrder()
{
    // Tab order follows the entry: competition, tables, number, players, club, buttons.
    QWidget* order[] = {reference_, level_[0], level_[1], team_};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    QWidget* prev = team_;
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(licence_[i]), static_cast<QWidget*>(name_[i]),
                           static_cast<QWidget*>(firstName_[i])}) {
            setTabOrder(prev, w);
            prev = w;
        }
    }
    setTabOrder(prev, club_);
    setTabOrder(club_, ok_);
}

void TeamRegistrationWindow::watchEntryBoxes()
{
    for (QObject* o : std::initializer_list<QObject*>{reference_, team_, club_, label1_})
        o->installEventFilter(this);
    for (QComboBox* box : {static_cast<QComboBox*>(reference_), team_})
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        licence_[i]->installEventFilter(this);
        name_[i]->installEventFilter(this);
        firstName_[i]->installEventFilter(this);
    }
    ok_->installEventFilter(this);
}

void TeamRegistrationWindow::connectButtons()
{
    on(ok_, &QPushButton::clicked, [this] { guarded([this] { SaveTeam(); }); });
    on(reference_, &CompetitionChooser::chosen, [this] { guarded([this] { SelectCompetition(); }); });
    on(delete_, &QPushButton::clicked, [this] { guarded([this] { DeleteTeam(); }); });
    on(list_, &QPushButton::clicked, [this] { guarded([this] { ShowTeamList(); }); });
    on(import_, &QPushButton::clicked, [this] {
        guarded([this] {
            TeamImportRequest request;
            request.competition = competition_;
            request.players = playersPerTeam();
            request.tableA = level_[0]->isChecked();
            request.tableB = level_[1]->isChecked();
            request.dialogTitle = importDialogTitle_;
            request.showLine = [this](const TeamForm& form) {
                showTeamNumber(form.team);
                club_->setText(form.club);
                for (int i = 0; i < playersPerTeam() && i < form.players.size(); ++i) {
                    licence_[i]->setText(form.players.at(i).licence);
                    name_[i]->setText(form.players.at(i).nom);
                    firstName_[i]->setText(form.players.at(i).prenom);
                }
            };
            request.mixedTeamsAllowed = mixedTeamsAllowed_;
            const TeamImportOutcome outcome = ImportTeamsFromFile(this, request);
            mixedTeamsAllowed_ = outcome.mixedTeamsAllowed;
            if (!outcome.fileRead)
                return;
            // The teams of the file are saved (or none was): a new entry follows.
            rebuildTeamList();
            clearEntry();
            import_->show();
            delete_->hide();
            if (playersPerTeam() > 0)
                licence_[0]->setFocus();
        });
    });
}

TeamRegistrationWindow::~TeamRegistrationWindow()
{
    ClubListWindow::releaseReceivingForm(this);
}

void TranslateTeamRegistration(TeamRegistrationWindow* w)
{
    if (w) {
        w->setWindowTitle(msg(14));
        w->lReference_->setText(msg(1));
        w->levelLabel_[0]->setText(msg(15));
        w->levelLabel_[1]->setText(msg(16));
        w->label2_->setText(msg(17));
        w->label1_->setText(msg(18));
        w->label3_->setText(msg(19));
        w->label4_->setText(msg(20));
        w->label5_->setText(msg(21));
        w->list_->setToolTip(msg(11));
        w->import_->setToolTip(msg(22));
        w->ok_->setToolTip(msg(13));
        w->importDialogTitle_ = msg(22) + QStringLiteral(" - ") + msg(2);
        w->mixedTeamsAllowed_ = false;
    }
}

template <class F> void TeamRegistrationWindow::guarded(F&& f)
{
    if (busy_ || isClosing())
        return;
    busy_ = true;
    guard(f);
    busy_ = false;
}

int TeamRegistrationWindow::playersPerTeam() const
{
    return std::clamp(CompetitionState::instance().discipline(), 0, kMaxPlayerRows);
}

void TeamRegistrationWindow::onActivated()
{
    if (!initialised_) {
        guarded([this] { InitTeamRegistration(); });
        if (isClosing())
            return;
    }
    // The pre-registered players window may be open too: the club picked in the list
    // comes to the window worked in.
    ClubListWindow::setReceivingForm(this);
    PlaceClubListBeside(this);
}

void TeamRegistrationWindow::fillCompetitionLabels(int competition)
{
    const std::optional<CompetitionRecord> r = ReadCompetition(competition);
    if (!r)
        return;
    place_->setText(r->place);
    date_->setText(r->dateText());
    type_->setText(disciplineLabel(r->type));
    category_->setText(r->categoryText());
}

void TeamRegistrationWindow::setTeamCount(int count)
{
    teamCount_ = count;
    label7_->setText(QString::number(count));
    label8_->setText(count <= 1 ? msg(88) : msg(87));
}

void TeamRegistrationWindow::showTeamNumber(int team)
{
    teamNumber_ = team;
    team_->setCurrentIndex(-1);
    team_->setEditText(ZeroPad(team, 4));
}

void TeamRegistrationWindow::rebuildTeamList()
{
    team_->clear();
    const QList<int> numbers = TeamNumbers(competition_);
    for (int n : numbers)
        team_->addItem(ZeroPad(n, 4), n);
    setTeamCount(int(numbers.size()));
    showTeamNumber(NextTeamNumber(competition_));
    teamLoaded_ = false;
}

void TeamRegistrationWindow::clearEntry()
{
    club_->clear();
    for (int i = 0; i < playersPerTeam(); ++i) {
        licence_[i]->clear();
        name_[i]->clear();
        firstName_[i]->clear();
    }
    level_[0]->setChecked(true);
    level_[1]->setChecked(true);
}

void TeamRegistrationWindow::showPlayerRows()
{
    const int n = playersPerTeam();
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        licence_[i]->setVisible(i < n);
        name_[i]->setVisible(i < n);
        firstName_[i]->setVisible(i < n);
    }
}

void TeamRegistrationWindow::setEntryControlsVisible(bool visible)
{
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == lReference_ || w == reference_)
            continue;
        w->setVisible(visible);
    }
    if (visible) {
        delete_->hide();
        showPlayerRows();
    }
}

void TeamRegistrationWindow::InitTeamRegistration()
{
    initialised_ = true;
    ClubListWindow::setReceivingForm(this);

    reference_->fillWithCompetitions();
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

    showPlayerRows();
    clearEntry();
    rebuildTeamList();

    import_->show();
    delete_->hide();
    if (playersPerTeam() > 0)
        licence_[0]->setFocus();
    else
        club_->setFocus();
}

void TeamRegistrationWindow::ShowCompetitionChooserOnly() { setEntryControlsVisible(false); }

void TeamRegistrationWindow::SelectCompetition()
{
    const int n = reference_->number().value_or(0);
    reference_->showNumber(n);
    if (!reference_->exists()) {
        messageBox(msg(91) + kLineBreak + msg(82));
        reference_->setFocus();
        return;
    }
    fillCompetitionLabels(n);
    CompetitionState::instance().load(n);
    competition_ = n;

    setEntryControlsVisible(true);
    import_->show();
    mixedTeamsAllowed_ = false;

    rebuildTeamList();
    clearEntry();
}

void TeamRegistrationWindow::PrepareNewTeamEntry()
{
    clearEntry();
    import_->show();
    delete_->hide();
    teamLoaded_ = false;
}

void TeamRegistrationWindow::LoadOrProposeTeam()
{
    const int highest = HighestTeamNumber(competition_);
    const int n = typedNumber(team_->currentText());
    if (n < 1 || (highest > 0 && n > highest + 1)) {
        messageBox(msg(81) + kLineBreak + msg(82));
        showTeamNumber(highest > 0 ? highest : 1);
        teamLoaded_ = false;
        team_->setFocus();
        return;
    }
    const StoredTeam team = ReadTeam(competition_, n, playersPerTeam());
    if (!team.exists) {
        // A free number: the new team gets the next one.
        showTeamNumber(NextTeamNumber(competition_));
        teamLoaded_ = false;
        club_->setFocus();
        return;
    }
    // A team without its evolution row is loaded all the same: saving it repairs it.
    showTeamNumber(n);
    switch (team.engage) {
    case EngagedNone: level_[0]->setChecked(false); level_[1]->setChecked(false); break;
    case EngagedA: level_[0]->setChecked(true); level_[1]->setChecked(false); break;
    case EngagedBOnly: level_[0]->setChecked(false); level_[1]->setChecked(true); break;
    case EngagedBoth: level_[0]->setChecked(true); level_[1]->setChecked(true); break;
    default: break;
    }
    club_->setText(team.club);
    for (int i = 0; i < playersPerTeam(); ++i) {
        name_[i]->setText(team.players.at(i).nom);
        firstName_[i]->setText(team.players.at(i).prenom);
        licence_[i]->setText(team.players.at(i).licence);
    }
    import_->hide();
    delete_->show();
    teamLoaded_ = true;
    club_->setFocus();
}

void TeamRegistrationWindow::ShowTeamList() { showWindow(WindowId::TeamList); }

void TeamRegistrationWindow::SaveTeam()
{
    // The click that left the club box for a club then refused has been answered.
    if (clubRefusedByClick_) {
        clubRefusedByClick_ = false;
        return;
    }
    if (club_->text().trimmed().isEmpty()) {
        messageBox(QStringLiteral("Le nom du club est obligatoire"));
        ShowClubListBeside(this);
        club_->setFocus();
        return;
    }
    // The number box must hold what its validation left; a team shown by number but
    // not loaded is loaded first rather than overwritten.
    if (team_->currentText() != ZeroPad(teamNumber_, 4)
        || (!teamLoaded_ && TeamExists(competition_, teamNumber_))) {
        LoadOrProposeTeam();
        return;
    }

    TeamForm form;
    form.competition = competition_;
    form.team = teamNumber_;
    form.club = club_->text();
    form.tableA = level_[0]->isChecked();
    form.tableB = level_[1]->isChecked();
    for (int i = 0; i < playersPerTeam(); ++i)
        form.players.push_back({licence_[i]->text(), name_[i]->text(), firstName_[i]->text()});

    SaveAnswers answers;
    SaveOutcome out;
    for (;;) {
        out = ::SaveTeam(form, answers);
        if (out.status != SaveStatus::AskNewMatch)
            break;
        if (messageBox(NewMatchQuestionText(out.table), Buttons::YesNo, Icon::None, applicationTitle()) != Answer::Yes)
            return;
        (out.table == Table::A ? answers.newMatchA : answers.newMatchB) = true;
    }

    switch (out.status) {
    case SaveStatus::Saved:
        break;
    case SaveStatus::NoCompetition:
        messageBox(msg(91) + kLineBreak + msg(82));
        return;
    case SaveStatus::NoPlayers:
        messageBox(QStringLiteral("La discipline de ce concours ne donne aucun joueur par équipe : "
                                  "vérifiez le concours."));
        return;
    case SaveStatus::NoClub:
        messageBox(QStringLiteral("Le nom du club est obligatoire"));
        club_->setFocus();
        return;
    case SaveStatus::InvalidTeamNumber:
        messageBox(msg(81) + kLineBreak + msg(82));
        team_->setFocus();
        return;
    case SaveStatus::DuplicateLicence:
        messageBox(DuplicateLicenceText(out.duplicate));
        if (out.duplicate.slot >= 0 && out.duplicate.slot < playersPerTeam())
            licence_[out.duplicate.slot]->setFocus();
        return;
    case SaveStatus::TableHasResult:
        messageBox(msg(83));
        return;
    case SaveStatus::EntryChangeRefused:
        messageBox(EntryChangeRefusedText(out.table));
        level_[TableIndex(out.table)]->setFocus();
        return;
    case SaveStatus::AskNewMatch:
        return;
    }

    // Saved and committed: the window is ready for the next team.
    rebuildTeamList();
    clearEntry();
    import_->show();
    delete_->hide();
    if (playersPerTeam() > 0)
        licence_[0]->setFocus();
    for (const LateEntryOutcome& p : {out.placedA, out.placedB}) {
        if (p.kind == LateEntryKind::PlacedInFreePlace)
            messageBox(MatchCanStartText(form.team, p.opponent), Buttons::Ok, Icon::None, applicationTitle());
    }
}

void TeamRegistrationWindow::DeleteTeam()
{
    const int team = teamNumber_;
    if (!teamLoaded_ || !TeamExists(competition_, team))
        return;
    if (TeamHasMatch(competition_, team)) {
        messageBox(TeamHasMatchText(team));
        return;
    }
    if (messageBox(DeleteTeamQuestionText(team), Buttons::YesNo) != Answer::Yes)
        return;
    switch (::DeleteTeam(competition_, team)) {
    case DeleteStatus::Deleted:
        break;
    case DeleteStatus::HasMatch:
        messageBox(TeamHasMatchText(team));
        return;
    case DeleteStatus::NoCompetition:
        messageBox(msg(91) + kLineBreak + msg(82));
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
    if (slot < 0 || slot >= n)
        return;
    LicenceLookUp in;
    in.competition = competition_;
    in.team = teamNumber_;
    in.slot = slot;
    in.club = club_->text();
    in.mixedTeamsAllowed = mixedTeamsAllowed_;
    for (int i = 0; i < n; ++i)
        in.players.push_back({licence_[i]->text(), name_[i]->text(), firstName_[i]->text()});

    const LicenceLookUpResult r = ::LookUpTeamLicences(in);
    switch (r.status) {
    case LicenceLookUpStatus::Ignored:
        return;
    case LicenceLookUpStatus::OwnRow:
        break;
    case LicenceLookUpStatus::Duplicate:
        messageBox(DuplicateLicenceText(r.duplicate));
        licence_[slot]->clear();
        if (r.clearWholeRow) {
            name_[slot]->clear();
            firstName_[slot]->clear();
            name_[slot]->setFocus();
        } else {
            licence_[slot]->setFocus();
        }
        return;
    case LicenceLookUpStatus::Filled:
        for (int i = 0; i < n; ++i) {
            name_[i]->setText(r.players.at(i).nom);
            firstName_[i]->setText(r.players.at(i).prenom);
        }
        club_->setText(r.club);
        if (r.askMixed) {
            if (messageBox(QStringLiteral("Les équipes panachées sont-elles autorisées"), Buttons::YesNo, Icon::None,
                           QStringLiteral("Enregistrement des équipes")) == Answer::Yes) {
                mixedTeamsAllowed_ = true;
            } else {
                licence_[slot]->clear();
                club_->clear();
                licence_[slot]->setFocus();
            }
        }
        break;
    }
    if (!licence_[slot]->text().isEmpty())
        name_[slot]->setFocus();
}

void TeamRegistrationWindow::showClubListFromLabel()
{
    ShowClubListBeside(this);
    if (QWidget* list = findWindow(WindowId::ClubList))
        if (auto* clubs = qobject_cast<ClubListWindow*>(list))
            clubs->grid()->setColWidth(0, clubs->grid()->gridWidth());
}

bool TeamRegistrationWindow::filterEvent(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    auto in = [watched](QWidget* w) {
        if (watched == w)
            return true;
        auto* box = qobject_cast<QComboBox*>(w);
        return box && watched == box->lineEdit();
    };

    if (type == QEvent::MouseButtonPress && watched == label1_) {
        showClubListFromLabel();
        return true;
    }

    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enterOrRight = isEnter(key) || key == Qt::Key_Right;
        if (in(team_) && enterOrRight) {
            guarded([this] { LoadOrProposeTeam(); });
            return true;
        }
        if (watched == club_ && enterOrRight) {
            ok_->setFocus();
            return true;
        }
        const int n = playersPerTeam();
        for (int i = 0; i < n; ++i) {
            if (watched == licence_[i] && enterOrRight) {
                guarded([this, i] { LookUpTeamLicences(i); });
                return true;
            }
            if (watched == name_[i] && isEnter(key)) {
                firstName_[i]->setFocus();
                return true;
            }
            if (watched == firstName_[i] && isEnter(key)) {
                if (i + 1 < n)
                    licence_[i + 1]->setFocus();
                else
                    club_->setFocus();
                return true;
            }
        }
        return WorkWindow::filterEvent(watched, e);
    }

    // The press of the click that left a refused club box comes right after the leave;
    // a later press is a new click, which the refusal no longer concerns.
    if (type == QEvent::MouseButtonPress && watched == ok_ && clubRefusedByClick_) {
        if (leavingPressSeen_)
            clubRefusedByClick_ = false;
        leavingPressSeen_ = true;
    }

    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Moving to another window, to a message box or to a list's popup is no
        // leaving of the box.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || busy_ || isClosing())
            return WorkWindow::filterEvent(watched, e);
        if (type == QEvent::FocusIn) {
            if (in(reference_))
                guarded([this] { ShowCompetitionChooserOnly(); });
            else if (in(team_))
                guarded([this] { PrepareNewTeamEntry(); });
        } else {
            if (in(reference_))
                guarded([this] { SelectCompetition(); });
            else if (in(team_))
                guarded([this] { LoadOrProposeTeam(); });
            else if (watched == club_) {
                const bool typed = !club_->text().trimmed().isEmpty();
                guarded([this] { EnsureClubExists(this); });
                clubRefusedByClick_ = reason == Qt::MouseFocusReason && typed && club_->text().isEmpty();
                leavingPressSeen_ = false;
            }
            else {
                for (int i = 0; i < playersPerTeam(); ++i) {
                    if (watched == licence_[i] && !licence_[i]->text().isEmpty()) {
                        guarded([this, i] { LookUpTeamLicences(i); });
                        break;
                    }
                }
            }
        }
    }
    return WorkWindow::filterEvent(watched, e);
}

void TeamRegistrationWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}

void TeamRegistrationWindow::closeEvent(QCloseEvent* e)
{
    WorkWindow::closeEvent(e);
    if (!e->isAccepted())
        return;
    initialised_ = false;
    ClubListWindow::releaseReceivingForm(this);
    closeWindow(WindowId::ClubList);
}

void TeamRegistrationWindow::mousePressEvent(QMouseEvent* e)
{
    WorkWindow::mousePressEvent(e);
    guard([this] { ShowClubListBeside(this); });
}
