/*
 * Tests player registration outside any competition: the players logic that saves, refuses,
 * deletes and numbers players, the licence look-ups, a team registration that finds pre-registered
 * players, and the player window driven by keys and clicks. Players are rows of equipes with
 * concours 0, as the queries below read them. Each test gets a fresh TestDatabase in init; cleanup
 * closes every window before dropping it, so no window outlives its database. Message boxes are
 * either answered from a script (BoxScript) or shown for real (RealBoxes), and the texts they
 * showed are compared. Windows are found by name through showWindow, which needs
 * RegisterRegistrationWindows to run once first.
 */
#include "registration/clublistwindow.h"
#include "registration/licences.h"
#include "registration/playerregistrationwindow.h"
#include "registration/players.h"
#include "registration/registrationwindows.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "tests/support/realboxes.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

namespace {
// Returns the raw QVariant rather than text, so a test can also check for a stored Null.
QVariant value(const QString& sql, const QVariantList& v = {}) { return scalar(sql, v); }

// Builds a form with a fixed first name, male, and "Club 1" unless a club is given. Licence and
// name pass through untouched, so tests can hand in blanks or over-long texts and check what the
// save makes of them.
PlayerForm player(int number, const QString& licence, const QString& nom, const QString& club = "Club 1")
{
    PlayerForm f;
    f.number = number;
    f.licence = licence;
    f.nom = nom;
    f.prenom = "Prénom";
    f.club = club;
    f.male = true;
    return f;
}
}

class TestPlayers : public QObject {
    Q_OBJECT
private slots:
    // Registered once for the whole run; every open() below relies on these window names.
    void initTestCase() { RegisterRegistrationWindows(); }
    void init() { db_.emplace(); }
    // Windows are closed before the database is reset, so none still uses it when it goes.
    void cleanup()
    {
        CloseAllWindows();
        db_.reset();
    }

    void saveEditAndDelete();
    void saveRefusals();
    void licenceLookUp();
    void teamRegistrationFindsAPreRegisteredPlayer();
    void numberBox_data();
    void numberBox();
    void windowSavesLoadsAndDeletes();
    void pickingAClubKeepsTheLoadedPlayer();
    void enterInTheDeleteQuestionKeepsThePlayer();
    void saveClickThatLeavesARefusedClubAsksOnce();

private:
    // Shows the player window and waits until it is active, because the key clicks sent later go
    // to the focused widget. A window that never becomes active only raises a warning; a null
    // result is left to the caller's QVERIFY.
    PlayerRegistrationWindow* open()
    {
        auto* w = qobject_cast<PlayerRegistrationWindow*>(showWindow("Ejoueurs"));
        if (w) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                qWarning("player window not active");
        }
        return w;
    }
    // Optional, so that each test can make and drop its own database.
    std::optional<TestDatabase> db_;
};

void TestPlayers::saveEditAndDelete()
{
    // With no player stored, numbering starts at 1.
    QCOMPARE(NextPlayerNumber(), 1);
    // Trace: the licence trims to "LIC-1234567890123456" (20 characters) and is cut to 15, giving
    // "LIC-12345678901". The 25 N's of the name are cut to 20.
    PlayerForm f = player(1, "  LIC-1234567890123456 ", QString(25, 'N'));
    f.prenom = QString(22, 'p');
    // The date is given in display form and read back below in ISO form.
    f.birthDate = FormatDate(QDate(1990, 5, 17));
    f.male = false;
    PlayerSaveOutcome out = SavePlayer(f);
    QCOMPARE(out.status, PlayerSaveStatus::Saved);
    QVERIFY(out.isNew);
    // A new row: names cut to 20, the licence (without its blanks) to 15.
    QCOMPARE(value("SELECT nom FROM equipes WHERE concours = 0 AND equipe = 1").toString(), QString(20, 'N'));
    QCOMPARE(value("SELECT prenom FROM equipes WHERE concours = 0 AND equipe = 1").toString(), QString(20, 'p'));
    QCOMPARE(value("SELECT licence FROM equipes WHERE concours = 0 AND equipe = 1").toString(),
             QStringLiteral("LIC-12345678901"));
    QCOMPARE(value("SELECT ne FROM equipes WHERE concours = 0 AND equipe = 1").toString(), QStringLiteral("1990-05-17"));
    QCOMPARE(value("SELECT sexe FROM equipes WHERE concours = 0 AND equipe = 1").toString(), QStringLiteral("F"));
    // A player row is stored with doublon 0.
    QCOMPARE(ScalarInt("SELECT doublon FROM equipes WHERE concours = 0 AND equipe = 1"), 0);
    // The next number is the highest stored plus one.
    QCOMPARE(NextPlayerNumber(), 2);

    // An edit stores the texts whole; a birth date that is no date stores Null.
    f.nom = QString(25, 'M');
    f.licence = "LIC-1";
    f.birthDate = "31/02/1990";
    f.male = true;
    out = SavePlayer(f);
    QCOMPARE(out.status, PlayerSaveStatus::Saved);
    // The same number saves as an edit: isNew is false and the row count stays at 1.
    QVERIFY(!out.isNew);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = 0"), 1);
    const StoredPlayer p = ReadPlayer(1);
    QCOMPARE(p.nom, QString(25, 'M'));
    QCOMPARE(p.licence, QStringLiteral("LIC-1"));
    QVERIFY(!p.birth.isValid());
    QVERIFY(value("SELECT ne FROM equipes WHERE concours = 0 AND equipe = 1").isNull());
    QCOMPARE(p.sexe, QStringLiteral("M"));

    // Numbers 1 to 3, the highest deleted: it is proposed again; a middle one is not.
    QCOMPARE(SavePlayer(player(2, "L2", "B")).status, PlayerSaveStatus::Saved);
    QCOMPARE(SavePlayer(player(3, "L3", "C")).status, PlayerSaveStatus::Saved);
    // Trace: rows 1, 2 and 3 exist. Deleting 2 leaves 3 as the highest, so the next number is 4.
    // Deleting 3 then leaves 1 as the highest, so it is 2. A second delete of 3 finds no row and
    // returns false.
    QVERIFY(DeletePlayer(2));
    QCOMPARE(NextPlayerNumber(), 4);
    QVERIFY(DeletePlayer(3));
    QCOMPARE(NextPlayerNumber(), 2);
    QVERIFY(!DeletePlayer(3));
    QCOMPARE(PlayerNumbers(), QList<int>{1});
}

void TestPlayers::saveRefusals()
{
    // One competition team exists, so the check at the end can show that a team's licence does not
    // block a player.
    const int c = InsertCompetition();
    InsertTeams(c, 1);
    // A club made only of blanks counts as no club. Each of these calls has a single fault, so
    // each status names that fault.
    QCOMPARE(SavePlayer(player(1, "L1", "A", "   ")).status, PlayerSaveStatus::NoClub);
    QCOMPARE(SavePlayer(player(1, "L1", " ")).status, PlayerSaveStatus::NoName);
    // Number 0 is refused; numbering starts at 1.
    QCOMPARE(SavePlayer(player(0, "L1", "A")).status, PlayerSaveStatus::InvalidNumber);
    QCOMPARE(SavePlayer(player(1, "L1", "A")).status, PlayerSaveStatus::Saved);
    // " L1" trims to the licence player 1 holds. duplicate.team names that holder's number.
    const PlayerSaveOutcome dup = SavePlayer(player(2, " L1", "B"));
    QCOMPARE(dup.status, PlayerSaveStatus::DuplicateLicence);
    QCOMPARE(dup.duplicate.team, 1);
    // A licence that only a competition's team holds is no refusal.
    QCOMPARE(SavePlayer(player(2, QStringLiteral("L%1-1-0").arg(c), "B")).status, PlayerSaveStatus::Saved);
    // Only the two players are counted; the team's row sits under its competition.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = 0"), 2);
}

void TestPlayers::licenceLookUp()
{
    const int c = InsertCompetition();
    // A competition team at number 4 holds T1, so a look-up of T1 can only find it through the
    // competition rows.
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe) VALUES (?, 4, 1, 'Team',"
         " 'Joueur', 'T1', 'Club T')", {c});
    QCOMPARE(SavePlayer(player(1, "P1", "Martin")).status, PlayerSaveStatus::Saved);

    // A blank licence is not looked up at all.
    QCOMPARE(LookUpPlayerLicence(2, "   ", "", "", "").status, PlayerLicenceStatus::Ignored);
    // Player 1's own licence, checked on player 1, is not a duplicate.
    QCOMPARE(LookUpPlayerLicence(1, "P1", "", "", "").status, PlayerLicenceStatus::OwnRow);
    // Here the name, first name and club given equal player 1's, and clearWholeRow is set. With
    // another name (next check) it is not.
    PlayerLicenceResult r = LookUpPlayerLicence(2, " P1 ", "Martin", "Prénom", "Club 1");
    QCOMPARE(r.status, PlayerLicenceStatus::Duplicate);
    QVERIFY(r.clearWholeRow);
    QCOMPARE(r.duplicate.team, 1);
    QVERIFY(!LookUpPlayerLicence(2, "P1", "Autre", "Prénom", "Club 1").clearWholeRow);
    // A licence held only by a competition team is Found, and its holder's names and club come
    // back to fill the form.
    r = LookUpPlayerLicence(2, "T1", "", "", "");
    QCOMPARE(r.status, PlayerLicenceStatus::Found);
    QCOMPARE(r.nom + " " + r.prenom + " " + r.club, QStringLiteral("Team Joueur Club T"));
    // Letters in another case name the same licence, for the look-up and the save.
    QCOMPARE(LookUpPlayerLicence(2, "p1", "", "", "").status, PlayerLicenceStatus::Duplicate);
    QCOMPARE(LookUpPlayerLicence(2, "t1", "", "", "").status, PlayerLicenceStatus::Found);
    QCOMPARE(SavePlayer(player(2, "p1", "Autre")).status, PlayerSaveStatus::DuplicateLicence);
    QCOMPARE(LookUpPlayerLicence(2, "X9", "", "", "").status, PlayerLicenceStatus::NotFound);
}

void TestPlayers::teamRegistrationFindsAPreRegisteredPlayer()
{
    // A doublettes competition, so a team has two player slots to fill.
    const int c = InsertCompetition(1, "1 - Doublettes");
    QCOMPARE(SavePlayer(player(1, "P1", "Martin", "Boule d'Or")).status, PlayerSaveStatus::Saved);
    PlayerForm second = player(2, "P2", "Petit", "Boule d'Or");
    second.prenom = "Luc";
    QCOMPARE(SavePlayer(second).status, PlayerSaveStatus::Saved);

    LicenceLookUp in;
    in.competition = c;
    in.team = 1;
    in.slot = 1;
    // Two licences with empty names; the look-up is expected to fill the names from the stored
    // players.
    in.players = {{"P1", "", ""}, {"P2", "", ""}};
    const LicenceLookUpResult r = LookUpTeamLicences(in);
    QCOMPARE(r.status, LicenceLookUpStatus::Filled);
    QCOMPARE(r.players.at(0).nom, QStringLiteral("Martin"));
    QCOMPARE(r.players.at(1).nom + " " + r.players.at(1).prenom, QStringLiteral("Petit Luc"));
    QCOMPARE(r.club, QStringLiteral("Boule d'Or"));
    // No mixed-club question is raised here, where both players share one club.
    QVERIFY(!r.askMixed);
}

void TestPlayers::numberBox_data()
{
    // typed is entered in the number box and Return pressed. shown is the box text afterwards.
    // refused tells whether a refusal box appears, and loaded whether a stored player fills the
    // form.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("loaded");
    // The stored number 2 is found without its leading zeros and shown padded to four digits.
    QTest::newRow("stored, no leading zeros") << "2" << "0002" << false << true;
    QTest::newRow("next number") << "13" << "0013" << false << false;
    // A deleted middle number is not offered again: the box keeps 0013 and no refusal is shown.
    QTest::newRow("deleted middle number") << "3" << "0013" << false << false;
    // Every refused row leaves 0012 in the box, as this data expects.
    QTest::newRow("above next") << "14" << "0012" << true << false;
    QTest::newRow("zero") << "0" << "0012" << true << false;
    QTest::newRow("not a number") << "abc" << "0012" << true << false;
}

void TestPlayers::numberBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    QFETCH(bool, loaded);
    // Twelve players are stored and 3 is then deleted, so the window starts on 0013 with 11
    // entries in the box.
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(SavePlayer(player(n, QStringLiteral("L%1").arg(n), QStringLiteral("Nom%1").arg(n))).status,
                 PlayerSaveStatus::Saved);
    QVERIFY(DeletePlayer(3));
    PlayerRegistrationWindow* w = open();
    QVERIFY(w);
    auto* box = w->findChild<QComboBox*>("Equipe");
    QCOMPARE(box->currentText(), QStringLiteral("0013"));
    QCOMPARE(box->count(), 11);

    BoxScript boxes;
    // The Ok answer is queued before the key press, so the refusal box finds it waiting.
    if (refused)
        boxes.answer(Answer::Ok);
    box->setFocus();
    box->setEditText(typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->currentText(), shown);
    // The refusal shows messages 81 and 82 joined by CR LF in one box.
    QCOMPARE(boxes.texts, refused ? QStringList{msg(81) + "\r\n" + msg(82)} : QStringList{});
    // The delete button is visible only while a stored player is loaded.
    QCOMPARE(w->findChild<QPushButton*>("SupprimerC")->isVisibleTo(w), loaded);
    QCOMPARE(w->findChild<QLineEdit*>("NomJ(0)")->text(), loaded ? QStringLiteral("Nom2") : QString());
    // An accepted number moves the focus on to the club box.
    if (!refused)
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->findChild<QLineEdit*>("Société")));
}

void TestPlayers::windowSavesLoadsAndDeletes()
{
    // Club 1 is stored beforehand, so the later save finds a known club.
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Club 1', 1)");
    PlayerRegistrationWindow* w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Gestion des joueurs"));
    // The window sets itself as the form that receives a club picked from the club list.
    QCOMPARE(ClubListWindow::receivingForm(), static_cast<QWidget*>(w));
    auto* number = w->findChild<QComboBox*>("Equipe");
    QCOMPARE(number->currentText(), QStringLiteral("0001"));
    // Finds a line edit of this window by object name.
    auto edit = [w](const char* name) { return w->findChild<QLineEdit*>(name); };
    BoxScript boxes;

    // Saving without a club is refused.
    QTest::mouseClick(w->findChild<QPushButton*>("Okc"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{"Le nom du club est obligatoire"});
    // The refused save wrote nothing.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes"), 0);
    boxes.texts.clear();

    edit("Société")->setText("Club 1");
    edit("LicenceJ(0)")->setText("P1");
    edit("NomJ(0)")->setText("Martin");
    edit("PrénomJ(0)")->setText("Anne");
    edit("ne")->setText(FormatDate(QDate(1980, 1, 2)));
    QTest::mouseClick(w->findChild<QPushButton*>("Okc"), Qt::LeftButton);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = 0 AND equipe = 1 AND nom = 'Martin'"), 1);
    QCOMPARE(value("SELECT sexe FROM equipes WHERE concours = 0").toString(), QStringLiteral("F"));   // neither button
    // After a save the box moves on to the next number and the form is emptied, with Masculin
    // checked again.
    QCOMPARE(number->currentText(), QStringLiteral("0002"));
    QVERIFY(edit("Société")->text().isEmpty());
    QVERIFY(w->findChild<QRadioButton*>("Masculin")->isChecked());

    // Load it back, edit it, then delete it.
    number->setFocus();
    // Typing 1 and pressing Return loads player 1 back, with Feminin checked for the stored F.
    number->setEditText("1");
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(edit("NomJ(0)")->text(), QStringLiteral("Martin"));
    QCOMPARE(edit("ne")->text(), FormatDate(QDate(1980, 1, 2)));
    QVERIFY(w->findChild<QRadioButton*>("Feminin")->isChecked());
    edit("PrénomJ(0)")->setText("Annie");
    QTest::mouseClick(w->findChild<QPushButton*>("Okc"), Qt::LeftButton);
    QCOMPARE(value("SELECT prenom FROM equipes WHERE concours = 0 AND equipe = 1").toString(), QStringLiteral("Annie"));
    // Saving the loaded player edits its row rather than adding one.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes"), 1);

    number->setFocus();
    number->setEditText("1");
    QTest::keyClick(number, Qt::Key_Return);
    // Deleting asks first: No keeps the player, Yes deletes it.
    boxes.answer(Answer::No).answer(Answer::Yes);
    QTest::mouseClick(w->findChild<QPushButton*>("SupprimerC"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{"Supprimer le joueur 0001 ?"});
    QCOMPARE(boxes.requests.last().buttons, Buttons::YesNo);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes"), 1);
    QCOMPARE(edit("NomJ(0)")->text(), QStringLiteral("Martin"));
    QTest::mouseClick(w->findChild<QPushButton*>("SupprimerC"), Qt::LeftButton);
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes"), 0);
    // Player 1 was the highest number, so once it is deleted, 0001 is proposed again and the form
    // is emptied.
    QCOMPARE(number->currentText(), QStringLiteral("0001"));
    QVERIFY(edit("NomJ(0)")->text().isEmpty());
    // Both queued answers were used.
    QCOMPARE(boxes.pending(), 0);
}

void TestPlayers::pickingAClubKeepsTheLoadedPlayer()
{
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Club 1', 1), ('Club 2', 2)");
    QCOMPARE(SavePlayer(player(1, "P1", "Martin")).status, PlayerSaveStatus::Saved);
    QCOMPARE(SavePlayer(player(2, "P2", "Petit")).status, PlayerSaveStatus::Saved);
    PlayerRegistrationWindow* w = open();
    QVERIFY(w);
    auto* number = w->findChild<QComboBox*>("Equipe");
    auto edit = [w](const char* name) { return w->findChild<QLineEdit*>(name); };
    // Two players are stored, so the box starts on 0003.
    QCOMPARE(number->currentText(), QStringLiteral("0003"));
    number->setFocus();
    number->setEditText("1");
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(edit("NomJ(0)")->text(), QStringLiteral("Martin"));

    // The operator clicks the club label, picks "Club 2" in the list and comes back.
    QTest::mouseClick(w->findChild<QWidget*>("Label1"), Qt::LeftButton);
    auto* clubs = qobject_cast<ClubListWindow*>(findWindow("Listesoc"));
    QVERIFY(clubs);
    clubs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(clubs));
    // Row 2 of the list's grid is the club the checks below expect, "Club 2".
    clubs->grid()->setRow(2);
    clubs->PickClub();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    // The same player is shown, with the picked club.
    QCOMPARE(number->currentText(), QStringLiteral("0001"));
    QCOMPARE(edit("NomJ(0)")->text(), QStringLiteral("Martin"));
    QCOMPARE(edit("LicenceJ(0)")->text(), QStringLiteral("P1"));
    QCOMPARE(edit("Société")->text(), QStringLiteral("Club 2"));
    QVERIFY(w->findChild<QPushButton*>("SupprimerC")->isVisibleTo(w));
    BoxScript boxes;
    QTest::mouseClick(w->findChild<QPushButton*>("Okc"), Qt::LeftButton);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
    // The save edits player 1 with the new club; the count of players stays at 2.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = 0"), 2);
    QCOMPARE(value("SELECT societe || '/' || nom FROM equipes WHERE concours = 0 AND equipe = 1").toString(),
             QStringLiteral("Club 2/Martin"));

    // A player without a name is refused.
    edit("Société")->setText("Club 1");
    edit("LicenceJ(0)")->setText("P3");
    edit("NomJ(0)")->setText("  ");
    // The refusal is answered Ok, and the focus then goes back to the name box.
    boxes.answer(Answer::Ok);
    QTest::mouseClick(w->findChild<QPushButton*>("Okc"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{"Le nom du joueur est obligatoire"});
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = 0"), 2);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit("NomJ(0)")));
}

// The question is a real box: Enter presses its default button, which must be Non.
void TestPlayers::enterInTheDeleteQuestionKeepsThePlayer()
{
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Club 1', 1)");
    QCOMPARE(SavePlayer(player(1, "P1", "Martin")).status, PlayerSaveStatus::Saved);
    PlayerRegistrationWindow* w = open();
    QVERIFY(w);
    auto* number = w->findChild<QComboBox*>("Equipe");
    number->setFocus();
    number->setEditText("1");
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(w->findChild<QLineEdit*>("NomJ(0)")->text(), QStringLiteral("Martin"));

    // The first real box gets a Return key press and the second gets a click on Yes.
    RealBoxes boxes;
    boxes.press(Qt::Key_Return).click(QMessageBox::Yes);
    QTest::mouseClick(w->findChild<QPushButton*>("SupprimerC"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{"Supprimer le joueur 0001 ?"});
    // Return pressed the default button, so the player is still there.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = 0"), 1);
    QCOMPARE(w->findChild<QLineEdit*>("NomJ(0)")->text(), QStringLiteral("Martin"));
    // Oui, chosen, deletes it.
    QTest::mouseClick(w->findChild<QPushButton*>("SupprimerC"), Qt::LeftButton);
    QCOMPARE(boxes.texts.size(), 2);
    // No box appeared beyond the two that were expected.
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(" | ")));
    QCOMPARE(boxes.pending(), 0);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = 0"), 0);
}


// The click on Ok that leaves the club box for an unknown club is answered by the
// club question alone: refused, the club box is emptied and the save is not tried.
void TestPlayers::saveClickThatLeavesARefusedClubAsksOnce()
{
    // No club is stored, so any typed club is unknown.
    PlayerRegistrationWindow* w = open();
    QVERIFY(w);
    auto edit = [w](const char* name) { return w->findChild<QLineEdit*>(name); };
    edit("LicenceJ(0)")->setText("P1");
    edit("NomJ(0)")->setText("Martin");
    edit("PrénomJ(0)")->setText("Anne");
    RealBoxes boxes;
    // The club question is answered No.
    boxes.click(QMessageBox::No);
    QLineEdit* club = edit("Société");
    club->setFocus();
    // Waits until the club box really has the focus, since leaving it is what starts the club
    // check.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(club));
    QTest::keyClicks(club, "Inconnu");
    // The click takes the focus away from the club box, so the club question comes before the
    // save.
    QTest::mouseClick(w->findChild<QPushButton*>("Okc"), Qt::LeftButton);
    QTRY_COMPARE(boxes.texts.size(), 1);
    // Waits a little longer, so that any second box has time to appear before the texts are
    // compared.
    QTest::qWait(200);
    QCOMPARE(boxes.texts, QStringList{msg(92)});
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(" | ")));
    QCOMPARE(club->text(), QString());
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes"), 0);
}

QTEST_MAIN(TestPlayers)
#include "tst_players.moc"
