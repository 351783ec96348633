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
#include "registration/registrationstate.h"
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

    mLReference = MakeFormLabel(this, QStringLiteral("Lréférence"), QStringLiteral("Concours"), 240, 120, 1695, 255);
    mReference = new CompetitionChooser(this);
    mReference->setObjectName(QStringLiteral("référence"));
    {
        FitComboFont(mReference, mReference->font(), 18, QStringLiteral("000000"), 1575);
        QPalette p = mReference->palette();
        p.setColor(QPalette::Text, Qt::red);
        mReference->setPalette(p);
    }
    setTwipsGeometry(mReference, 1920, 0, 1575, 555);

    mCategory = MakeFormLabel(this, QStringLiteral("categorie"), QString(), 240, 360, 1575, 240, true);
    mDate = MakeFormLabel(this, QStringLiteral("datec"), QString(), 3600, 0, 1575, 240, true);
    mDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mType = MakeFormLabel(this, QStringLiteral("typec"), QString(), 3600, 240, 1575, 240, true);
    mType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mPlace = MakeFormLabel(this, QStringLiteral("Lieuc"), QString(), 1680, 600, 3495, 240, true);
    mPlace->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mLabel7 = MakeFormLabel(this, QStringLiteral("Label7"), QStringLiteral("0"), 960, 1080, 735, 255);
    mLabel8 = MakeFormLabel(this, QStringLiteral("Label8"), QString(), 2160, 1080, 3015, 255);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    setTwipsGeometry(line, 120, 1560, 4320, 15);
    mLine = line;

    const int levelLeft[2] = {240, 2160};
    const int labelLeft[2] = {480, 2400};
    const int labelWidth[2] = {1695, 2055};
    const QString levelText[2] = {QStringLiteral("Principal"), QStringLiteral("Complémentaire")};
    for (int i = 0; i < 2; ++i) {
        mLevel[i] = new QCheckBox(this);
        mLevel[i]->setObjectName(QStringLiteral("niveau(%1)").arg(i));
        setIndex(mLevel[i], i);
        setTwipsGeometry(mLevel[i], levelLeft[i], 1800, 135 + 120, 195);
        mLevelLabel[i] = MakeFormLabel(this, QStringLiteral("Label6(%1)").arg(i), levelText[i], labelLeft[i], 1800,
                                   labelWidth[i], 255);
        setIndex(mLevelLabel[i], i);
    }

    mLabel2 = MakeFormLabel(this, QStringLiteral("Label2"), QStringLiteral("Equipe N°"), 120, 2280, 1815, 375);
    mTeam = new QComboBox(this);
    mTeam->setObjectName(QStringLiteral("Equipe"));
    mTeam->setEditable(true);
    mTeam->setInsertPolicy(QComboBox::NoInsert);
    mTeam->setCompleter(nullptr);
    {
        QFont f = mTeam->font();
        f.setPointSize(12);
        mTeam->setFont(f);
    }
    setTwipsGeometry(mTeam, 2040, 2280, 1215, 420);

    mLabel5 = MakeFormLabel(this, QStringLiteral("Label5"), QStringLiteral("Licence"), 240, 2880, 1335, 255);
    mLabel3 = MakeFormLabel(this, QStringLiteral("Label3"), QStringLiteral("Nom"), 1680, 2880, 1695, 255);
    mLabel4 = MakeFormLabel(this, QStringLiteral("Label4"), QStringLiteral("Prénom"), 3600, 2880, 1575, 255);
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        const int top = 3120 + 360 * i;
        mLicence[i] = new QLineEdit(this);
        mLicence[i]->setObjectName(QStringLiteral("LicenceJ(%1)").arg(i));
        setTwipsGeometry(mLicence[i], 240, top, 1335, 285);
        mName[i] = new QLineEdit(this);
        mName[i]->setObjectName(QStringLiteral("NomJ(%1)").arg(i));
        setTwipsGeometry(mName[i], 1680, top, 1695, 285);
        mFirstName[i] = new QLineEdit(this);
        mFirstName[i]->setObjectName(QStringLiteral("PrénomJ(%1)").arg(i));
        setTwipsGeometry(mFirstName[i], 3480, top, 1575, 285);
        for (QWidget* w : {static_cast<QWidget*>(mLicence[i]), static_cast<QWidget*>(mName[i]),
                           static_cast<QWidget*>(mFirstName[i])})
            setIndex(w, i);
    }

    mLabel1 = MakeFormLabel(this, QStringLiteral("Label1"), QStringLiteral("Société"), 120, 4800, 1815, 375);
    mClub = new QLineEdit(this);
    mClub->setObjectName(QStringLiteral("Société"));
    mClub->setMaxLength(kClubNameLength);
    {
        QFont f = mClub->font();
        f.setBold(true);
        mClub->setFont(f);
    }
    setTwipsGeometry(mClub, 1680, 4680, 3375, 375);

    auto makeButton = [this](const QString& name, const QString& text, int left, int width = 735) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(text);
        setTwipsGeometry(b, left, 5280, width, 735);
        return b;
    };
    // The import button is wider than the squares beside it: its caption is longer.
    mList = makeButton(QStringLiteral("Command1"), QStringLiteral("Liste"), 1200);
    mImport = makeButton(QStringLiteral("cImport"), QStringLiteral("Importation"), 2040, 1335);
    mDelete = makeButton(QStringLiteral("SupprimerC"), QStringLiteral("Suppr."), 3480);
    mDelete->hide();
    mOk = makeButton(QStringLiteral("Okc"), QStringLiteral("Ok"), 4320);

    // Tab order follows the entry: competition, tables, number, players, club, buttons.
    QWidget* order[] = {mReference, mLevel[0], mLevel[1], mTeam};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    QWidget* prev = mTeam;
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(mLicence[i]), static_cast<QWidget*>(mName[i]),
                           static_cast<QWidget*>(mFirstName[i])}) {
            setTabOrder(prev, w);
            prev = w;
        }
    }
    setTabOrder(prev, mClub);
    setTabOrder(mClub, mOk);

    for (QObject* o : std::initializer_list<QObject*>{mReference, mTeam, mClub, mLabel1})
        o->installEventFilter(this);
    for (QComboBox* box : {static_cast<QComboBox*>(mReference), mTeam})
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        mLicence[i]->installEventFilter(this);
        mName[i]->installEventFilter(this);
        mFirstName[i]->installEventFilter(this);
    }
    mOk->installEventFilter(this);
    connect(mOk, &QPushButton::clicked, this, [this] { guarded([this] { SaveTeam(); }); });
    connect(mReference, &CompetitionChooser::chosen, this, [this] { guarded([this] { SelectCompetition(); }); });
    connect(mDelete, &QPushButton::clicked, this, [this] { guarded([this] { DeleteTeam(); }); });
    connect(mList, &QPushButton::clicked, this, [this] { guarded([this] { ShowTeamList(); }); });
    connect(mImport, &QPushButton::clicked, this, [this] {
        guarded([this] {
            TeamImportRequest request;
            request.competition = mCompetition;
            request.players = playersPerTeam();
            request.tableA = mLevel[0]->isChecked();
            request.tableB = mLevel[1]->isChecked();
            request.dialogTitle = mImportDialogTitle;
            request.showLine = [this](const TeamForm& form) {
                showTeamNumber(form.team);
                mClub->setText(form.club);
                for (int i = 0; i < playersPerTeam() && i < form.players.size(); ++i) {
                    mLicence[i]->setText(form.players.at(i).licence);
                    mName[i]->setText(form.players.at(i).nom);
                    mFirstName[i]->setText(form.players.at(i).prenom);
                }
            };
            if (!ImportTeamsFromFile(this, request))
                return;
            // The teams of the file are saved (or none was): a new entry follows.
            rebuildTeamList();
            clearEntry();
            mImport->show();
            mDelete->hide();
            if (playersPerTeam() > 0)
                mLicence[0]->setFocus();
        });
    });

    TranslateTeamRegistration(this);
}

TeamRegistrationWindow::~TeamRegistrationWindow()
{
    if (gRegistrationForm == this)
        gRegistrationForm = nullptr;
}

void TranslateTeamRegistration(TeamRegistrationWindow* w)
{
    if (w) {
        w->setWindowTitle(msg(14));
        w->mLReference->setText(msg(1));
        w->mLevelLabel[0]->setText(msg(15));
        w->mLevelLabel[1]->setText(msg(16));
        w->mLabel2->setText(msg(17));
        w->mLabel1->setText(msg(18));
        w->mLabel3->setText(msg(19));
        w->mLabel4->setText(msg(20));
        w->mLabel5->setText(msg(21));
        w->mList->setToolTip(msg(11));
        w->mImport->setToolTip(msg(22));
        w->mOk->setToolTip(msg(13));
        w->mImportDialogTitle = msg(22) + QStringLiteral(" - ") + msg(2);
    }
    gMixedTeamsAllowed = false;
}

template <class F> void TeamRegistrationWindow::guarded(F&& f)
{
    if (mBusy || isClosing())
        return;
    mBusy = true;
    guard(f);
    mBusy = false;
}

int TeamRegistrationWindow::playersPerTeam() const
{
    return std::clamp(CompetitionState::instance().discipline(), 0, kMaxPlayerRows);
}

void TeamRegistrationWindow::onActivated()
{
    if (!mInitialised) {
        guarded([this] { InitTeamRegistration(); });
        if (isClosing())
            return;
    }
    PlaceClubListBeside(this);
}

void TeamRegistrationWindow::fillCompetitionLabels(int competition)
{
    const std::optional<CompetitionRecord> r = ReadCompetition(competition);
    if (!r)
        return;
    mPlace->setText(r->place);
    mDate->setText(r->dateText());
    mType->setText(disciplineLabel(r->type));
    mCategory->setText(r->categoryText());
}

void TeamRegistrationWindow::setTeamCount(int count)
{
    mTeamCount = count;
    mLabel7->setText(QString::number(count));
    mLabel8->setText(count <= 1 ? msg(88) : msg(87));
}

void TeamRegistrationWindow::showTeamNumber(int team)
{
    mTeamNumber = team;
    mTeam->setCurrentIndex(-1);
    mTeam->setEditText(ZeroPad(team, 4));
}

void TeamRegistrationWindow::rebuildTeamList()
{
    mTeam->clear();
    const QList<int> numbers = TeamNumbers(mCompetition);
    for (int n : numbers)
        mTeam->addItem(ZeroPad(n, 4), n);
    setTeamCount(int(numbers.size()));
    showTeamNumber(NextTeamNumber(mCompetition));
    mTeamLoaded = false;
}

void TeamRegistrationWindow::clearEntry()
{
    mClub->clear();
    for (int i = 0; i < playersPerTeam(); ++i) {
        mLicence[i]->clear();
        mName[i]->clear();
        mFirstName[i]->clear();
    }
    mLevel[0]->setChecked(true);
    mLevel[1]->setChecked(true);
}

void TeamRegistrationWindow::showPlayerRows()
{
    const int n = playersPerTeam();
    for (int i = 0; i < kMaxPlayerRows; ++i) {
        mLicence[i]->setVisible(i < n);
        mName[i]->setVisible(i < n);
        mFirstName[i]->setVisible(i < n);
    }
}

void TeamRegistrationWindow::setEntryControlsVisible(bool visible)
{
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == mLReference || w == mReference)
            continue;
        w->setVisible(visible);
    }
    if (visible) {
        mDelete->hide();
        showPlayerRows();
    }
}

void TeamRegistrationWindow::InitTeamRegistration()
{
    mInitialised = true;
    gRegistrationForm = this;

    mReference->fillWithCompetitions();
    if (mReference->count() == 0) {
        closeWindow(WindowId::ClubList);
        close();
        showWindow(WindowId::CompetitionRecord);
        return;
    }
    // A current competition deleted meanwhile counts as none.
    CompetitionState& state = CompetitionState::instance();
    if (state.competition() < 1 || !CompetitionExists(state.competition()))
        state.load(mReference->itemData(mReference->count() - 1).toInt());
    mCompetition = state.competition();
    mReference->showNumber(mCompetition);
    fillCompetitionLabels(mCompetition);

    showPlayerRows();
    clearEntry();
    rebuildTeamList();

    mImport->show();
    mDelete->hide();
    if (playersPerTeam() > 0)
        mLicence[0]->setFocus();
    else
        mClub->setFocus();
}

void TeamRegistrationWindow::ShowCompetitionChooserOnly() { setEntryControlsVisible(false); }

void TeamRegistrationWindow::SelectCompetition()
{
    const int n = mReference->number().value_or(0);
    mReference->showNumber(n);
    if (!mReference->exists()) {
        messageBox(msg(91) + kLineBreak + msg(82));
        mReference->setFocus();
        return;
    }
    fillCompetitionLabels(n);
    CompetitionState::instance().load(n);
    mCompetition = n;

    setEntryControlsVisible(true);
    mImport->show();
    gMixedTeamsAllowed = false;

    rebuildTeamList();
    clearEntry();
}

void TeamRegistrationWindow::PrepareNewTeamEntry()
{
    clearEntry();
    mImport->show();
    mDelete->hide();
    mTeamLoaded = false;
}

void TeamRegistrationWindow::LoadOrProposeTeam()
{
    const int highest = HighestTeamNumber(mCompetition);
    const int n = typedNumber(mTeam->currentText());
    if (n < 1 || (highest > 0 && n > highest + 1)) {
        messageBox(msg(81) + kLineBreak + msg(82));
        showTeamNumber(highest > 0 ? highest : 1);
        mTeamLoaded = false;
        mTeam->setFocus();
        return;
    }
    const StoredTeam team = ReadTeam(mCompetition, n, playersPerTeam());
    if (!team.exists) {
        // A free number: the new team gets the next one.
        showTeamNumber(NextTeamNumber(mCompetition));
        mTeamLoaded = false;
        mClub->setFocus();
        return;
    }
    // A team without its evolution row is loaded all the same: saving it repairs it.
    showTeamNumber(n);
    switch (team.engage) {
    case EngagedNone: mLevel[0]->setChecked(false); mLevel[1]->setChecked(false); break;
    case EngagedA: mLevel[0]->setChecked(true); mLevel[1]->setChecked(false); break;
    case EngagedBOnly: mLevel[0]->setChecked(false); mLevel[1]->setChecked(true); break;
    case EngagedBoth: mLevel[0]->setChecked(true); mLevel[1]->setChecked(true); break;
    default: break;
    }
    mClub->setText(team.club);
    for (int i = 0; i < playersPerTeam(); ++i) {
        mName[i]->setText(team.players.at(i).nom);
        mFirstName[i]->setText(team.players.at(i).prenom);
        mLicence[i]->setText(team.players.at(i).licence);
    }
    mImport->hide();
    mDelete->show();
    mTeamLoaded = true;
    mClub->setFocus();
}

void TeamRegistrationWindow::ShowTeamList() { showWindow(WindowId::TeamList); }

void TeamRegistrationWindow::SaveTeam()
{
    // The click that left the club box for a club then refused has been answered.
    if (mClubRefusedByClick) {
        mClubRefusedByClick = false;
        return;
    }
    if (mClub->text().trimmed().isEmpty()) {
        messageBox(QStringLiteral("Le nom du club est obligatoire"));
        ShowClubListBeside(this);
        mClub->setFocus();
        return;
    }
    // The number box must hold what its validation left; a team shown by number but
    // not loaded is loaded first rather than overwritten.
    if (mTeam->currentText() != ZeroPad(mTeamNumber, 4)
        || (!mTeamLoaded && TeamExists(mCompetition, mTeamNumber))) {
        LoadOrProposeTeam();
        return;
    }

    TeamForm form;
    form.competition = mCompetition;
    form.team = mTeamNumber;
    form.club = mClub->text();
    form.tableA = mLevel[0]->isChecked();
    form.tableB = mLevel[1]->isChecked();
    for (int i = 0; i < playersPerTeam(); ++i)
        form.players.push_back({mLicence[i]->text(), mName[i]->text(), mFirstName[i]->text()});

    SaveAnswers answers;
    SaveOutcome out;
    for (;;) {
        out = ::SaveTeam(form, answers);
        if (out.status != SaveStatus::AskNewMatch)
            break;
        if (messageBox(NewMatchQuestionText(out.table), Buttons::YesNo, Icon::None, applicationTitle()) != Answer::Yes)
            return;
        (out.table == TableA ? answers.newMatchA : answers.newMatchB) = true;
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
        mClub->setFocus();
        return;
    case SaveStatus::InvalidTeamNumber:
        messageBox(msg(81) + kLineBreak + msg(82));
        mTeam->setFocus();
        return;
    case SaveStatus::DuplicateLicence:
        messageBox(DuplicateLicenceText(out.duplicate));
        if (out.duplicate.slot >= 0 && out.duplicate.slot < playersPerTeam())
            mLicence[out.duplicate.slot]->setFocus();
        return;
    case SaveStatus::TableHasResult:
        messageBox(msg(83));
        return;
    case SaveStatus::EntryChangeRefused:
        messageBox(EntryChangeRefusedText(out.table));
        mLevel[out.table - 1]->setFocus();
        return;
    case SaveStatus::AskNewMatch:
        return;
    }

    // Saved and committed: the window is ready for the next team.
    rebuildTeamList();
    clearEntry();
    mImport->show();
    mDelete->hide();
    if (playersPerTeam() > 0)
        mLicence[0]->setFocus();
    for (const LateEntryOutcome& p : {out.placedA, out.placedB}) {
        if (p.kind == LateEntryKind::PlacedInFreePlace)
            messageBox(MatchCanStartText(form.team, p.opponent), Buttons::Ok, Icon::None, applicationTitle());
    }
}

void TeamRegistrationWindow::DeleteTeam()
{
    const int team = mTeamNumber;
    if (!mTeamLoaded || !TeamExists(mCompetition, team))
        return;
    if (TeamHasMatch(mCompetition, team)) {
        messageBox(TeamHasMatchText(team));
        return;
    }
    if (messageBox(DeleteTeamQuestionText(team), Buttons::YesNo) != Answer::Yes)
        return;
    switch (::DeleteTeam(mCompetition, team)) {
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
    in.competition = mCompetition;
    in.team = mTeamNumber;
    in.slot = slot;
    in.club = mClub->text();
    in.mixedTeamsAllowed = gMixedTeamsAllowed;
    for (int i = 0; i < n; ++i)
        in.players.push_back({mLicence[i]->text(), mName[i]->text(), mFirstName[i]->text()});

    const LicenceLookUpResult r = ::LookUpTeamLicences(in);
    switch (r.status) {
    case LicenceLookUpStatus::Ignored:
        return;
    case LicenceLookUpStatus::OwnRow:
        break;
    case LicenceLookUpStatus::Duplicate:
        messageBox(DuplicateLicenceText(r.duplicate));
        mLicence[slot]->clear();
        if (r.clearWholeRow) {
            mName[slot]->clear();
            mFirstName[slot]->clear();
            mName[slot]->setFocus();
        } else {
            mLicence[slot]->setFocus();
        }
        return;
    case LicenceLookUpStatus::Filled:
        for (int i = 0; i < n; ++i) {
            mName[i]->setText(r.players.at(i).nom);
            mFirstName[i]->setText(r.players.at(i).prenom);
        }
        mClub->setText(r.club);
        if (r.askMixed) {
            if (messageBox(QStringLiteral("Les équipes panachées sont-elles autorisées"), Buttons::YesNo, Icon::None,
                           QStringLiteral("Enregistrement des équipes")) == Answer::Yes) {
                gMixedTeamsAllowed = true;
            } else {
                mLicence[slot]->clear();
                mClub->clear();
                mLicence[slot]->setFocus();
            }
        }
        break;
    }
    if (!mLicence[slot]->text().isEmpty())
        mName[slot]->setFocus();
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

    if (type == QEvent::MouseButtonPress && watched == mLabel1) {
        showClubListFromLabel();
        return true;
    }

    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enterOrRight = isEnter(key) || key == Qt::Key_Right;
        if (in(mTeam) && enterOrRight) {
            guarded([this] { LoadOrProposeTeam(); });
            return true;
        }
        if (watched == mClub && enterOrRight) {
            mOk->setFocus();
            return true;
        }
        const int n = playersPerTeam();
        for (int i = 0; i < n; ++i) {
            if (watched == mLicence[i] && enterOrRight) {
                guarded([this, i] { LookUpTeamLicences(i); });
                return true;
            }
            if (watched == mName[i] && isEnter(key)) {
                mFirstName[i]->setFocus();
                return true;
            }
            if (watched == mFirstName[i] && isEnter(key)) {
                if (i + 1 < n)
                    mLicence[i + 1]->setFocus();
                else
                    mClub->setFocus();
                return true;
            }
        }
        return WorkWindow::filterEvent(watched, e);
    }

    // The press of the click that left a refused club box comes right after the leave;
    // a later press is a new click, which the refusal no longer concerns.
    if (type == QEvent::MouseButtonPress && watched == mOk && mClubRefusedByClick) {
        if (mLeavingPressSeen)
            mClubRefusedByClick = false;
        mLeavingPressSeen = true;
    }

    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Moving to another window, to a message box or to a list's popup is no
        // leaving of the box.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || mBusy || isClosing())
            return WorkWindow::filterEvent(watched, e);
        if (type == QEvent::FocusIn) {
            if (in(mReference))
                guarded([this] { ShowCompetitionChooserOnly(); });
            else if (in(mTeam))
                guarded([this] { PrepareNewTeamEntry(); });
        } else {
            if (in(mReference))
                guarded([this] { SelectCompetition(); });
            else if (in(mTeam))
                guarded([this] { LoadOrProposeTeam(); });
            else if (watched == mClub) {
                const bool typed = !mClub->text().trimmed().isEmpty();
                guarded([this] { EnsureClubExists(this); });
                mClubRefusedByClick = reason == Qt::MouseFocusReason && typed && mClub->text().isEmpty();
                mLeavingPressSeen = false;
            }
            else {
                for (int i = 0; i < playersPerTeam(); ++i) {
                    if (watched == mLicence[i] && !mLicence[i]->text().isEmpty()) {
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
    mInitialised = false;
    if (gRegistrationForm == this)
        gRegistrationForm = nullptr;
    closeWindow(WindowId::ClubList);
}

void TeamRegistrationWindow::mousePressEvent(QMouseEvent* e)
{
    WorkWindow::mousePressEvent(e);
    guard([this] { ShowClubListBeside(this); });
}
