#include "registration/playerregistrationwindow.h"
#include "core/windowids.h"
#include "registration/formwidgets.h"
#include "registration/clublistwindow.h"
#include "registration/clubs.h"
#include "registration/players.h"
#include "registration/registrationstate.h"
#include "core/messages.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString kLineBreak = QStringLiteral("\r\n");

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A number typed in a box; 0 when the text is not a whole number that fits, -1 when negative.
int typedNumber(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 2147483647LL)
        return ok && v < 0 ? -1 : 0;
    return int(v);
}


QLineEdit* makeBox(QWidget* parent, const QString& name, int l, int t, int w, int h)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    setTwipsGeometry(box, l, t, w, h);
    return box;
}

}

PlayerRegistrationWindow::PlayerRegistrationWindow() : WorkWindow(WindowId::PlayerRegistration)
{
    setWindowTitle(QStringLiteral("Enregistrement des joueurs"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(pal);
    setTwipsGeometry(this, 3060, 1845, 5220, 4995);

    mLabel6 = MakeFormLabel(this, QStringLiteral("Label6"), QStringLiteral("N° d'enregistrement"), 480, 360, 2535, 255);
    mNumberBox = new QComboBox(this);
    mNumberBox->setObjectName(QStringLiteral("Equipe"));
    mNumberBox->setEditable(true);
    mNumberBox->setInsertPolicy(QComboBox::NoInsert);
    mNumberBox->setCompleter(nullptr);
    {
        QFont f = mNumberBox->font();
        f.setPointSize(12);
        mNumberBox->setFont(f);
    }
    setTwipsGeometry(mNumberBox, 2400, 240, 1215, 420);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    setTwipsGeometry(line, 360, 840, 4320, 15);

    mLabel1 = MakeFormLabel(this, QStringLiteral("Label1"), QStringLiteral("Société"), 240, 1200, 1815, 375);
    mClub = makeBox(this, QStringLiteral("Société"), 1680, 1200, 3375, 375);
    mClub->setMaxLength(kClubNameLength);
    {
        QFont f = mClub->font();
        f.setBold(true);
        mClub->setFont(f);
    }
    mLabel5 = MakeFormLabel(this, QStringLiteral("Label5"), QStringLiteral("Licence"), 240, 1680, 735, 255);
    mLabel5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mLicence = makeBox(this, QStringLiteral("LicenceJ(0)"), 1680, 1680, 1335, 285);
    mLabel3 = MakeFormLabel(this, QStringLiteral("Label3"), QStringLiteral("Nom"), 240, 2040, 1335, 255);
    mName = makeBox(this, QStringLiteral("NomJ(0)"), 1680, 2040, 2295, 285);
    mLabel4 = MakeFormLabel(this, QStringLiteral("Label4"), QStringLiteral("Prénom"), 240, 2400, 975, 255);
    mFirstName = makeBox(this, QStringLiteral("PrénomJ(0)"), 1680, 2400, 2295, 285);
    mLabel2 = MakeFormLabel(this, QStringLiteral("Label2"), QStringLiteral("Date Nais."), 240, 3000, 975, 255);
    mBirth = makeBox(this, QStringLiteral("ne"), 1680, 2880, 2175, 285);
    mMale = new QRadioButton(QStringLiteral("Masculin"), this);
    mMale->setObjectName(QStringLiteral("Masculin"));
    setTwipsGeometry(mMale, 1680, 3480, 1455, 255);
    mFemale = new QRadioButton(QStringLiteral("Féminine"), this);
    mFemale->setObjectName(QStringLiteral("Feminin"));
    setTwipsGeometry(mFemale, 3360, 3480, 1455, 255);

    auto makeButton = [this](const QString& name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(text);
        setTwipsGeometry(b, left, 4080, 735, 735);
        return b;
    };
    mList = makeButton(QStringLiteral("Command1"), QStringLiteral("Liste"), 1800);
    mDelete = makeButton(QStringLiteral("SupprimerC"), QStringLiteral("Suppr."), 3480);
    mDelete->hide();
    mOk = makeButton(QStringLiteral("Okc"), QStringLiteral("Ok"), 4320);

    QWidget* order[] = {mNumberBox, mClub, mLicence, mName, mFirstName, mBirth, mMale, mFemale, mOk};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    for (QObject* o : std::initializer_list<QObject*>{mNumberBox, mClub, mLicence, mName, mFirstName, mBirth, mLabel1})
        o->installEventFilter(this);
    if (mNumberBox->lineEdit())
        mNumberBox->lineEdit()->installEventFilter(this);

    connect(mOk, &QPushButton::clicked, this, [this] { guarded([this] { SavePlayer(); }); });
    connect(mDelete, &QPushButton::clicked, this, [this] { guarded([this] { DeletePlayer(); }); });
    connect(mList, &QPushButton::clicked, this, [this] { guarded([this] { ShowPlayerList(); }); });

    TranslatePlayerRegistration(this);
}

PlayerRegistrationWindow::~PlayerRegistrationWindow()
{
    if (gRegistrationForm == this)
        gRegistrationForm = nullptr;
}

void TranslatePlayerRegistration(PlayerRegistrationWindow* w)
{
    if (!w)
        return;
    w->setWindowTitle(QStringLiteral("Gestion des joueurs"));
    w->mLabel1->setText(msg(18));
    w->mLabel3->setText(msg(19));
    w->mLabel4->setText(msg(20));
    w->mLabel5->setText(msg(21));
    w->mList->setToolTip(msg(11));
    w->mOk->setToolTip(msg(13));
    w->mDialogTitle = msg(22) + QStringLiteral(" - ") + msg(2);
}

template <class F> void PlayerRegistrationWindow::guarded(F&& f)
{
    if (mBusy || isClosing())
        return;
    mBusy = true;
    guard(f);
    mBusy = false;
}

void PlayerRegistrationWindow::onActivated()
{
    // Only the first activation starts a new entry: coming back from the clubs list
    // (or any other window) finds the player as it was left, the picked club in it.
    if (mInitialised) {
        gRegistrationForm = this;
        return;
    }
    guarded([this] {
        mInitialised = true;
        InitPlayerRegistration();
    });
}

void PlayerRegistrationWindow::showNumber(int number)
{
    mNumber = number;
    mNumberBox->setCurrentIndex(-1);
    mNumberBox->setEditText(ZeroPad(number, 4));
}

void PlayerRegistrationWindow::rebuildNumberList()
{
    mNumberBox->clear();
    for (int n : PlayerNumbers())
        mNumberBox->addItem(ZeroPad(n, 4), n);
    showNumber(NextPlayerNumber());
    mLoaded = false;
}

void PlayerRegistrationWindow::clearEntry()
{
    mClub->clear();
    mLicence->clear();
    mName->clear();
    mFirstName->clear();
    mBirth->clear();
    mMale->setChecked(true);
    mDelete->hide();
}

void PlayerRegistrationWindow::InitPlayerRegistration()
{
    gRegistrationForm = this;
    for (QLineEdit* box : {mLicence, mName, mFirstName}) {
        box->show();
        box->clear();
    }
    rebuildNumberList();
    mDelete->hide();
    if (mClub->text().isEmpty())
        mClub->setFocus();
    else
        mLicence->setFocus();
}

void PlayerRegistrationWindow::PrepareNewPlayerEntry()
{
    for (QLineEdit* box : {mClub, mBirth, mLicence, mName, mFirstName})
        box->clear();
    mDelete->hide();
    mLoaded = false;
}

void PlayerRegistrationWindow::LoadOrProposePlayer()
{
    const int highest = HighestPlayerNumber();
    const int n = typedNumber(mNumberBox->currentText());
    if (n < 1 || (highest > 0 && n > highest + 1)) {
        messageBox(msg(81) + kLineBreak + msg(82));
        showNumber(highest > 0 ? highest : 1);
        mLoaded = false;
        mNumberBox->setFocus();
        return;
    }
    const StoredPlayer p = ReadPlayer(n);
    if (!p.exists) {
        showNumber(NextPlayerNumber());
        mLoaded = false;
    } else {
        showNumber(n);
        mClub->setText(p.club);
        mName->setText(p.nom);
        mFirstName->setText(p.prenom);
        mLicence->setText(p.licence);
        mBirth->setText(p.birth.isValid() ? FormatDate(p.birth) : QString());
        if (p.sexe.toUpper() == QStringLiteral("M"))
            mMale->setChecked(true);
        else
            mFemale->setChecked(true);
        mDelete->show();
        mLoaded = true;
    }
    mClub->setFocus();
}

void PlayerRegistrationWindow::LookUpPlayerLicence()
{
    const PlayerLicenceResult r =
        ::LookUpPlayerLicence(mNumber, mLicence->text(), mName->text(), mFirstName->text(), mClub->text());
    switch (r.status) {
    case PlayerLicenceStatus::Ignored:
    case PlayerLicenceStatus::OwnRow:
        return;
    case PlayerLicenceStatus::Duplicate:
        messageBox(DuplicateLicenceText(r.duplicate));
        mLicence->clear();
        if (r.clearWholeRow) {
            mName->clear();
            mFirstName->clear();
            mName->setFocus();
        } else {
            mLicence->setFocus();
        }
        return;
    case PlayerLicenceStatus::Found:
        mName->setText(r.nom);
        mFirstName->setText(r.prenom);
        mClub->setText(r.club);
        break;
    case PlayerLicenceStatus::NotFound:
        break;
    }
    mName->setFocus();
}

void PlayerRegistrationWindow::SavePlayer()
{
    if (mClub->text().trimmed().isEmpty()) {
        messageBox(QStringLiteral("Le nom du club est obligatoire"));
        ShowClubListBeside(this);
        mClub->setFocus();
        return;
    }
    // The number box must hold what its validation left; a stored player shown by
    // number but not loaded is loaded first rather than overwritten.
    if (mNumberBox->currentText() != ZeroPad(mNumber, 4) || (!mLoaded && ReadPlayer(mNumber).exists)) {
        LoadOrProposePlayer();
        return;
    }
    PlayerForm form;
    form.number = mNumber;
    form.club = mClub->text();
    form.licence = mLicence->text();
    form.nom = mName->text();
    form.prenom = mFirstName->text();
    form.birthDate = mBirth->text();
    form.male = mMale->isChecked();
    const PlayerSaveOutcome out = ::SavePlayer(form);
    switch (out.status) {
    case PlayerSaveStatus::Saved:
        break;
    case PlayerSaveStatus::NoClub:
        messageBox(QStringLiteral("Le nom du club est obligatoire"));
        mClub->setFocus();
        return;
    case PlayerSaveStatus::NoName:
        messageBox(QStringLiteral("Le nom du joueur est obligatoire"));
        mName->setFocus();
        return;
    case PlayerSaveStatus::InvalidNumber:
        messageBox(msg(81) + kLineBreak + msg(82));
        mNumberBox->setFocus();
        return;
    case PlayerSaveStatus::DuplicateLicence:
        messageBox(DuplicateLicenceText(out.duplicate));
        mLicence->setFocus();
        return;
    }
    rebuildNumberList();
    clearEntry();
}

void PlayerRegistrationWindow::DeletePlayer()
{
    if (!mLoaded)
        return;
    // Enter keeps the player: Non is the default button.
    if (messageBox(DeletePlayerQuestionText(mNumber), Buttons::YesNo, Icon::None, QString(), Answer::No) != Answer::Yes)
        return;
    ::DeletePlayer(mNumber);
    rebuildNumberList();
    for (QLineEdit* box : {mClub, mLicence, mName, mFirstName, mBirth})
        box->clear();
    mMale->setChecked(true);
    // The delete button stays shown until the number box gets the focus or a save.
}

void PlayerRegistrationWindow::ShowPlayerList() { showWindow(WindowId::PlayerList); }

bool PlayerRegistrationWindow::filterEvent(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    const bool inNumber = watched == mNumberBox || watched == mNumberBox->lineEdit();

    if (type == QEvent::MouseButtonPress && watched == mLabel1) {
        ShowClubListBeside(this);
        return true;
    }
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enterOrRight = isEnter(key) || key == Qt::Key_Right;
        if (inNumber && enterOrRight) {
            guarded([this] { LoadOrProposePlayer(); });
            return true;
        }
        if (watched == mClub && enterOrRight) {
            mLicence->setFocus();
            return true;
        }
        if (watched == mLicence && enterOrRight) {
            guarded([this] { LookUpPlayerLicence(); });
            return true;
        }
        if (watched == mName && isEnter(key)) {
            mFirstName->setFocus();
            return true;
        }
        if (watched == mFirstName && isEnter(key)) {
            mBirth->setFocus();
            return true;
        }
        if (watched == mBirth && enterOrRight) {
            mMale->setFocus();
            return true;
        }
        return WorkWindow::filterEvent(watched, e);
    }
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || mBusy || isClosing())
            return WorkWindow::filterEvent(watched, e);
        if (type == QEvent::FocusIn) {
            if (inNumber)
                guarded([this] { PrepareNewPlayerEntry(); });
        } else {
            if (inNumber)
                guarded([this] { LoadOrProposePlayer(); });
            else if (watched == mClub)
                guarded([this] { EnsureClubExists(this); });
            else if (watched == mLicence && !mLicence->text().isEmpty())
                guarded([this] { LookUpPlayerLicence(); });
        }
    }
    return WorkWindow::filterEvent(watched, e);
}

void PlayerRegistrationWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}

void PlayerRegistrationWindow::closeEvent(QCloseEvent* e)
{
    WorkWindow::closeEvent(e);
    if (!e->isAccepted())
        return;
    if (gRegistrationForm == this)
        gRegistrationForm = nullptr;
    closeWindow(WindowId::ClubList);
}

void PlayerRegistrationWindow::mousePressEvent(QMouseEvent* e)
{
    WorkWindow::mousePressEvent(e);
    guard([this] { ShowClubListBeside(this); });
}
