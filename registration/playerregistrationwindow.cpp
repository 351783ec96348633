#include "registration/playerregistrationwindow.h"
#include "core/windowids.h"
#include "registration/formwidgets.h"
#include "registration/clublistwindow.h"
#include "registration/clubs.h"
#include "registration/players.h"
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

    label6_ = MakeFormLabel(this, QStringLiteral("Label6"), QStringLiteral("N° d'enregistrement"), 480, 360, 2535, 255);
    numberBox_ = new QComboBox(this);
    numberBox_->setObjectName(QStringLiteral("Equipe"));
    numberBox_->setEditable(true);
    numberBox_->setInsertPolicy(QComboBox::NoInsert);
    numberBox_->setCompleter(nullptr);
    {
        QFont f = numberBox_->font();
        f.setPointSize(12);
        numberBox_->setFont(f);
    }
    setTwipsGeometry(numberBox_, 2400, 240, 1215, 420);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    setTwipsGeometry(line, 360, 840, 4320, 15);

    label1_ = MakeFormLabel(this, QStringLiteral("Label1"), QStringLiteral("Société"), 240, 1200, 1815, 375);
    club_ = makeBox(this, QStringLiteral("Société"), 1680, 1200, 3375, 375);
    club_->setMaxLength(kClubNameLength);
    {
        QFont f = club_->font();
        f.setBold(true);
        club_->setFont(f);
    }
    label5_ = MakeFormLabel(this, QStringLiteral("Label5"), QStringLiteral("Licence"), 240, 1680, 735, 255);
    label5_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    licence_ = makeBox(this, QStringLiteral("LicenceJ(0)"), 1680, 1680, 1335, 285);
    label3_ = MakeFormLabel(this, QStringLiteral("Label3"), QStringLiteral("Nom"), 240, 2040, 1335, 255);
    name_ = makeBox(this, QStringLiteral("NomJ(0)"), 1680, 2040, 2295, 285);
    label4_ = MakeFormLabel(this, QStringLiteral("Label4"), QStringLiteral("Prénom"), 240, 2400, 975, 255);
    firstName_ = makeBox(this, QStringLiteral("PrénomJ(0)"), 1680, 2400, 2295, 285);
    label2_ = MakeFormLabel(this, QStringLiteral("Label2"), QStringLiteral("Date Nais."), 240, 3000, 975, 255);
    birth_ = makeBox(this, QStringLiteral("ne"), 1680, 2880, 2175, 285);
    male_ = new QRadioButton(QStringLiteral("Masculin"), this);
    male_->setObjectName(QStringLiteral("Masculin"));
    setTwipsGeometry(male_, 1680, 3480, 1455, 255);
    female_ = new QRadioButton(QStringLiteral("Féminine"), this);
    female_->setObjectName(QStringLiteral("Feminin"));
    setTwipsGeometry(female_, 3360, 3480, 1455, 255);

    auto makeButton = [this](const QString& name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(text);
        setTwipsGeometry(b, left, 4080, 735, 735);
        return b;
    };
    list_ = makeButton(QStringLiteral("Command1"), QStringLiteral("Liste"), 1800);
    delete_ = makeButton(QStringLiteral("SupprimerC"), QStringLiteral("Suppr."), 3480);
    delete_->hide();
    ok_ = makeButton(QStringLiteral("Okc"), QStringLiteral("Ok"), 4320);

    QWidget* order[] = {numberBox_, club_, licence_, name_, firstName_, birth_, male_, female_, ok_};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    for (QObject* o : std::initializer_list<QObject*>{numberBox_, club_, licence_, name_, firstName_, birth_, label1_})
        o->installEventFilter(this);
    if (numberBox_->lineEdit())
        numberBox_->lineEdit()->installEventFilter(this);

    on(ok_, &QPushButton::clicked, [this] { guarded([this] { SavePlayer(); }); });
    on(delete_, &QPushButton::clicked, [this] { guarded([this] { DeletePlayer(); }); });
    on(list_, &QPushButton::clicked, [this] { guarded([this] { ShowPlayerList(); }); });

    TranslatePlayerRegistration(this);
}

PlayerRegistrationWindow::~PlayerRegistrationWindow()
{
    ClubListWindow::releaseReceivingForm(this);
}

void TranslatePlayerRegistration(PlayerRegistrationWindow* w)
{
    if (!w)
        return;
    w->setWindowTitle(QStringLiteral("Gestion des joueurs"));
    w->label1_->setText(msg(18));
    w->label3_->setText(msg(19));
    w->label4_->setText(msg(20));
    w->label5_->setText(msg(21));
    w->list_->setToolTip(msg(11));
    w->ok_->setToolTip(msg(13));
    w->dialogTitle_ = msg(22) + QStringLiteral(" - ") + msg(2);
}

template <class F> void PlayerRegistrationWindow::guarded(F&& f)
{
    if (busy_ || isClosing())
        return;
    busy_ = true;
    guard(f);
    busy_ = false;
}

void PlayerRegistrationWindow::onActivated()
{
    // Only the first activation starts a new entry: coming back from the clubs list
    // (or any other window) finds the player as it was left, the picked club in it.
    if (initialised_) {
        ClubListWindow::setReceivingForm(this);
        return;
    }
    guarded([this] {
        initialised_ = true;
        InitPlayerRegistration();
    });
}

void PlayerRegistrationWindow::showNumber(int number)
{
    number_ = number;
    numberBox_->setCurrentIndex(-1);
    numberBox_->setEditText(ZeroPad(number, 4));
}

void PlayerRegistrationWindow::rebuildNumberList()
{
    numberBox_->clear();
    for (int n : PlayerNumbers())
        numberBox_->addItem(ZeroPad(n, 4), n);
    showNumber(NextPlayerNumber());
    loaded_ = false;
}

void PlayerRegistrationWindow::clearEntry()
{
    club_->clear();
    licence_->clear();
    name_->clear();
    firstName_->clear();
    birth_->clear();
    male_->setChecked(true);
    delete_->hide();
}

void PlayerRegistrationWindow::InitPlayerRegistration()
{
    ClubListWindow::setReceivingForm(this);
    for (QLineEdit* box : {licence_, name_, firstName_}) {
        box->show();
        box->clear();
    }
    rebuildNumberList();
    delete_->hide();
    if (club_->text().isEmpty())
        club_->setFocus();
    else
        licence_->setFocus();
}

void PlayerRegistrationWindow::PrepareNewPlayerEntry()
{
    for (QLineEdit* box : {club_, birth_, licence_, name_, firstName_})
        box->clear();
    delete_->hide();
    loaded_ = false;
}

void PlayerRegistrationWindow::LoadOrProposePlayer()
{
    const int highest = HighestPlayerNumber();
    const int n = typedNumber(numberBox_->currentText());
    if (n < 1 || (highest > 0 && n > highest + 1)) {
        messageBox(msg(81) + kLineBreak + msg(82));
        showNumber(highest > 0 ? highest : 1);
        loaded_ = false;
        numberBox_->setFocus();
        return;
    }
    const StoredPlayer p = ReadPlayer(n);
    if (!p.exists) {
        showNumber(NextPlayerNumber());
        loaded_ = false;
    } else {
        showNumber(n);
        club_->setText(p.club);
        name_->setText(p.nom);
        firstName_->setText(p.prenom);
        licence_->setText(p.licence);
        birth_->setText(p.birth.isValid() ? FormatDate(p.birth) : QString());
        if (p.sexe.toUpper() == QStringLiteral("M"))
            male_->setChecked(true);
        else
            female_->setChecked(true);
        delete_->show();
        loaded_ = true;
    }
    club_->setFocus();
}

void PlayerRegistrationWindow::LookUpPlayerLicence()
{
    const PlayerLicenceResult r =
        ::LookUpPlayerLicence(number_, licence_->text(), name_->text(), firstName_->text(), club_->text());
    switch (r.status) {
    case PlayerLicenceStatus::Ignored:
    case PlayerLicenceStatus::OwnRow:
        return;
    case PlayerLicenceStatus::Duplicate:
        messageBox(DuplicateLicenceText(r.duplicate));
        licence_->clear();
        if (r.clearWholeRow) {
            name_->clear();
            firstName_->clear();
            name_->setFocus();
        } else {
            licence_->setFocus();
        }
        return;
    case PlayerLicenceStatus::Found:
        name_->setText(r.nom);
        firstName_->setText(r.prenom);
        club_->setText(r.club);
        break;
    case PlayerLicenceStatus::NotFound:
        break;
    }
    name_->setFocus();
}

void PlayerRegistrationWindow::SavePlayer()
{
    if (club_->text().trimmed().isEmpty()) {
        messageBox(QStringLiteral("Le nom du club est obligatoire"));
        ShowClubListBeside(this);
        club_->setFocus();
        return;
    }
    // The number box must hold what its validation left; a stored player shown by
    // number but not loaded is loaded first rather than overwritten.
    if (numberBox_->currentText() != ZeroPad(number_, 4) || (!loaded_ && ReadPlayer(number_).exists)) {
        LoadOrProposePlayer();
        return;
    }
    PlayerForm form;
    form.number = number_;
    form.club = club_->text();
    form.licence = licence_->text();
    form.nom = name_->text();
    form.prenom = firstName_->text();
    form.birthDate = birth_->text();
    form.male = male_->isChecked();
    const PlayerSaveOutcome out = ::SavePlayer(form);
    switch (out.status) {
    case PlayerSaveStatus::Saved:
        break;
    case PlayerSaveStatus::NoClub:
        messageBox(QStringLiteral("Le nom du club est obligatoire"));
        club_->setFocus();
        return;
    case PlayerSaveStatus::NoName:
        messageBox(QStringLiteral("Le nom du joueur est obligatoire"));
        name_->setFocus();
        return;
    case PlayerSaveStatus::InvalidNumber:
        messageBox(msg(81) + kLineBreak + msg(82));
        numberBox_->setFocus();
        return;
    case PlayerSaveStatus::DuplicateLicence:
        messageBox(DuplicateLicenceText(out.duplicate));
        licence_->setFocus();
        return;
    }
    rebuildNumberList();
    clearEntry();
}

void PlayerRegistrationWindow::DeletePlayer()
{
    if (!loaded_)
        return;
    // Enter keeps the player: Non is the default button.
    if (messageBox(DeletePlayerQuestionText(number_), Buttons::YesNo, Icon::None, QString(), Answer::No) != Answer::Yes)
        return;
    ::DeletePlayer(number_);
    rebuildNumberList();
    for (QLineEdit* box : {club_, licence_, name_, firstName_, birth_})
        box->clear();
    male_->setChecked(true);
    // The delete button stays shown until the number box gets the focus or a save.
}

void PlayerRegistrationWindow::ShowPlayerList() { showWindow(WindowId::PlayerList); }

bool PlayerRegistrationWindow::filterEvent(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    const bool inNumber = watched == numberBox_ || watched == numberBox_->lineEdit();

    if (type == QEvent::MouseButtonPress && watched == label1_) {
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
        if (watched == club_ && enterOrRight) {
            licence_->setFocus();
            return true;
        }
        if (watched == licence_ && enterOrRight) {
            guarded([this] { LookUpPlayerLicence(); });
            return true;
        }
        if (watched == name_ && isEnter(key)) {
            firstName_->setFocus();
            return true;
        }
        if (watched == firstName_ && isEnter(key)) {
            birth_->setFocus();
            return true;
        }
        if (watched == birth_ && enterOrRight) {
            male_->setFocus();
            return true;
        }
        return WorkWindow::filterEvent(watched, e);
    }
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || busy_ || isClosing())
            return WorkWindow::filterEvent(watched, e);
        if (type == QEvent::FocusIn) {
            if (inNumber)
                guarded([this] { PrepareNewPlayerEntry(); });
        } else {
            if (inNumber)
                guarded([this] { LoadOrProposePlayer(); });
            else if (watched == club_)
                guarded([this] { EnsureClubExists(this); });
            else if (watched == licence_ && !licence_->text().isEmpty())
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
    ClubListWindow::releaseReceivingForm(this);
    closeWindow(WindowId::ClubList);
}

void PlayerRegistrationWindow::mousePressEvent(QMouseEvent* e)
{
    WorkWindow::mousePressEvent(e);
    guard([this] { ShowClubListBeside(this); });
}
