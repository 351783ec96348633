/*
 * Checks the team registration window against a new database in every test. The areas covered are
 * the competition it opens on and switching competitions, the team count labels and the number
 * box, loading and saving a team with its two table check boxes, the key path through the player
 * rows and licence, club and mixed-team checks. Also covered are late entries into tables already
 * drawn, deleting a team, and how picks in the clubs list reach the right window. A BoxScript made
 * in init collects every message box that a test does not script itself. Cleanup closes the
 * windows first and then fails the test if any box text was collected.
 */
#include "registration/clublistwindow.h"
#include "core/competitionstate.h"
#include "registration/registrationwindows.h"
#include "registration/teamregistrationwindow.h"
#include "registration/teams.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "tests/support/realboxes.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {
// Joins the lines of a multi-line message the way the window's boxes show them.
const QString kBr = QStringLiteral("\r\n");


// Inserts one player row with engage set to 1; competition 0 is used for a row outside every
// competition.
void player(int competition, int team, int slot, const QString& licence, const QString& nom, const QString& prenom,
            const QString& club)
{
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, engage)"
         " VALUES (?, ?, ?, ?, ?, ?, ?, 1)", {competition, team, slot, nom, prenom, licence, club});
}

// The clubs that InsertTeams gives its teams, known to the clubs table.
void insertTeamClubs()
{
    // Club k gets code k, for k from 1 to 4.
    for (int k = 1; k <= 4; ++k)
        exec("INSERT INTO societes (societe, codesoc) VALUES (?, ?)", {QStringLiteral("Club %1").arg(k), k});
}

void closeAll()
{
    CloseAllWindows();
}
}

class TestTeamRegistrationWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterRegistrationWindows(); }
    // Each test gets a fresh database; its windows close before the database does.
    // A test that expects no message box checks here that none came.
    void init()
    {
        db_.emplace();
        unexpected_.emplace();
    }
    void cleanup()
    {
        closeAll();
        // The texts are copied before the catcher and the database are dropped, and the check
        // comes last, because a failing QVERIFY2 returns from cleanup and would otherwise skip the
        // resets.
        const QStringList stray = unexpected_->texts;
        unexpected_.reset();
        db_.reset();
        QVERIFY2(stray.isEmpty(), qPrintable(stray.join(" | ")));
    }

    void opensOnTheCurrentCompetition();
    void noCompetitionOpensNothing();
    void teamCountLabels_data();
    void teamCountLabels();
    void numberBox_data();
    void numberBox();
    void loadsTheTableBoxesOfATeam_data();
    void loadsTheTableBoxesOfATeam();
    void keyFlowThroughThePlayerRows();
    void savesTheTableBoxCombination_data();
    void savesTheTableBoxCombination();
    void saveWithoutClubIsRefused();
    void duplicateLicenceMessage();
    void mixedClubQuestion_data();
    void mixedClubQuestion();
    void lateEntryMessageAfterSave();
    void lateEntryNewMatchAnsweredNo();
    void editOfADrawnTableKeepsItsProgress();
    void deleteAsksAndRefusesADrawnTeam();
    void competitionChooser();
    void leavingTheClubBoxOffersANewClub();
    void aRefusedClubLeavesTheNextLeaveChecked_data();
    void aRefusedClubLeavesTheNextLeaveChecked();
    void pickedClubGoesIntoTheClubBox();
    void pickedClubGoesToTheWindowWorkedIn();
    void closingClosesTheClubsList();

private:
    TeamRegistrationWindow* open();
    // Looks up by object name inside w_, so open must have succeeded first.
    template <class T> T* child(const QString& name) { return w_->findChild<T*>(name); }
    QLineEdit* edit(const QString& name) { return child<QLineEdit>(name); }
    QComboBox* combo(const QString& name) { return child<QComboBox>(name); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // The box is emptied before typing so the text replaces what was there, and the final key
    // (Return unless given) is what makes the window act on the entry.
    void typeInto(QWidget* box, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        box->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->clear();
        if (auto* c = qobject_cast<QComboBox*>(box))
            c->setEditText(QString());
        QTest::keyClicks(box, text);
        QTest::keyClick(box, key);
    }
    // Stays null when showWindow yields no registration window.
    TeamRegistrationWindow* w_ = nullptr;
    std::optional<TestDatabase> db_;
    // Optional so that one test can drop it while real message boxes are in use and create it
    // again afterwards.
    std::optional<BoxScript> unexpected_;
};

TeamRegistrationWindow* TestTeamRegistrationWindow::open()
{
    w_ = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    if (w_) {
        // The window is activated and awaited so that focus checks through
        // QApplication::focusWidget see it; a timeout only prints a warning.
        w_->activateWindow();
        if (!QTest::qWaitForWindowActive(w_))
            qWarning("registration window not active");
    }
    return w_;
}

void TestTeamRegistrationWindow::opensOnTheCurrentCompetition()
{
    InsertCompetition(1, "2 - Triplettes");
    const int c = InsertCompetition(2, "1 - Doublettes", "2026-03-07");
    exec("UPDATE concours SET lieu = ?, categorie = ? WHERE concours = ?", {"Saint-Ouen", "Vétérans", c});
    QVERIFY(open());
    QVERIFY(!w_->mixedTeamsAllowed());
    // Neither competition was current, so opening took c, the one inserted last.
    QCOMPARE(CompetitionState::instance().competition(), c);   // none was current: the last one
    QCOMPARE(ClubListWindow::receivingForm(), static_cast<QWidget*>(w_));
    QCOMPARE(w_->windowTitle(), msg(14));
    // The reference combo lists both competitions and shows the current one padded to six digits.
    QCOMPARE(combo("référence")->count(), 2);
    QCOMPARE(combo("référence")->currentText(), ZeroPad(c, 6));
    QCOMPARE(child<QLabel>("Lieuc")->text(), QStringLiteral("Saint-Ouen"));
    QCOMPARE(child<QLabel>("datec")->text(), FormatDate(QDate(2026, 3, 7)));
    QCOMPARE(child<QLabel>("typec")->text(), QStringLiteral("Doublettes"));
    QCOMPARE(child<QLabel>("categorie")->text(), QStringLiteral("Vétérans AB"));
    QCOMPARE(CompetitionState::instance().discipline(), 2);
    // A doublette shows licence boxes 0 and 1, and box 2 stays hidden.
    QVERIFY(edit("LicenceJ(1)")->isVisible());
    QVERIFY(!edit("LicenceJ(2)")->isVisible());
    QVERIFY(child<QCheckBox>("niveau(0)")->isChecked() && child<QCheckBox>("niveau(1)")->isChecked());
    // With no team loaded, the import button shows and the delete button is hidden.
    QVERIFY(child<QPushButton>("cImport")->isVisible());
    QVERIFY(!child<QPushButton>("SupprimerC")->isVisible());
    QCOMPARE(focused(), edit("LicenceJ(0)"));
}

void TestTeamRegistrationWindow::noCompetitionOpensNothing()
{
    // The clubs list is open before the attempt, so the checks below show that a failed opening
    // also closes it.
    loadWindow("Listesoc");
    QVERIFY(!open());
    QVERIFY(!findWindow("Eequipes"));
    QVERIFY(!findWindow("Listesoc"));
}

void TestTeamRegistrationWindow::teamCountLabels_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("next");
    // Label 8 takes message 88 for zero or one team and 87 from two teams on. The number offered
    // is the team count plus one, padded to four digits.
    QTest::newRow("none") << 0 << 88 << "0001";
    QTest::newRow("one") << 1 << 88 << "0002";
    QTest::newRow("two") << 2 << 87 << "0003";
}

void TestTeamRegistrationWindow::teamCountLabels()
{
    QFETCH(int, teams);
    QFETCH(int, message);
    QFETCH(QString, next);
    const int c = InsertCompetition();
    InsertTeams(c, teams);
    QVERIFY(open());
    QCOMPARE(child<QLabel>("Label7")->text(), QString::number(teams));
    QCOMPARE(child<QLabel>("Label8")->text(), msg(message));
    QCOMPARE(combo("Equipe")->currentText(), next);
    // The combo lists the existing teams only, not the number offered.
    QCOMPARE(combo("Equipe")->count(), teams);
}

void TestTeamRegistrationWindow::numberBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("loaded");
    // Ten teams exist. An existing number loads that team, and 11 is the next free number,
    // accepted with empty fields. A refused entry shows "0010". After team 5 is deleted, typing 5
    // still offers 11, so a freed number is not reused. When team 10 itself is deleted, 10 becomes
    // the next number and is accepted.
    QTest::newRow("2 loads team 2") << "2" << 0 << "0002" << false << true;
    QTest::newRow("11 is the next") << "11" << 0 << "0011" << false << false;
    QTest::newRow("12 out of range") << "12" << 0 << "0010" << true << false;
    QTest::newRow("0 out of range") << "0" << 0 << "0010" << true << false;
    QTest::newRow("not a number") << "x1" << 0 << "0010" << true << false;
    QTest::newRow("freed 5 proposes 11") << "5" << 5 << "0011" << false << false;
    QTest::newRow("freed highest") << "10" << 10 << "0010" << false << false;
}

void TestTeamRegistrationWindow::numberBox()
{
    QFETCH(QString, typed);
    QFETCH(int, deleted);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    QFETCH(bool, loaded);
    const int c = InsertCompetition();
    InsertTeams(c, 10);
    if (deleted)
        exec("DELETE FROM equipes WHERE concours = ? AND equipe = ?", {c, deleted});
    BoxScript boxes;
    QVERIFY(open());
    // Right is used as the leaving key here, not Return.
    typeInto(combo("Equipe"), typed, Qt::Key_Right);
    QCOMPARE(combo("Equipe")->currentText(), shown);
    QCOMPARE(boxes.texts, refused ? QStringList{msg(81) + kBr + msg(82)} : QStringList{});
    // After a refusal the focus stays in the number box; otherwise it moves to the club box.
    QCOMPARE(focused(), refused ? static_cast<QWidget*>(combo("Equipe")) : edit("Société"));
    QCOMPARE(edit("NomJ(1)")->text(), loaded ? QStringLiteral("Nom2") : QString());
    // Shows the licence pattern that InsertTeams gives: competition, team and slot.
    QCOMPARE(edit("LicenceJ(0)")->text(), loaded ? QStringLiteral("L%1-2-0").arg(c) : QString());
    QCOMPARE(edit("Société")->text(), loaded ? QStringLiteral("Club 2") : QString());
    QCOMPARE(child<QPushButton>("SupprimerC")->isVisible(), loaded);
    QCOMPARE(child<QPushButton>("cImport")->isVisible(), !loaded);
}

void TestTeamRegistrationWindow::loadsTheTableBoxesOfATeam_data()
{
    QTest::addColumn<int>("engage");
    QTest::addColumn<bool>("a");
    QTest::addColumn<bool>("b");
    QTest::newRow("0") << 0 << false << false;
    // Bit 1 of engage checks the table A box and bit 2 the table B box, so 3 checks both.
    QTest::newRow("1") << 1 << true << false;
    QTest::newRow("2") << 2 << false << true;
    QTest::newRow("3") << 3 << true << true;
}

void TestTeamRegistrationWindow::loadsTheTableBoxesOfATeam()
{
    QFETCH(int, engage);
    QFETCH(bool, a);
    QFETCH(bool, b);
    const int c = InsertCompetition();
    InsertTeams(c, 1, engage);
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Club 1', 1)");
    BoxScript boxes;
    QVERIFY(open());
    typeInto(combo("Equipe"), "1");
    QCOMPARE(child<QCheckBox>("niveau(0)")->isChecked(), a);
    QCOMPARE(child<QCheckBox>("niveau(1)")->isChecked(), b);
    // Coming back to the number box prepares a new entry.
    edit("NomJ(0)")->setFocus();
    combo("Equipe")->setFocus();
    QCOMPARE(edit("NomJ(0)")->text(), QString());
    QVERIFY(child<QCheckBox>("niveau(0)")->isChecked() && child<QCheckBox>("niveau(1)")->isChecked());
    QVERIFY(boxes.texts.isEmpty());
}

void TestTeamRegistrationWindow::keyFlowThroughThePlayerRows()
{
    const int old = InsertCompetition();
    // One licence is stored under an older competition and the other under competition 0; both are
    // still found from the new current competition.
    player(old, 1, 0, "111", "Martin", "Jean", "Lyon");
    player(0, 1, 0, "222", "Durand", "Paul", "Lyon");
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Lyon', 1)");
    InsertCompetition();
    BoxScript boxes;
    QVERIFY(open());
    // The blanks around the licence are dropped before the look-up.
    typeInto(edit("LicenceJ(0)"), "  111 ");
    QCOMPARE(edit("NomJ(0)")->text(), QStringLiteral("Martin"));
    QCOMPARE(edit("PrénomJ(0)")->text(), QStringLiteral("Jean"));
    // The club box is filled from the first player found.
    QCOMPARE(edit("Société")->text(), QStringLiteral("Lyon"));
    QCOMPARE(focused(), edit("NomJ(0)"));
    QTest::keyClick(edit("NomJ(0)"), Qt::Key_Right);   // the Right arrow stays a cursor key here
    QCOMPARE(focused(), edit("NomJ(0)"));
    QTest::keyClick(edit("NomJ(0)"), Qt::Key_Return);
    QCOMPARE(focused(), edit("PrénomJ(0)"));
    QTest::keyClick(edit("PrénomJ(0)"), Qt::Key_Return);
    // Return in a player's first name moves on to the next player's licence.
    QCOMPARE(focused(), edit("LicenceJ(1)"));
    QTest::keyClicks(edit("LicenceJ(1)"), "222");
    // In a licence box, Right leaves the box and runs the look-up, unlike in the name box.
    QTest::keyClick(edit("LicenceJ(1)"), Qt::Key_Right);
    QCOMPARE(edit("NomJ(1)")->text(), QStringLiteral("Durand"));
    QCOMPARE(focused(), edit("NomJ(1)"));
    QTest::keyClick(edit("NomJ(1)"), Qt::Key_Return);
    QTest::keyClick(edit("PrénomJ(1)"), Qt::Key_Return);
    QCOMPARE(focused(), edit("Société"));
    // After the last player, Return goes to the club box and then to the save button.
    QTest::keyClick(edit("Société"), Qt::Key_Return);
    QCOMPARE(focused(), child<QWidget>("Okc"));
    QVERIFY(boxes.texts.isEmpty());
}

void TestTeamRegistrationWindow::savesTheTableBoxCombination_data()
{
    // The shared rows give the check box pair and the expected tableau, engage, principal and
    // complement that the fetches below read.
    TableChoiceRows();
}

void TestTeamRegistrationWindow::savesTheTableBoxCombination()
{
    QFETCH(bool, a);
    QFETCH(bool, b);
    QFETCH(QString, tableau);
    QFETCH(int, engage);
    QFETCH(int, principal);
    QFETCH(int, complement);
    const int c = InsertCompetition();
    // Eleven teams exist, so the new team takes number 12.
    InsertTeams(c, 11);
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Nice', 1)");
    BoxScript boxes;
    QVERIFY(open());
    typeInto(edit("LicenceJ(0)"), "900");
    QTest::keyClicks(edit("NomJ(0)"), "Petit");
    typeInto(edit("LicenceJ(1)"), "901");
    QTest::keyClicks(edit("NomJ(1)"), "Grand");
    typeInto(edit("Société"), "Nice");
    child<QCheckBox>("niveau(0)")->setChecked(a);
    child<QCheckBox>("niveau(1)")->setChecked(b);
    QTest::mouseClick(child<QPushButton>("Okc"), Qt::LeftButton);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
    // A doublette writes two rows, read here in slot order.
    SqlRows q = exec("SELECT doublon, nom, licence, societe, tableau, engage FROM equipes"
                       " WHERE concours = ? AND equipe = 12 ORDER BY doublon", {c});
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QStringLiteral("Petit"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("900"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("Nice"));
    QCOMPARE(q.value(4).toString(), tableau);
    QCOMPARE(q.value(5).toInt(), engage);
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QStringLiteral("Grand"));
    QVERIFY(!q.next());
    QCOMPARE(ScalarInt("SELECT principal FROM evolution WHERE concours = ? AND equipe = 12", {c}), principal);
    QCOMPARE(ScalarInt("SELECT complement FROM evolution WHERE concours = ? AND equipe = 12", {c}), complement);
    // Ready for the next team.
    QCOMPARE(combo("Equipe")->currentText(), QStringLiteral("0013"));
    QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("12"));
    QCOMPARE(combo("Equipe")->itemText(combo("Equipe")->count() - 1), QStringLiteral("0012"));
    QCOMPARE(edit("Société")->text(), QString());
    QCOMPARE(edit("NomJ(0)")->text(), QString());
    QVERIFY(child<QCheckBox>("niveau(0)")->isChecked() && child<QCheckBox>("niveau(1)")->isChecked());
    QCOMPARE(focused(), edit("LicenceJ(0)"));
}

void TestTeamRegistrationWindow::saveWithoutClubIsRefused()
{
    InsertCompetition();
    BoxScript boxes;
    QVERIFY(open());
    QTest::mouseClick(child<QPushButton>("Okc"), Qt::LeftButton);
    // Nothing is written, the focus goes to the club box and the clubs list is shown.
    QCOMPARE(boxes.texts, QStringList{"Le nom du club est obligatoire"});
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes"), 0);
    QCOMPARE(focused(), edit("Société"));
    QVERIFY(findWindow("Listesoc") && findWindow("Listesoc")->isVisible());
}

void TestTeamRegistrationWindow::duplicateLicenceMessage()
{
    const int c = InsertCompetition();
    player(c, 3, 0, "4711", "Martin", "Jean", "Boule d'Or");
    // Gives team 3 a progress row, as a team in the competition would have.
    exec("INSERT INTO evolution (concours, equipe, principal) VALUES (?, 3, 1)", {c});
    BoxScript boxes;
    boxes.answer(Answer::Ok).answer(Answer::Ok);
    QVERIFY(open());
    typeInto(edit("LicenceJ(0)"), "4711");
    // The message lines give the licence, the holder with first name and club in brackets, the
    // team number, a blank line and a closing message.
    QCOMPARE(boxes.texts, QStringList{msg(103) + " : 4711" + kBr + msg(19) + " : Martin Jean(Boule d'Or)" + kBr
                                      + msg(104) + " " + msg(17) + " 3" + kBr + kBr + msg(105)});
    QCOMPARE(edit("LicenceJ(0)")->text(), QString());
    QCOMPARE(focused(), edit("LicenceJ(0)"));
    // The same player typed in full: the whole row is emptied, the focus goes to its name.
    edit("NomJ(0)")->setText("Martin");
    edit("PrénomJ(0)")->setText("Jean");
    edit("Société")->setText("Boule d'Or");
    typeInto(edit("LicenceJ(0)"), "4711");
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(edit("NomJ(0)")->text(), QString());
    QCOMPARE(focused(), edit("NomJ(0)"));
    // Both scripted OKs were used, and no box came without a script.
    QVERIFY(boxes.unexpected.isEmpty());
}

void TestTeamRegistrationWindow::mixedClubQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestTeamRegistrationWindow::mixedClubQuestion()
{
    QFETCH(bool, yes);
    const int old = InsertCompetition();
    // The two players come from different clubs, so the second look-up raises the mixed-team
    // question.
    player(old, 1, 0, "1", "Un", "u", "Lyon");
    player(old, 2, 0, "2", "Deux", "d", "Paris");
    InsertCompetition();
    BoxScript boxes;
    boxes.answer(yes ? Answer::Yes : Answer::No);
    QVERIFY(open());
    typeInto(edit("LicenceJ(0)"), "1");
    typeInto(edit("LicenceJ(1)"), "2");
    QCOMPARE(boxes.texts, QStringList{"Les équipes panachées sont-elles autorisées"});
    QCOMPARE(boxes.requests.at(0).title, QStringLiteral("Enregistrement des équipes"));
    QCOMPARE(w_->mixedTeamsAllowed(), yes);
    // Yes marks the club as mixed and keeps the second licence; No empties that licence and leaves
    // the focus on it.
    QCOMPARE(edit("Société")->text(), yes ? QStringLiteral("*Panachée") : QString());
    QCOMPARE(edit("LicenceJ(1)")->text(), yes ? QStringLiteral("2") : QString());
    QCOMPARE(focused(), yes ? edit("NomJ(1)") : edit("LicenceJ(1)"));
    if (yes) {
        // Asked once: the look-up again (the box losing the focus) asks nothing.
        typeInto(edit("LicenceJ(1)"), "2");
        QCOMPARE(boxes.texts.size(), 1);
        // Choosing a competition withdraws the permission.
        combo("référence")->setFocus();
        typeInto(combo("référence"), QString::number(old));
        QCOMPARE(CompetitionState::instance().competition(), old);
        QVERIFY(!w_->mixedTeamsAllowed());
    }
}

void TestTeamRegistrationWindow::lateEntryMessageAfterSave()
{
    const int c = InsertCompetition();
    // Eleven teams are entered in table A, so the new team is number 12.
    InsertTeams(c, 11, 1);
    AddMatch(c, Table::A, 1, 1, 1, 2);
    // Match 2 has team 7 and 0 in its second place; saving team 12 in table A alone puts 12 in
    // that place and tells the operator.
    AddMatch(c, Table::A, 1, 2, 7, 0);
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Nice', 1)");
    BoxScript boxes;
    QVERIFY(open());
    typeInto(edit("Société"), "Nice");
    child<QCheckBox>("niveau(1)")->setChecked(false);
    QTest::mouseClick(child<QPushButton>("Okc"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{"La rencontre 12 contre 7 peut être lancée"});
    QCOMPARE(boxes.requests.at(0).title, QStringLiteral("Varlune"));
    QCOMPARE(ScalarInt("SELECT Equipe_2 FROM scores WHERE concours = ? AND rencontre = 2", {c}), 12);
}

void TestTeamRegistrationWindow::lateEntryNewMatchAnsweredNo()
{
    const int c = InsertCompetition();
    // The two teams already play each other in match 1, so table A has no free place for team 3.
    InsertTeams(c, 2, 1);
    AddMatch(c, Table::A, 1, 1, 1, 2);
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Nice', 1)");
    BoxScript boxes;
    // The answers are used in order: No for the first save, Yes for the second.
    boxes.answer(Answer::No).answer(Answer::Yes);
    QVERIFY(open());
    typeInto(edit("LicenceJ(0)"), "5");
    typeInto(edit("Société"), "Nice");
    child<QCheckBox>("niveau(1)")->setChecked(false);
    QTest::mouseClick(child<QPushButton>("Okc"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Le tableau A a déjà été lancé, ") + kBr + msg(126)});
    QCOMPARE(boxes.requests.at(0).title, QStringLiteral("Varlune"));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ? AND equipe = 3", {c}), 0);
    QCOMPARE(edit("Société")->text(), QStringLiteral("Nice"));   // the fields stay
    QTest::mouseClick(child<QPushButton>("Okc"), Qt::LeftButton);   // Yes this time
    QCOMPARE(boxes.texts.size(), 2);
    // After Yes, team 3 gets a new match, number 2, as first team.
    QCOMPARE(ScalarInt("SELECT rencontre FROM scores WHERE concours = ? AND Equipe_1 = 3", {c}), 2);
}

void TestTeamRegistrationWindow::editOfADrawnTableKeepsItsProgress()
{
    const int c = InsertCompetition();
    // Four teams are entered in A and B, and team 1 already has progress values and a round count.
    InsertTeams(c, 4, 3);
    AddMatch(c, Table::A, 1, 1, 1, 2, 13, 4);
    AddMatch(c, Table::A, 1, 2, 3, 4, 13, 8);
    exec("UPDATE evolution SET principal = 2, complement = -1 WHERE concours = ? AND equipe = 1", {c});
    exec("UPDATE concours SET tourpri = 1 WHERE concours = ?", {c});
    insertTeamClubs();
    BoxScript boxes;
    QVERIFY(open());
    typeInto(combo("Equipe"), "1");
    edit("NomJ(0)")->setText("Nouveau nom");
    child<QCheckBox>("niveau(1)")->setChecked(false);   // A+B to A: the B field stays
    QTest::mouseClick(child<QPushButton>("Okc"), Qt::LeftButton);
    QVERIFY(boxes.texts.isEmpty());
    // Editing an existing team keeps its progress values and the competition's round count.
    QCOMPARE(ScalarInt("SELECT principal FROM evolution WHERE concours = ? AND equipe = 1", {c}), 2);
    QCOMPARE(ScalarInt("SELECT complement FROM evolution WHERE concours = ? AND equipe = 1", {c}), -1);
    QCOMPARE(scalar("SELECT nom FROM equipes WHERE concours = ? AND equipe = 1 AND doublon = 0", {c}).toString(),
             QStringLiteral("Nouveau nom"));
    QCOMPARE(ScalarInt("SELECT tourpri FROM concours WHERE concours = ?", {c}), 1);
    // An edit adds no team: the count stays 4 and the number offered is 0005.
    QCOMPARE(combo("Equipe")->currentText(), QStringLiteral("0005"));
    QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("4"));
    // Leaving drawn table A is refused.
    typeInto(combo("Equipe"), "3");
    child<QCheckBox>("niveau(0)")->setChecked(false);
    QTest::mouseClick(child<QPushButton>("Okc"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{EntryChangeRefusedText(Table::A)});
    // The refused change leaves the stored engage at 3.
    QCOMPARE(ScalarInt("SELECT engage FROM equipes WHERE concours = ? AND equipe = 3", {c}), 3);
}

void TestTeamRegistrationWindow::deleteAsksAndRefusesADrawnTeam()
{
    const int c = InsertCompetition();
    InsertTeams(c, 4, 1);
    AddMatch(c, Table::A, 1, 1, 1, 2);
    insertTeamClubs();
    BoxScript boxes;
    // The answers are used in order: No for the first delete, Yes for the second.
    boxes.answer(Answer::No).answer(Answer::Yes);
    QVERIFY(open());
    typeInto(combo("Equipe"), "4");
    auto* del = child<QPushButton>("SupprimerC");
    QTest::mouseClick(del, Qt::LeftButton);   // No
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ? AND equipe = 4", {c}), 2);
    QTest::mouseClick(del, Qt::LeftButton);   // Yes
    QCOMPARE(boxes.texts, (QStringList{"Supprimer l'équipe 0004 ?", "Supprimer l'équipe 0004 ?"}));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ? AND equipe = 4", {c}), 0);
    // Deleting removes both the player rows and the progress row of the team.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM evolution WHERE concours = ? AND equipe = 4", {c}), 0);
    QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("3"));
    // Team 4 was the highest, so 0004 is offered again and three teams remain.
    QCOMPARE(combo("Equipe")->currentText(), QStringLiteral("0004"));
    QCOMPARE(combo("Equipe")->count(), 3);
    QCOMPARE(edit("NomJ(0)")->text(), QString());
    QVERIFY(del->isVisible());
    QTest::mouseClick(del, Qt::LeftButton);   // nothing loaded any more: nothing happens
    QCOMPARE(boxes.texts.size(), 2);
    // A drawn team is refused without a question.
    typeInto(combo("Equipe"), "2");
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(boxes.texts.last(), TeamHasMatchText(2));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ? AND equipe = 2", {c}), 2);
    QVERIFY(boxes.unexpected.size() == 1);   // the OK of the refusal
}

void TestTeamRegistrationWindow::competitionChooser()
{
    const int first = InsertCompetition(1, "3 - Tête à tête");
    exec("UPDATE concours SET categorie = 'Seniors', lieu = 'Agen' WHERE concours = ?", {first});
    InsertTeams(first, 2);
    const int second = InsertCompetition();
    BoxScript boxes;
    QVERIFY(open());
    // Focus in the reference combo hides the player boxes and the number box and shows the
    // reference label.
    combo("référence")->setFocus();
    QVERIFY(!edit("LicenceJ(0)")->isVisible());
    QVERIFY(!combo("Equipe")->isVisible());
    QVERIFY(child<QLabel>("Lréférence")->isVisible());
    // A number with no competition is refused, and the current competition stays unchanged.
    typeInto(combo("référence"), QString::number(second + 5));
    QCOMPARE(boxes.texts, QStringList{msg(91) + kBr + msg(82)});
    QCOMPARE(CompetitionState::instance().competition(), second);
    QVERIFY(!combo("Equipe")->isVisible());
    // A valid number switches the competition and reloads its place, type, category and player
    // count; with one player only licence box 0 shows.
    typeInto(combo("référence"), QString::number(first));
    QCOMPARE(combo("référence")->currentText(), ZeroPad(first, 6));
    QCOMPARE(CompetitionState::instance().competition(), first);
    QCOMPARE(CompetitionState::instance().categoryText(), QStringLiteral("Seniors A"));
    QCOMPARE(child<QLabel>("categorie")->text(), QStringLiteral("Seniors A"));
    QCOMPARE(child<QLabel>("Lieuc")->text(), QStringLiteral("Agen"));
    QCOMPARE(child<QLabel>("typec")->text(), QStringLiteral("Tête à tête"));
    QCOMPARE(CompetitionState::instance().discipline(), 1);
    QVERIFY(edit("LicenceJ(0)")->isVisible());
    QVERIFY(!edit("LicenceJ(1)")->isVisible());
    QVERIFY(!child<QPushButton>("SupprimerC")->isVisible());
    QCOMPARE(combo("Equipe")->currentText(), QStringLiteral("0003"));
    QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("2"));
    // The focus stays in the reference combo after the switch.
    QCOMPARE(focused(), static_cast<QWidget*>(combo("référence")));
    QCOMPARE(boxes.texts.size(), 1);
}

void TestTeamRegistrationWindow::leavingTheClubBoxOffersANewClub()
{
    InsertCompetition();
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Pétanque Niçoise', 3)");
    BoxScript boxes;
    boxes.answer(Answer::Yes).answer(Answer::No);
    QVERIFY(open());
    typeInto(edit("Société"), " petanque nicoise ");   // known club, other case and accents
    QVERIFY(boxes.texts.isEmpty());
    typeInto(edit("Société"), "Boule d'Or");
    // The unknown club raises a single question; on Yes it is added with code 4, after the
    // existing 3.
    QCOMPARE(boxes.texts, QStringList{msg(92)});
    QCOMPARE(ScalarInt("SELECT codesoc FROM societes WHERE societe = ?", {"Boule d'Or"}), 4);
    QCOMPARE(focused(), edit("NomJ(0)"));
    typeInto(edit("Société"), "Inconnu");
    QCOMPARE(boxes.texts.size(), 2);
    // On No the club box is emptied, the focus stays there and no club is added, so two remain.
    QCOMPARE(edit("Société")->text(), QString());
    QCOMPARE(focused(), edit("Société"));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 2);
}

void TestTeamRegistrationWindow::aRefusedClubLeavesTheNextLeaveChecked_data()
{
    QTest::addColumn<QString>("leave");
    // Each row leaves the club box in a different way: Tab, Return, a click into another box, or
    // saving.
    QTest::newRow("Tab") << "tab";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("click") << "click";
    QTest::newRow("save") << "save";
}

void TestTeamRegistrationWindow::aRefusedClubLeavesTheNextLeaveChecked()
{
    QFETCH(QString, leave);
    InsertCompetition();
    QVERIFY(open());
    // The init catcher is dropped so that RealBoxes can answer real boxes; it is created again at
    // the end so that cleanup has one to check.
    unexpected_.reset();   // real boxes: opened, then closed by a click
    RealBoxes boxes;
    // The clicks are used in order: No, No, then Yes for the third club.
    boxes.click(QMessageBox::No).click(QMessageBox::No).click(QMessageBox::Yes);
    QLineEdit* club = edit("Société");
    auto typeAndLeave = [&](const char* text) {
        // QTRY waits because a real box closes and hands the focus back only after the event loop
        // runs.
        QTRY_COMPARE(focused(), static_cast<QWidget*>(club));
        QTest::keyClicks(club, text);
        if (leave == "tab")
            QTest::keyClick(club, Qt::Key_Tab);
        else if (leave == "enter")
            QTest::keyClick(club, Qt::Key_Return);
        else if (leave == "save")
            QTest::mouseClick(child<QPushButton>("Okc"), Qt::LeftButton);
        else
            QTest::mouseClick(edit("PrénomJ(0)"), Qt::LeftButton);
    };
    club->setFocus();
    typeAndLeave("Inconnu");
    QTRY_COMPARE(boxes.texts.size(), 1);
    QTRY_COMPARE(focused(), static_cast<QWidget*>(club));
    QCOMPARE(club->text(), QString());
    // Another unknown club, typed and left: asked again; No empties it again.
    typeAndLeave("Autre");
    QTRY_COMPARE(boxes.texts.size(), 2);
    QTRY_COMPARE(focused(), static_cast<QWidget*>(club));
    QCOMPARE(club->text(), QString());
    // A third one is created on Yes.
    typeAndLeave("Troisieme");
    QTRY_COMPARE(boxes.texts.size(), 3);
    QCOMPARE(boxes.texts, (QStringList{msg(92), msg(92), msg(92)}));
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(" | ")));
    QTRY_COMPARE(ScalarInt("SELECT COUNT(*) FROM societes WHERE societe = 'Troisieme'"), 1);
    // Only the club accepted on Yes is in the table.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 1);
    unexpected_.emplace();
}

void TestTeamRegistrationWindow::pickedClubGoesIntoTheClubBox()
{
    InsertCompetition();
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Lyon', 1), ('Paris', 2)");
    // The clubs list is loaded before the window opens; opening still makes the window its
    // receiver.
    loadWindow("Listesoc");
    QVERIFY(open());
    auto* list = qobject_cast<ClubListWindow*>(findWindow("Listesoc"));
    QVERIFY(list);
    // The list stands beside the window.
    QCOMPARE(list->frameGeometry().left(), w_->frameGeometry().right() + 1);
    QCOMPARE(list->height(), w_->height());
    list->grid()->setRow(2);
    // Row 2 holds Paris, below the header and Lyon, and Return picks it.
    QTest::keyClick(list->grid(), Qt::Key_Return);
    QCOMPARE(edit("Société")->text(), QStringLiteral("Paris"));
    // A click on a club picks it too; a click on the header picks nothing.
    Grid* grid = list->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(edit("Société")->text(), QStringLiteral("Lyon"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    QCOMPARE(edit("Société")->text(), QStringLiteral("Lyon"));
}

// The pre-registered players window may stay open beside the team registration:
// a club picked in the list goes into the club box of the window last worked in.
void TestTeamRegistrationWindow::pickedClubGoesToTheWindowWorkedIn()
{
    InsertCompetition();
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Lyon', 1), ('Paris', 2)");
    QVERIFY(open());
    QWidget* players = showWindow("Ejoueurs");
    QVERIFY(players);
    auto* list = qobject_cast<ClubListWindow*>(showWindow("Listesoc"));
    QVERIFY(list);
    // Activates the window to be served, then the list, then picks, so the club goes to the window
    // active before the list.
    auto pick = [&](QWidget* window, int row) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        list->grid()->setRow(row);
        list->PickClub();
    };
    auto clubOf = [](QWidget* window) { return window->findChild<QLineEdit*>("Société")->text(); };
    pick(players, 2);
    QCOMPARE(clubOf(players), QStringLiteral("Paris"));
    pick(w_, 1);
    QCOMPARE(clubOf(w_), QStringLiteral("Lyon"));
    // The pick for the registration window leaves the players window unchanged, and the other way
    // round below.
    QCOMPARE(clubOf(players), QStringLiteral("Paris"));
    pick(players, 1);
    QCOMPARE(clubOf(players), QStringLiteral("Lyon"));
    QCOMPARE(clubOf(w_), QStringLiteral("Lyon"));
}

void TestTeamRegistrationWindow::closingClosesTheClubsList()
{
    InsertCompetition();
    loadWindow("Listesoc");
    QVERIFY(open());
    closeWindow("Eequipes");
    // Closing queues the window's deletion; the deferred deletes are flushed so that the close
    // takes effect before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!findWindow("Listesoc"));
    QVERIFY(!ClubListWindow::receivingForm());
}

QTEST_MAIN(TestTeamRegistrationWindow)
#include "tst_teamregistrationwindow.moc"
