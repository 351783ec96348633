/*
 * Builds the player pre-registration window on the shared registration form and runs its
 * procedures: loading a stored player from a typed number, looking up a typed licence, saving and
 * deleting. The form's event filter calls the overridden steps (startFirstEntry, checkNumber,
 * prepareNewEntry, lookUpLicence), which forward to the public procedures here. Those call the
 * register functions of players.h and write the results back into the boxes. Each button handler
 * runs through guarded(), so the focus events a procedure raises are not answered again while it
 * runs. What is loaded is kept in the form's shown number and loaded flag.
 */
#include "registration/playerregistrationwindow.h"
#include "core/windowids.h"
#include "registration/formwidgets.h"
#include "registration/players.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The title passed here is replaced by TranslatePlayerRegistration at the end of the constructor;
// 4995 is the inside height in twips.
PlayerRegistrationWindow::PlayerRegistrationWindow()
    : RegistrationForm(WindowId::PlayerRegistration, QStringLiteral("Enregistrement des joueurs"), 4995)
{
    label6_ = MakeFormLabel(this, QStringLiteral("Label6"), QStringLiteral("N° d'enregistrement"), 480, 360, 2535, 255);
    makeNumberBox(2400, 240);
    makeLine(360, 840);

    makeClubBox(240, 1200, 1680, 1200);
    makeCaption(PlayerField::Licence, 240, 1680, 735, 255)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only row 0 is made, and rowsInUse() returns 1, so the form's key and focus handling looks at
    // this single row.
    makePlayerBox(PlayerField::Licence, 0, 1680, 1680, 1335, 285);
    makeCaption(PlayerField::Name, 240, 2040, 1335, 255);
    makePlayerBox(PlayerField::Name, 0, 1680, 2040, 2295, 285);
    makeCaption(PlayerField::FirstName, 240, 2400, 975, 255);
    makePlayerBox(PlayerField::FirstName, 0, 1680, 2400, 2295, 285);
    label2_ = MakeFormLabel(this, QStringLiteral("Label2"), QStringLiteral("Date Nais."), 240, 3000, 975, 255);
    birth_ = makeTextBox(QStringLiteral("ne"), 1680, 2880, 2175, 285);
    // Both radio buttons have this window as parent, so Qt's auto-exclusivity makes them one
    // group: checking one unchecks the other.
    male_ = new QRadioButton(QStringLiteral("Masculin"), this);
    male_->setObjectName(QStringLiteral("Masculin"));
    setTwipsGeometry(male_, 1680, 3480, 1455, 255);
    female_ = new QRadioButton(QStringLiteral("Féminine"), this);
    female_->setObjectName(QStringLiteral("Feminin"));
    setTwipsGeometry(female_, 3360, 3480, 1455, 255);

    makeButton(Button::List, 1800, 4080);
    makeButton(Button::Delete, 3480, 4080);
    makeButton(Button::Ok, 4320, 4080);

    // The tab chain runs number, club, licence, name, first name, birth date, male, female, Ok;
    // the list and delete buttons are not in it.
    QWidget* order[] = {numberBox(), clubBox(), licenceBox(0), nameBox(0), firstNameBox(0), birth_, male_, female_,
                        okButton()};
    // Links each widget to the next: the nine widgets give eight setTabOrder calls, and the i + 1
    // bound stops before reading past the end.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The number, club and player boxes are the registration form's.
    birth_->installEventFilter(this);

    // A click that comes while another handler runs, or while the window closes, is dropped by
    // guarded().
    on(okButton(), &QPushButton::clicked, [this] { guarded([this] { SavePlayer(); }); });
    on(deleteButton(), &QPushButton::clicked, [this] { guarded([this] { DeletePlayer(); }); });
    on(listButton(), &QPushButton::clicked, [this] { guarded([this] { ShowPlayerList(); }); });

    TranslatePlayerRegistration(this);
}

void TranslatePlayerRegistration(PlayerRegistrationWindow* w)
{
    // Tolerates a null window, doing nothing.
    if (!w)
        return;
    w->setWindowTitle(QStringLiteral("Gestion des joueurs"));
    w->translateForm();
}

// Used by the form's numberNeedsChecking: an unloaded number that ReadPlayer finds must be loaded
// before a save, so that it is not overwritten.
bool PlayerRegistrationWindow::shownNumberStored() { return ReadPlayer(shownNumber()).exists; }

QWidget* PlayerRegistrationWindow::afterClub() const { return licenceBox(0); }

QWidget* PlayerRegistrationWindow::afterFirstName(int) const { return birth_; }

// The number box lists every stored number and proposes the highest plus one; fillNumberList also
// marks the entry as not loaded.
void PlayerRegistrationWindow::rebuildNumberList() { fillNumberList(PlayerNumbers(), NextPlayerNumber()); }

void PlayerRegistrationWindow::clearBoxes()
{
    clearClubAndPlayers();
    birth_->clear();
}

// Used after a save: besides emptying the boxes, resets the sex to male and hides the delete
// button.
void PlayerRegistrationWindow::clearEntry()
{
    clearBoxes();
    male_->setChecked(true);
    deleteButton()->hide();
}

// Only the player boxes are emptied here; the club, birth date and sex keep their values. The
// focus goes to the licence when a club is already there, so the next player of the same club can
// be typed at once.
void PlayerRegistrationWindow::InitPlayerRegistration()
{
    for (QLineEdit* box : {licenceBox(0), nameBox(0), firstNameBox(0)}) {
        box->show();
        box->clear();
    }
    rebuildNumberList();
    deleteButton()->hide();
    if (clubBox()->text().isEmpty())
        clubBox()->setFocus();
    else
        licenceBox(0)->setFocus();
}

void PlayerRegistrationWindow::onOpenedAgain()
{
    // What was typed and not saved is not kept as a player: the number list is read
    // again and the next number proposed; the club, birth date and sex stay for the
    // next player.
    guarded([this] { InitPlayerRegistration(); });
}

// Runs when the number box gets the focus: the boxes are emptied and the entry unloaded, so the
// next number check decides what the number names; the sex stays as it was.
void PlayerRegistrationWindow::PrepareNewPlayerEntry()
{
    clearBoxes();
    deleteButton()->hide();
    setLoaded(false);
}

// Example with players 1 to 5 stored: typing 3 loads player 3; typing 6 is accepted but not
// stored, so 6 is proposed; typing 9 is refused by acceptTypedNumber, which shows 5. A deleted
// number inside the range, such as 3 after its deletion, proposes 6 rather than reusing 3.
void PlayerRegistrationWindow::LoadOrProposePlayer()
{
    const std::optional<int> n = acceptTypedNumber(HighestPlayerNumber());
    if (!n)
        return;
    const StoredPlayer p = ReadPlayer(*n);
    if (!p.exists) {
        showNumber(NextPlayerNumber());
        setLoaded(false);
    } else {
        showNumber(*n);
        clubBox()->setText(p.club);
        nameBox(0)->setText(p.nom);
        firstNameBox(0)->setText(p.prenom);
        licenceBox(0)->setText(p.licence);
        // A birth date that was not stored, or does not read as a date, shows as an empty box.
        birth_->setText(p.birth.isValid() ? FormatDate(p.birth) : QString());
        // Compared in upper case; any other stored value, empty included, checks the female
        // button.
        if (p.sexe.toUpper() == QStringLiteral("M"))
            male_->setChecked(true);
        else
            female_->setChecked(true);
        deleteButton()->show();
        setLoaded(true);
    }
    clubBox()->setFocus();
}

void PlayerRegistrationWindow::LookUpPlayerLicence()
{
    // The leading :: calls the free register function of players.h, not this member of the same
    // name.
    const PlayerLicenceResult r = ::LookUpPlayerLicence(shownNumber(), licenceBox(0)->text(), nameBox(0)->text(),
                                                        firstNameBox(0)->text(), clubBox()->text());
    switch (r.status) {
    // For an empty licence, or this player's own, the focus stays where the key or the leave put
    // it.
    case PlayerLicenceStatus::Ignored:
    case PlayerLicenceStatus::OwnRow:
        return;
    case PlayerLicenceStatus::Duplicate:
        refuseDuplicateLicence(0, r.duplicate, r.clearWholeRow);
        return;
    // The names and club come from the latest row holding this licence in any competition.
    case PlayerLicenceStatus::Found:
        nameBox(0)->setText(r.nom);
        firstNameBox(0)->setText(r.prenom);
        clubBox()->setText(r.club);
        break;
    case PlayerLicenceStatus::NotFound:
        break;
    }
    nameBox(0)->setFocus();
}

void PlayerRegistrationWindow::SavePlayer()
{
    // readyToSave may check the number instead of saving; the operator then clicks Ok again to
    // save what was loaded or proposed.
    if (!readyToSave())
        return;
    PlayerForm form;
    form.number = shownNumber();
    form.club = clubBox()->text();
    form.licence = licenceBox(0)->text();
    form.nom = nameBox(0)->text();
    form.prenom = firstNameBox(0)->text();
    form.birthDate = birth_->text();
    form.male = male_->isChecked();
    // The register repeats its own checks, so a refusal can still come back here after readyToSave
    // let the save go on.
    const PlayerSaveOutcome out = ::SavePlayer(form);
    switch (out.status) {
    case PlayerSaveStatus::Saved:
        break;
    case PlayerSaveStatus::NoClub:
        sayClubNeeded();
        return;
    case PlayerSaveStatus::NoName:
        messageBox(QStringLiteral("Le nom du joueur est obligatoire"));
        nameBox(0)->setFocus();
        return;
    case PlayerSaveStatus::InvalidNumber:
        sayNumberRefused();
        return;
    case PlayerSaveStatus::DuplicateLicence:
        messageBox(DuplicateLicenceText(out.duplicate));
        licenceBox(0)->setFocus();
        return;
    }
    // The number list is read again so that a new number appears in it and the next one is
    // proposed.
    rebuildNumberList();
    clearEntry();
}

void PlayerRegistrationWindow::DeletePlayer()
{
    // Only a player loaded from the number box can be deleted. The question reads, for example,
    // "Supprimer le joueur 0007 ?".
    if (!loaded())
        return;
    if (!confirmDestruction(DeletePlayerQuestionText(shownNumber())))
        return;
    ::DeletePlayer(shownNumber());
    // Rebuilding the list unloads the entry and proposes the highest remaining number plus one.
    rebuildNumberList();
    clearBoxes();
    male_->setChecked(true);
    // The delete button stays shown until the number box gets the focus or a save.
}

void PlayerRegistrationWindow::ShowPlayerList() { showWindow(WindowId::PlayerList); }

bool PlayerRegistrationWindow::filterEvent(QObject* watched, QEvent* e)
{
    // Enter or the right arrow in the birth box moves to the male button; the key is consumed so
    // the base filter does not see it. Every other event goes on to the form's handling of the
    // number, club and player boxes.
    if (watched == birth_ && e->type() == QEvent::KeyPress && movesOn(static_cast<QKeyEvent*>(e)->key())) {
        male_->setFocus();
        return true;
    }
    return RegistrationForm::filterEvent(watched, e);
}
