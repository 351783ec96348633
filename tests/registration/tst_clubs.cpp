/*
 * Tests the club register: looking up and creating rows in the societes table, the check a
 * registration window runs on its club box, and the "Listesoc" list window with its type-to-search
 * grid, pick-on-Return and delete button. Each test builds its own TestDatabase, seeds clubs
 * through club(), drives widgets with QTest and reads the outcome back with SQL. Message boxes are
 * answered in queue order by a BoxScript, which also records each box's text in texts. cleanup
 * closes the list after every test so that the next test gets a new window.
 */
#include "registration/clublistwindow.h"
#include "registration/clubs.h"
#include "registration/registrationwindows.h"
#include "core/messages.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "tests/support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The code is stored as given, so a test can seed a club with code 0 or a chosen code such as 4 to
// fix which code CreateClub hands out next.
void club(const QString& name, QVariant code = 0)
{
    exec("INSERT INTO societes (societe, codesoc) VALUES (?, ?)", {name, code});
}

// A stand-in registration window: the club box and the first name box.
struct FakeForm {
    // The boxes are parented to this member window, so they are destroyed with the FakeForm at the
    // end of each test.
    QWidget window;
    QLineEdit* club;
    QLineEdit* firstName;
    FakeForm()
    {
        club = new QLineEdit(&window);
        // The code under test gets only the window, so these object names are how it reaches the
        // club box and the first name box.
        club->setObjectName(QStringLiteral("Société"));
        firstName = new QLineEdit(&window);
        firstName->setObjectName(QStringLiteral("NomJ(0)"));
        window.show();
    }
};

// Deferred deletions run at once, so a list window closed with deleteLater is destroyed before the
// next test looks up "Listesoc" again.
void closeAll()
{
    closeWindow(QStringLiteral("Listesoc"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}

class TestClubs : public QObject {
    Q_OBJECT
private slots:
    // Registers the registration windows once, so that showWindow and findWindow can create and
    // find them by name.
    void initTestCase() { RegisterRegistrationWindows(); }
    void cleanup() { closeAll(); }
    void lookUpIgnoresCaseAccentsAndBlanks();
    void creationGivesTheNextCode();
    void clubCheckCreatesOnYes();
    void clubCheckEmptiesTheBoxOnNo();
    void clubCheckSkipsEmptyAndMixedClub();
    void listIsInNameOrderAndNewClubsComeOnReload();
    void searchByFirstLetters_data();
    void searchByFirstLetters();
    void onlyTypedCharactersExtendTheSearch();
    void enterPicksTheMarkedClub();
    void deleteFirstClubAndApostrophe();
    void headerRowCannotBeDeleted();
};

// ClubExists trims the text and ignores case and accents: "  elan sportif " and "ÉLAN SPORTIF"
// both match the stored "Élan Sportif". The prefix "Elan" does not match, and blanks alone match
// nothing.
void TestClubs::lookUpIgnoresCaseAccentsAndBlanks()
{
    TestDatabase db;
    club("Élan Sportif");
    QVERIFY(ClubExists("  elan sportif "));
    QVERIFY(ClubExists("ÉLAN SPORTIF"));
    QVERIFY(!ClubExists("Elan"));
    QVERIFY(!ClubExists("   "));
}

// CreateClub returns one more than the highest stored code. With only a code-0 club it gives 1,
// then 2. It stores the trimmed name, returns the existing code for a name already present in
// another case, and returns 0 without inserting for the text of message 80, which leaves three
// rows.
void TestClubs::creationGivesTheNextCode()
{
    TestDatabase db;
    club("Sans code");   // code 0: the first club with a code gets 1
    QCOMPARE(CreateClub("  Boule d'Or  "), 1);
    QCOMPARE(CreateClub("Pétanque Club"), 2);
    QCOMPARE(CreateClub("boule d'or"), 1);   // there already
    QCOMPARE(CreateClub(msg(80)), 0);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 3);
    QCOMPARE(scalar("SELECT societe FROM societes WHERE codesoc = 1").toString(), QStringLiteral("Boule d'Or"));
}

// Lyon holds code 4, so the club created on Yes gets 5. The check asks message 92 exactly once,
// stores the trimmed name and leaves the list window open.
void TestClubs::clubCheckCreatesOnYes()
{
    TestDatabase db;
    club("Lyon", 4);
    BoxScript boxes;
    boxes.answer(Answer::Yes);
    FakeForm form;
    form.club->setText("  Boule d'Or ");
    EnsureClubExists(&form.window);
    QCOMPARE(boxes.texts, QStringList{msg(92)});
    QCOMPARE(ScalarInt("SELECT codesoc FROM societes WHERE societe = ?", {"Boule d'Or"}), 5);
    // The box keeps what was typed; the list is shown, not refilled.
    QCOMPARE(form.club->text(), QStringLiteral("  Boule d'Or "));
    auto* list = qobject_cast<ClubListWindow*>(findWindow("Listesoc"));
    QVERIFY(list && list->isVisible());
    // Two rows means the header and Lyon only: Boule d'Or shows up in the list only after a
    // reload.
    QCOMPARE(list->grid()->rows(), 2);
    // A club that differs only in case and accents needs no question.
    form.club->setText("BOULE D'OR");
    EnsureClubExists(&form.window);
    // "BOULE D'OR" matches the club just created, so no second question is added to texts.
    QCOMPARE(boxes.texts.size(), 1);
}

// Answering No inserts nothing and empties the club box, so the unknown name does not stay on the
// form.
void TestClubs::clubCheckEmptiesTheBoxOnNo()
{
    TestDatabase db;
    BoxScript boxes;
    boxes.answer(Answer::No);
    FakeForm form;
    form.club->setText("Nouveau");
    EnsureClubExists(&form.window);
    QCOMPARE(boxes.texts, QStringList{msg(92)});
    QCOMPARE(form.club->text(), QString());
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 0);
}

void TestClubs::clubCheckSkipsEmptyAndMixedClub()
{
    TestDatabase db;
    BoxScript boxes;
    FakeForm form;
    // Empty text, blanks, and names starting with "*" in either case are neither looked up nor
    // asked about.
    for (const QString& text : {QString(), QStringLiteral("  "), QStringLiteral("*Panachée"), QStringLiteral("*panachée")}) {
        form.club->setText(text);
        EnsureClubExists(&form.window);
    }
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 0);
}

// The list sorts names without regard to case or accents (Écully, Lyon, marseille), and row 0 is
// the header, which holds message 31 like the title. A club created while the list is open appears
// only after Command2 is clicked. That click reloads the grid and empties the search, and Annecy
// then sorts first.
void TestClubs::listIsInNameOrderAndNewClubsComeOnReload()
{
    TestDatabase db;
    club("marseille");
    club("Écully");
    club("Lyon");
    auto* list = qobject_cast<ClubListWindow*>(showWindow("Listesoc"));
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), msg(31));
    QCOMPARE(list->grid()->textMatrix(0, 0), msg(31));
    QCOMPARE(list->grid()->rows(), 4);
    QCOMPARE(list->grid()->textMatrix(1, 0), QStringLiteral("Écully"));
    QCOMPARE(list->grid()->textMatrix(2, 0), QStringLiteral("Lyon"));
    QCOMPARE(list->grid()->textMatrix(3, 0), QStringLiteral("marseille"));
    CreateClub("Annecy");
    QCOMPARE(list->grid()->rows(), 4);
    auto* search = list->findChild<QLineEdit*>("Recherche");
    search->setText("L");
    QTest::mouseClick(list->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QCOMPARE(search->text(), QString());
    QCOMPARE(list->grid()->rows(), 5);
    QCOMPARE(list->grid()->textMatrix(1, 0), QStringLiteral("Annecy"));
}

// Each row gives the letters typed and the grid row expected to be marked, -1 for none. The grid
// holds LYON, MARSEILLE and PARIS in rows 1 to 3, and the first club sorting at or after the text
// is marked. "mar" and "lz" mark MARSEILLE (2), "n" marks PARIS (3), and "z" sorts after all of
// them.
void TestClubs::searchByFirstLetters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    QTest::newRow("M") << "m" << 2;
    QTest::newRow("N") << "n" << 3;
    QTest::newRow("MAR") << "mar" << 2;
    QTest::newRow("LZ") << "lz" << 2;
    QTest::newRow("Z") << "z" << -1;
}

void TestClubs::searchByFirstLetters()
{
    QFETCH(QString, typed);
    QFETCH(int, row);
    TestDatabase db;
    club("PARIS");
    club("LYON");
    club("MARSEILLE");
    auto* list = qobject_cast<ClubListWindow*>(showWindow("Listesoc"));
    Grid* grid = list->grid();
    QTest::keyClicks(grid, typed);
    // Typed letters show in the search box uppercased.
    QCOMPARE(list->findChild<QLineEdit*>("Recherche")->text(), typed.toUpper());
    if (row > 0) {
        QCOMPARE(grid->row(), row);
        // The marked row is told apart by its back colour: row 1 is compared with row 2, any other
        // row with row 1.
        QVERIFY(grid->cellBackColor(row, 0) != grid->cellBackColor(row == 1 ? 2 : 1, 0));
    } else {
        // When nothing is found, every row shares row 1's colour, so no row is highlighted.
        for (int r = 1; r < grid->rows(); ++r)
            QCOMPARE(grid->cellBackColor(r, 0), grid->cellBackColor(1, 0));
    }
    // FindClubByPrefix takes the names without the header and counts from 0, so grid row r is
    // index r - 1.
    QCOMPARE(FindClubByPrefix({"LYON", "MARSEILLE", "PARIS"}, typed), row > 0 ? row - 1 : -1);
}

// Only printable characters extend the search: arrows, Delete, Shift and F2 leave "MA". Backspace
// empties the whole search rather than removing one letter, and Escape empties it too.
void TestClubs::onlyTypedCharactersExtendTheSearch()
{
    TestDatabase db;
    club("LYON");
    club("MARSEILLE");
    auto* list = qobject_cast<ClubListWindow*>(showWindow("Listesoc"));
    auto* search = list->findChild<QLineEdit*>("Recherche");
    Grid* grid = list->grid();
    QTest::keyClicks(grid, "ma");
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Delete, Qt::Key_Shift, Qt::Key_F2})
        QTest::keyClick(grid, k);
    QCOMPARE(search->text(), QStringLiteral("MA"));
    QTest::keyClick(grid, Qt::Key_Backspace);
    QCOMPARE(search->text(), QString());
    QTest::keyClicks(grid, "l");
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(search->text(), QString());
}

void TestClubs::enterPicksTheMarkedClub()
{
    TestDatabase db;
    club("LYON");
    club("MARSEILLE");
    club("PARIS");
    FakeForm form;
    // Return copies the marked club into this window's club box; the receiving form is held by the
    // class, not by one list.
    ClubListWindow::setReceivingForm(&form.window);
    auto* list = qobject_cast<ClubListWindow*>(showWindow("Listesoc"));
    QTest::keyClicks(list->grid(), "MAR");
    QTest::keyClick(list->grid(), Qt::Key_Return);
    QCOMPARE(form.club->text(), QStringLiteral("MARSEILLE"));
    // The search is emptied, which marks the first club again.
    QCOMPARE(list->findChild<QLineEdit*>("Recherche")->text(), QString());
    QCOMPARE(list->grid()->row(), 1);
    // The form dies with this test, so it is unregistered here; Return without a receiving form
    // must do nothing.
    ClubListWindow::setReceivingForm(nullptr);
    QTest::keyClick(list->grid(), Qt::Key_Return);   // no registration window: nothing happens
}

// Command1 asks "Supprimer" followed by the marked club's name. The first answer, No, keeps all
// three clubs. The second, Yes, deletes only the exact name "Boule d'Or": the apostrophe must
// neither break the delete nor extend it to "Boule d'Or Nord". The grid then reloads to the header
// plus two rows.
void TestClubs::deleteFirstClubAndApostrophe()
{
    TestDatabase db;
    club("Boule d'Or");
    club("Boule d'Or Nord");
    club("Lyon");
    // A team naming the club; deleting the club leaves this row's text untouched.
    exec("INSERT INTO equipes (concours, equipe, doublon, societe) VALUES (1, 1, 0, ?)", {"Boule d'Or"});
    BoxScript boxes;
    boxes.answer(Answer::No).answer(Answer::Yes);
    auto* list = qobject_cast<ClubListWindow*>(showWindow("Listesoc"));
    list->grid()->setRow(1);
    auto* del = list->findChild<QPushButton*>("Command1");
    QTest::mouseClick(del, Qt::LeftButton);   // No
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 3);
    QTest::mouseClick(del, Qt::LeftButton);   // Yes
    QCOMPARE(boxes.texts, (QStringList{"Supprimer Boule d'Or", "Supprimer Boule d'Or"}));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 2);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes WHERE societe = ?", {"Boule d'Or Nord"}), 1);
    QCOMPARE(list->grid()->rows(), 3);
    QCOMPARE(list->grid()->textMatrix(1, 0), QStringLiteral("Boule d'Or Nord"));
    // The teams that name it keep their text.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE societe = ?", {"Boule d'Or"}), 1);
}

// With no clubs the marked row is the header. Command1 refuses with "Impossible de supprimer"
// followed by the header text instead of asking for confirmation.
void TestClubs::headerRowCannotBeDeleted()
{
    TestDatabase db;
    BoxScript boxes;
    auto* list = qobject_cast<ClubListWindow*>(showWindow("Listesoc"));   // no club: only the header
    QTest::mouseClick(list->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Impossible de supprimer ") + msg(31)});
}

QTEST_MAIN(TestClubs)
#include "tst_clubs.moc"
