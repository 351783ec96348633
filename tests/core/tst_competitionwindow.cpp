/*
 * Drives the competition record window, the competition list window and the about window through
 * their widgets, then checks the rows, the state in CompetitionState and the message boxes that
 * result. Record finds the record window's child widgets by object name and offers helpers: typing
 * into the number box, sending focus-out events, clicking buttons by name and filling every field.
 * Most cases script message boxes with BoxScript, which records the texts shown and gives queued
 * answers. One case uses RealBoxes with real focus moves. cleanup closes every window and runs
 * deferred deletes after each case.
 */
#include "core/aboutwindow.h"
#include "core/competitionstate.h"
#include "core/competitionlistwindow.h"
#include "core/competitionrecordwindow.h"
#include "core/competitions.h"
#include "core/corewindows.h"
#include "core/messages.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "honours/clubsheet.h"
#include "core/printing.h"
#include "platform/page.h"
#include "platform/database.h"
#include "platform/textclean.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "tests/support/placeholders.h"
#include "tests/support/realboxes.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

namespace {
// Ten days after the real date, so saves pass the no-past-day check whatever day the suite runs.
const QDate kDay = QDate::currentDate().addDays(10);

// Place and organiser carry the number ("Lieu 5"), so a check can tell which row was loaded.
void insertCompetition(int number, int abc = 2, const QString& type = QStringLiteral("1 - Doublettes"))
{
    exec("INSERT INTO concours (concours, date, lieu, organisateur, type, categorie, abc, zub) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
         {number, DateToStorage(kDay), QStringLiteral("Lieu %1").arg(number), QStringLiteral("Org %1").arg(number),
          type, QStringLiteral("Open"), abc});
}

int competitions() { return scalar("SELECT count(*) FROM concours").toInt(); }

// processEvents alone does not run deferred deletes, so those are sent first. Used after closing
// windows and before compares that depend on posted events.
void flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The competition record window and its boxes.
struct Record {
    CompetitionRecordWindow* w = nullptr;
    QComboBox* number = nullptr;
    QLabel* numberLabel = nullptr;
    QLineEdit* date = nullptr;
    QLineEdit* place = nullptr;
    QLineEdit* organiser = nullptr;
    QComboBox* discipline = nullptr;
    QComboBox* category = nullptr;
    QCheckBox* check1 = nullptr;
    QCheckBox* check2 = nullptr;
    QCheckBox* check3 = nullptr;

    // Opens the window through showWindow("Econcours") and looks up its boxes.
    Record() { attach(qobject_cast<CompetitionRecordWindow*>(showWindow(QStringLiteral("Econcours")))); }
    void attach(CompetitionRecordWindow* window)
    {
        w = window;
        QVERIFY(w);
        // The number box's object name holds an accented letter, so it is built from UTF-8.
        number = w->findChild<QComboBox*>(QString::fromUtf8("référence"));
        numberLabel = w->findChild<QLabel*>("Label4");
        date = w->findChild<QLineEdit*>("Text2");
        place = w->findChild<QLineEdit*>("Text3");
        organiser = w->findChild<QLineEdit*>("Text4");
        discipline = w->findChild<QComboBox*>("Combo1");
        category = w->findChild<QComboBox*>("text1");
        check1 = w->findChild<QCheckBox*>("Check1");
        check2 = w->findChild<QCheckBox*>("Check2");
        check3 = w->findChild<QCheckBox*>("Check3");
        QVERIFY(number && numberLabel && date && place && organiser && discipline && category && check1 && check2
                && check3);
    }
    // Clears the box, types the text, then presses the key. The window treats both Return and
    // Right as a request to load the number.
    void typeNumber(const QString& text, Qt::Key key = Qt::Key_Return)
    {
        number->lineEdit()->clear();
        QTest::keyClicks(number, text);
        QTest::keyClick(number, key);
    }
    // Sends a focus-out event without moving the real focus, so the window's leave check runs
    // while the focus widget stays where it was.
    void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
    void click(const char* button) { w->findChild<QPushButton*>(button)->click(); }
    // Sets the texts directly, so no per-box check runs; no table box is ticked.
    void fill(const QDate& day, const QString& type = QStringLiteral("1 - Doublettes"))
    {
        date->setText(FormatDate(day));
        place->setText(QStringLiteral("Varennes"));
        organiser->setText(QStringLiteral("Club"));
        discipline->setEditText(type);
        category->setEditText(QStringLiteral("Open"));
    }
    QStringList list() const
    {
        QStringList items;
        for (int i = 0; i < number->count(); ++i)
            items << number->itemText(i);
        return items;
    }
    // Only the five texts are compared; the table boxes are left out because several cases show
    // that they keep their state.
    bool fieldsEmpty() const
    {
        return date->text().isEmpty() && place->text().isEmpty() && organiser->text().isEmpty()
            && discipline->currentText().isEmpty() && category->currentText().isEmpty();
    }
};
}

class TestCompetitionWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterCoreWindows();
        // Window ids in this list get placeholders in place of their real windows.
        RegisterPlaceholders({WindowId::Draw});
    }
    void cleanup()
    {
        CloseAllWindows();
        flush();
        // The quit hook is emptied, so no later case calls a hook that captured a local of a
        // finished case.
        AboutWindow::setQuitHook({});
    }

    void activationWithoutCompetitions();
    void activationListsAndLoading();
    void keyFlow();
    void disciplineBox();
    void tableBoxes();
    void firstCompetitionEver();
    void twoCreationsInARow();
    void typedTextsAreStoredAndPrintedClean_data();
    void typedTextsAreStoredAndPrintedClean();
    void invalidDateIsSaid();
    void refusedDisciplineKeepsTheEdit();
    void leavesAfterARefusalAreChecked_data();
    void leavesAfterARefusalAreChecked();
    void comingBackKeepsTheEdit();
    void escGivesBackTheStoredDiscipline();
    void deleteFlow();
    void deleteCurrentClosesItsWindows();
    void longNumberIsNeverReadBackCut();
    void duplicateFlow();
    void resizesWithTheWindow();
    void competitionList();
    void competitionListHeaders();
    void aboutBoxEndsTheProgram();
};

void TestCompetitionWindow::activationWithoutCompetitions()
{
    TestDatabase db;
    BoxScript boxes;
    Record r;
    QVERIFY(r.number->isHidden());
    QVERIFY(r.numberLabel->isHidden());
    // With no competitions, the number box is hidden and nextNumber is 0.
    QCOMPARE(r.w->nextNumber(), 0);
    QCOMPARE(r.w->focusWidget(), r.date);
    QCOMPARE(r.discipline->count(), 3);
    QCOMPARE(r.discipline->itemText(0), QStringLiteral("1 - Doublettes"));
    QCOMPARE(r.category->count(), CategoryChoices().size());
    QVERIFY(r.fieldsEmpty());
    QCOMPARE(r.w->windowTitle(), msg(6));
    QCOMPARE(r.w->findChild<QLabel*>("Label6")->text(), msg(127));
    QCOMPARE(r.w->findChild<QPushButton*>("ok")->toolTip(), msg(13));
    QCOMPARE(r.w->findChild<QLabel*>("Label7")->text(), QStringLiteral("Concours A"));
    QVERIFY(r.check3->isHidden());
    // The size is measured in twips.
    QCOMPARE(twipsGeometry(r.w).size(), QSize(5130, 4845));
    QVERIFY(boxes.texts.isEmpty());
}

void TestCompetitionWindow::activationListsAndLoading()
{
    TestDatabase db;
    BoxScript boxes;
    insertCompetition(1);
    insertCompetition(2);
    insertCompetition(5, 1);
    Record r;
    // Numbers show padded to six digits. The proposal is the largest number plus one (6), not the
    // count plus one.
    QCOMPARE(r.list(), (QStringList{"000001", "000002", "000005"}));
    QCOMPARE(r.number->currentText(), QStringLiteral("000006"));
    QVERIFY(!r.number->isHidden());

    r.typeNumber("5");
    QCOMPARE(r.number->currentText(), QStringLiteral("000005"));
    QCOMPARE(r.date->text(), FormatDate(kDay));
    QCOMPARE(r.place->text(), QStringLiteral("Lieu 5"));
    QCOMPARE(r.organiser->text(), QStringLiteral("Org 5"));
    QCOMPARE(r.discipline->currentText(), QStringLiteral("1 - Doublettes"));
    QCOMPARE(r.category->currentText(), QStringLiteral("Open"));
    // Competition 5 was inserted with abc 1, so only Check1 is ticked.
    QVERIFY(r.check1->isChecked());
    QVERIFY(!r.check2->isChecked());
    QCOMPARE(r.w->focusWidget(), r.date);
    QCOMPARE(r.w->loadedCompetition(), 5);

    // Check2 is ticked by hand before an unknown number is typed, to show that this box is not
    // reset.
    r.check2->setChecked(true);
    r.typeNumber("7");
    QVERIFY(r.fieldsEmpty());
    QVERIFY(!r.check1->isChecked());
    QVERIFY(r.check2->isChecked());   // Check2 keeps its state
    QCOMPARE(r.number->currentText(), QStringLiteral("000006"));
    QCOMPARE(r.w->loadedCompetition(), 0);

    // Right on letters does nothing; leaving the box puts the proposal back.
    r.typeNumber("2");
    QCOMPARE(r.place->text(), QStringLiteral("Lieu 2"));
    // Letters with Right load nothing and leave the loaded fields as they are; only the focus-out
    // brings back the proposal and empties the fields.
    r.typeNumber("ab", Qt::Key_Right);
    QCOMPARE(r.number->currentText(), QStringLiteral("ab"));
    QCOMPARE(r.place->text(), QStringLiteral("Lieu 2"));
    r.leave(r.number);
    QCOMPARE(r.number->currentText(), QStringLiteral("000006"));
    QVERIFY(r.fieldsEmpty());
    // Right on a number loads it.
    r.typeNumber("1", Qt::Key_Right);
    QCOMPARE(r.place->text(), QStringLiteral("Lieu 1"));
    // Coming into the number box empties the fields.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(r.number, &in);
    QVERIFY(r.fieldsEmpty());
    QVERIFY(boxes.texts.isEmpty());
}

void TestCompetitionWindow::keyFlow()
{
    TestDatabase db;
    BoxScript boxes;
    Record r;
    QTest::keyClicks(r.date, "pas une date");
    // Right on a text that is not a date keeps the focus, while Return moves on anyway.
    QTest::keyClick(r.date, Qt::Key_Right);
    QCOMPARE(r.w->focusWidget(), r.date);
    QTest::keyClick(r.date, Qt::Key_Return);
    QCOMPARE(r.w->focusWidget(), r.place);
    r.date->setText(FormatDate(kDay));
    r.date->setFocus();
    QTest::keyClick(r.date, Qt::Key_Right);
    QCOMPARE(r.w->focusWidget(), r.place);
    QTest::keyClick(r.place, Qt::Key_Right);
    QCOMPARE(r.w->focusWidget(), r.organiser);
    QTest::keyClick(r.organiser, Qt::Key_Return);
    QCOMPARE(r.w->focusWidget(), r.discipline);
    QTest::keyClicks(r.discipline, "3 - tat");
    // "3 - tat" is replaced by the stored label for code 3, and Return from the discipline box
    // sends the focus back to the date box.
    QTest::keyClick(r.discipline, Qt::Key_Return);
    QCOMPARE(r.discipline->currentText(), QString::fromUtf8("3 - Tête à tête"));
    QCOMPARE(r.w->focusWidget(), r.date);
    QVERIFY(boxes.texts.isEmpty());
}

void TestCompetitionWindow::disciplineBox()
{
    TestDatabase db;
    BoxScript boxes;
    Record r;
    // Empty after an activation: passes silently once, then message 52.
    QTest::keyClick(r.discipline, Qt::Key_Return);
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(r.w->focusWidget(), r.date);
    r.leave(r.discipline);
    QCOMPARE(boxes.texts, QStringList{msg(52)});
    // A code the table does not hold is emptied with message 52.
    r.discipline->setEditText(QStringLiteral("8 - Huit"));
    QTest::keyClick(r.discipline, Qt::Key_Right);
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), msg(52));
    QVERIFY(r.discipline->currentText().isEmpty());
    // With teams in table A, another discipline is refused and the text stays.
    insertCompetition(4);
    InsertTeams(4, 2, 1);
    // Competition 4 has teams, so loading it makes any other discipline a refused change.
    r.typeNumber("4");
    r.discipline->setEditText(QStringLiteral("2 - Triplettes"));
    r.leave(r.discipline);
    QCOMPARE(boxes.texts.last(), msg(116) + " : " + msg(87));
    QCOMPARE(r.discipline->currentText(), QStringLiteral("2 - Triplettes"));
    // Pending events are run before the focus is compared, since it is checked only after they
    // have been handled.
    flush();
    QCOMPARE(r.w->focusWidget(), r.discipline);
    // The click that left the box is not taken as a save as well.
    const int shown = boxes.texts.size();
    r.click("ok");
    QCOMPARE(boxes.texts.size(), shown);
    QCOMPARE(scalar("SELECT type FROM concours WHERE concours = 4").toString(), QStringLiteral("1 - Doublettes"));
    // Putting the stored text back lets it pass.
    r.discipline->setEditText(QStringLiteral("1 - Doublettes"));
    r.leave(r.discipline);
    QCOMPARE(boxes.texts.size(), shown);
    QVERIFY(boxes.unexpected.size() == boxes.texts.size());   // OK boxes only
}

void TestCompetitionWindow::tableBoxes()
{
    TestDatabase db;
    Record r;
    r.check1->click();
    QVERIFY(r.check1->isChecked());
    r.check2->click();
    QVERIFY(r.check2->isChecked());
    QVERIFY(!r.check1->isChecked());
    r.check2->click();
    QVERIFY(!r.check1->isChecked() && !r.check2->isChecked() && !r.check3->isChecked());
    // A competition of three tables ticks Check3 alone; the save then asks for a box.
    insertCompetition(3, 3);
    // Check1 is ticked before loading, to show that loading replaces it.
    r.check1->click();
    r.typeNumber("3");
    QVERIFY(r.check3->isChecked());
    QVERIFY(!r.check1->isChecked());
    // The box script starts after loading, so only the save's box is recorded.
    BoxScript boxes;
    r.click("ok");
    QCOMPARE(boxes.texts, QStringList{QString::fromUtf8(kTablesRequiredText)});
    QCOMPARE(boxes.requests.first().icon, Icon::Exclamation);
    r.check2->click();
    QVERIFY(!r.check3->isChecked());
    r.click("ok");
    // After Check2 is ticked, the save writes abc 2.
    QCOMPARE(scalar("SELECT abc FROM concours WHERE concours = 3").toInt(), 2);
}

void TestCompetitionWindow::firstCompetitionEver()
{
    TestDatabase db;
    BoxScript boxes;
    Record r;
    r.fill(kDay, QStringLiteral("2 - Triplettes"));
    r.check1->click();
    r.click("ok");
    QCOMPARE(competitions(), 1);
    const int n = scalar("SELECT concours FROM concours").toInt();
    // Message 95 followed by the six-digit number comes with the first competition ever.
    QCOMPARE(boxes.texts, QStringList{msg(95) + ZeroPad(n, 6)});
    QVERIFY(!r.number->isHidden());
    QVERIFY(!r.numberLabel->isHidden());
    QCOMPARE(r.number->currentText(), ZeroPad(n + 1, 6));
    QCOMPARE(r.list(), QStringList{ZeroPad(n, 6)});
    QCOMPARE(r.w->nextNumber(), n + 1);
    QVERIFY(r.fieldsEmpty());
    QVERIFY(!r.check1->isChecked());
    QCOMPARE(CompetitionState::instance().competition(), n);
    QCOMPARE(CompetitionState::instance().date(), FormatDate(kDay));
    QCOMPARE(CompetitionState::instance().place(), QStringLiteral("Varennes"));
    // The new competition becomes current; "Open A" is the category with the single table's
    // letter.
    QCOMPARE(CompetitionState::instance().categoryText(), QStringLiteral("Open A"));
    QCOMPARE(CompetitionState::instance().discipline(), 3);
}

void TestCompetitionWindow::typedTextsAreStoredAndPrintedClean_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A single emoji, which takes two UTF-16 units.
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("right-to-left override") << "Var\u202Eennes" << "Varennes";
    QTest::newRow("isolate and zero-width") << "\u2067Var\u200Bennes\u2069" << "Varennes";
    // CR LF together becomes one space, and so does the tab.
    QTest::newRow("line break and tab") << "Var\r\nennes\tSud" << "Var ennes Sud";
    // 49 V plus the emoji would take 51 UTF-16 units. The emoji is dropped whole, never split
    // between its two units.
    QTest::newRow("emoji across the box's length") << QString(49, 'V') + emoji << QString(49, 'V');
    // 48 V plus e and its combining mark take 50 units and are kept whole.
    QTest::newRow("combining mark at the box's length") << QString(48, 'V') + "e\u0301" << QString(48, 'V') + "e\u0301";
}

void TestCompetitionWindow::typedTextsAreStoredAndPrintedClean()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TestDatabase db;
    BoxScript boxes;
    Record r;
    r.fill(kDay);
    r.place->setText(typed);
    r.organiser->setText(typed);
    r.category->setEditText(typed);
    r.check1->click();
    r.click("ok");
    QCOMPARE(competitions(), 1);
    const int n = scalar("SELECT concours FROM concours").toInt();
    QCOMPARE(scalar("SELECT lieu FROM concours").toString(), stored);
    QCOMPARE(scalar("SELECT organisateur FROM concours").toString(), stored);
    // The category is compared with CleanText of the typed text, not with the stored column of the
    // row.
    QCOMPARE(scalar("SELECT categorie FROM concours").toString(), CleanText(typed));
    // The raw UTF-8 bytes of the column are compared, so a difference that a QString compare could
    // hide would still show.
    QVERIFY(scalar("SELECT CAST(lieu AS BLOB) FROM concours").toByteArray() == stored.toUtf8());

    // The sheets print the place as stored, the date after it as it is.
    RecordingPage page;
    // The header comes from the state, which the save has just made current.
    PrintTeamOrClubSheet(page, n, Table::A, SheetSubject{true, 0, QStringLiteral("Club")}, {},
                         CompetitionPrintHeaderOf(CompetitionState::instance()));
    QStringList printed;
    for (const RecordedText& t : page.texts)
        printed << t.text;
    QVERIFY2(printed.join('|').contains(stored), qPrintable(printed.join('|')));
    QVERIFY2(printed.join('|').contains(FormatDate(kDay)), qPrintable(printed.join('|')));
    // CleanText changes nothing in the printed text, so no character that it removes reaches the
    // page.
    QCOMPARE(CleanText(printed.join('|')), printed.join('|'));
}

void TestCompetitionWindow::twoCreationsInARow()
{
    TestDatabase db;
    BoxScript boxes;
    insertCompetition(1);
    Record r;
    r.fill(kDay);
    r.check2->click();
    r.click("ok");
    // The existing competition is 1, so the first save creates 2 and the proposal becomes 3.
    QCOMPARE(r.number->currentText(), QStringLiteral("000003"));
    QCOMPARE(r.w->nextNumber(), 3);
    QCOMPARE(r.list(), (QStringList{"000001", "000002"}));
    // An unknown number (50) falls back to the proposal, so the next save creates 3.
    r.typeNumber("50");
    QCOMPARE(r.number->currentText(), QStringLiteral("000003"));
    r.fill(kDay);
    r.check2->click();
    r.click("ok");
    QCOMPARE(competitions(), 3);
    QCOMPARE(scalar("SELECT count(*) FROM concours WHERE concours = 2 AND lieu = 'Varennes'").toInt(), 1);
    QVERIFY(boxes.texts.isEmpty());   // no first-competition message: the box was shown
}

void TestCompetitionWindow::invalidDateIsSaid()
{
    TestDatabase db;
    BoxScript boxes;
    Record r;
    r.fill(kDay);
    // A day that does not exist in the calendar.
    r.date->setText(QStringLiteral("31/02/2030"));
    r.check1->click();
    // The focus sits in another box, to show that the refusal moves it to the date box.
    r.place->setFocus();
    r.click("ok");
    QCOMPARE(boxes.texts, QStringList{QString::fromUtf8(kInvalidDateText)});
    QCOMPARE(r.w->focusWidget(), r.date);
    QCOMPARE(competitions(), 0);
    QCOMPARE(r.place->text(), QStringLiteral("Varennes"));   // the fields keep their texts
}

void TestCompetitionWindow::leavesAfterARefusalAreChecked_data()
{
    QTest::addColumn<QString>("refuse");   // how the first refusal comes
    QTest::addColumn<QString>("leave");    // how the box is left afterwards
    // Eight rows in all: each way the first refusal can come, combined with each way the box is
    // left afterwards.
    for (const char* refuse : {"tab", "click", "enter", "save"})
        for (const char* leave : {"tab", "click"})
            QTest::addRow("refused by %s, left by %s", refuse, leave) << refuse << leave;
}

void TestCompetitionWindow::leavesAfterARefusalAreChecked()
{
    QFETCH(QString, refuse);
    QFETCH(QString, leave);
    TestDatabase db;
    Record r;
    // This case relies on real focus changes, so the window must be active and the boxes are real
    // ones, with three OK clicks queued for the three refusals expected.
    r.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r.w));
    RealBoxes boxes;
    boxes.click(QMessageBox::Ok).click(QMessageBox::Ok).click(QMessageBox::Ok);
    auto focused = [] { return QApplication::focusWidget(); };
    auto leaveBy = [&](const QString& how) {
        if (how == "tab")
            QTest::keyClick(r.discipline, Qt::Key_Tab);
        else if (how == "enter")
            QTest::keyClick(r.discipline, Qt::Key_Return);
        else if (how == "save")
            QTest::mouseClick(r.w->findChild<QPushButton*>("ok"), Qt::LeftButton);
        else
            QTest::mouseClick(r.place, Qt::LeftButton);
    };
    auto typeAndLeave = [&](const char* text, const QString& how) {
        // QTRY polls, because the focus comes back to the box only after the refusal box has
        // closed.
        QTRY_COMPARE(focused(), static_cast<QWidget*>(r.discipline));
        // Selecting everything makes the typed text replace the old one.
        r.discipline->lineEdit()->selectAll();
        QTest::keyClicks(r.discipline, text);
        leaveBy(how);
    };
    // Every field is filled except the discipline, which stays empty.
    r.fill(QDate::currentDate().addDays(10), QString());
    r.discipline->setFocus();
    // The one empty leave that the guard lets pass after the activation.
    leaveBy("tab");
    // Gives a box time to appear before checking that none did.
    QTest::qWait(50);
    QVERIFY(boxes.texts.isEmpty());
    r.discipline->setFocus();
    // "9 - x" is an unknown code: one box, and the box is emptied.
    typeAndLeave("9 - x", refuse);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.last(), msg(52));
    QVERIFY(r.discipline->currentText().isEmpty());
    // The focus comes back to the box; the next leave checks it and normalises it.
    typeAndLeave("1 - x", leave);
    QTRY_VERIFY(focused() != static_cast<QWidget*>(r.discipline));
    QTest::qWait(50);
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(r.discipline->currentText(), QStringLiteral("1 - Doublettes"));
    // A refusal again, then an empty leave: no longer let through.
    r.discipline->setFocus();
    typeAndLeave("7 - y", leave);
    QTRY_COMPARE(boxes.texts.size(), 2);
    // The guard was spent on the first empty leave, so this empty leave is refused: the third box.
    typeAndLeave("", leave);
    QTRY_COMPARE(boxes.texts.size(), 3);
    QCOMPARE(boxes.texts, (QStringList{msg(52), msg(52), msg(52)}));
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(" | ")));
    // No save went through, not even when the refusal came from the save button.
    QCOMPARE(competitions(), 0);
}

void TestCompetitionWindow::refusedDisciplineKeepsTheEdit()
{
    TestDatabase db;
    BoxScript boxes;
    insertCompetition(5);
    Record r;
    r.typeNumber("5");
    r.place->setText(QStringLiteral("Corrigé"));
    r.discipline->setEditText(QStringLiteral("9 - Faux"));
    r.click("ok");
    QCOMPARE(boxes.texts, QStringList{msg(52)});
    // The save stops at the discipline: the text is emptied, the focus goes there, and the loaded
    // number and the place edit are kept.
    QVERIFY(r.discipline->currentText().isEmpty());
    QCOMPARE(r.w->focusWidget(), r.discipline);
    QCOMPARE(r.number->currentText(), QStringLiteral("000005"));
    r.discipline->setEditText(QStringLiteral("1 - Doublettes"));
    r.click("ok");
    QCOMPARE(competitions(), 1);
    QCOMPARE(scalar("SELECT lieu FROM concours WHERE concours = 5").toString(), QString::fromUtf8("Corrigé"));
    QCOMPARE(CompetitionState::instance().competition(), 5);
    QCOMPARE(CompetitionState::instance().place(), QString::fromUtf8("Corrigé"));
    // After the save the window is empty and proposes a new number.
    QVERIFY(r.fieldsEmpty());
    // Five is still the largest number, so the proposal is 6.
    QCOMPARE(r.number->currentText(), QStringLiteral("000006"));
}

void TestCompetitionWindow::comingBackKeepsTheEdit()
{
    TestDatabase db;
    BoxScript boxes;
    insertCompetition(5);
    Record r;
    r.typeNumber("5");
    r.place->setText(QStringLiteral("Ailleurs"));
    // Command1 opens the list window, named Listco.
    r.click("Command1");
    QVERIFY(findWindow(QStringLiteral("Listco")));
    showWindow(QStringLiteral("Econcours"));   // back from the list
    QCOMPARE(r.number->currentText(), QStringLiteral("000005"));
    QCOMPARE(r.place->text(), QStringLiteral("Ailleurs"));
    QCOMPARE(r.w->focusWidget(), r.date);
    r.click("ok");
    QCOMPARE(competitions(), 1);
    QCOMPARE(scalar("SELECT lieu FROM concours WHERE concours = 5").toString(), QStringLiteral("Ailleurs"));
    // With nothing loaded, coming back proposes the next number.
    r.typeNumber("77");
    r.click("Command1");
    showWindow(QStringLiteral("Econcours"));
    QCOMPARE(r.number->currentText(), QStringLiteral("000006"));
    QVERIFY(boxes.texts.isEmpty());
}

void TestCompetitionWindow::escGivesBackTheStoredDiscipline()
{
    TestDatabase db;
    BoxScript boxes;
    insertCompetition(5);
    InsertTeams(5, 2, 1);
    Record r;
    r.typeNumber("5");
    r.discipline->setEditText(QStringLiteral("2 - Triplettes"));
    // Return with another discipline on a competition that has teams is refused with the change
    // message.
    QTest::keyClick(r.discipline, Qt::Key_Return);
    QCOMPARE(boxes.texts, QStringList{msg(116) + " : " + msg(87)});
    flush();
    QCOMPARE(r.w->focusWidget(), r.discipline);
    // Escape puts back the stored discipline and empties the date and the place, but the category
    // keeps "Open".
    QTest::keyClick(r.discipline, Qt::Key_Escape);
    QCOMPARE(r.discipline->currentText(), QStringLiteral("1 - Doublettes"));
    QVERIFY(r.date->text().isEmpty());
    QVERIFY(r.place->text().isEmpty());
    QCOMPARE(r.category->currentText(), QStringLiteral("Open"));
    QCOMPARE(r.w->focusWidget(), r.date);
    r.leave(r.discipline);
    // The stored text passes, so neither the leave nor the Return shows a box.
    QTest::keyClick(r.discipline, Qt::Key_Return);
    QCOMPARE(boxes.texts.size(), 1);
    // The save checks the discipline change as well.
    r.date->setText(FormatDate(kDay));
    r.discipline->setEditText(QStringLiteral("3 - Tête à tête"));
    r.click("ok");
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), msg(116) + " : " + msg(87));
    // The refused save leaves the stored discipline unchanged.
    QCOMPARE(scalar("SELECT type FROM concours WHERE concours = 5").toString(), QStringLiteral("1 - Doublettes"));
}

void TestCompetitionWindow::deleteFlow()
{
    TestDatabase db;
    BoxScript boxes;
    for (int n : {3, 5, 7})
        insertCompetition(n);
    Record r;
    QCOMPARE(r.number->currentText(), QStringLiteral("000008"));
    // The proposal is no competition: the fields are emptied, nothing asked.
    r.place->setText(QStringLiteral("x"));
    // On the proposal, Supprimer only empties the fields and asks nothing.
    r.click("Supprimer");
    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(r.place->text().isEmpty());
    QCOMPARE(r.w->focusWidget(), r.date);

    r.typeNumber("5");
    // The queued No is used up by the question that follows.
    boxes.answer(Answer::No);
    r.click("Supprimer");
    QCOMPARE(boxes.texts, QStringList{DeleteQuestion()});
    QCOMPARE(boxes.requests.first().buttons, Buttons::YesNo);
    QCOMPARE(competitions(), 3);
    QCOMPARE(r.place->text(), QStringLiteral("Lieu 5"));   // a No leaves the fields too

    boxes.answer(Answer::Yes);
    r.check2->setChecked(true);
    r.click("Supprimer");
    QCOMPARE(competitions(), 2);
    QCOMPARE(r.list(), (QStringList{"000003", "000007"}));
    // Seven is still the largest, so the proposal stays at 8.
    QCOMPARE(r.number->currentText(), QStringLiteral("000008"));
    QVERIFY(r.fieldsEmpty());
    QVERIFY(r.check2->isChecked());   // the table boxes keep their state
    QCOMPARE(r.w->focusWidget(), r.date);

    boxes.answer(Answer::Yes).answer(Answer::Yes);
    r.typeNumber("3");
    r.click("Supprimer");
    r.typeNumber("7");
    r.click("Supprimer");
    QCOMPARE(competitions(), 0);
    QVERIFY(r.list().isEmpty());
    // With no competitions left, the number box and its label are hidden again.
    QVERIFY(r.number->isHidden());
    QVERIFY(r.numberLabel->isHidden());
    // The next save creates, as the first competition.
    r.fill(kDay);
    r.check1->click();
    r.click("ok");
    QCOMPARE(competitions(), 1);
    QVERIFY(!r.number->isHidden());
    QCOMPARE(boxes.texts.last(), msg(95) + ZeroPad(scalar("SELECT concours FROM concours").toInt(), 6));
}

void TestCompetitionWindow::deleteCurrentClosesItsWindows()
{
    TestDatabase db;
    BoxScript boxes;
    insertCompetition(3);
    insertCompetition(4);
    // Competition 4 is made current with a window open that depends on it.
    CompetitionState::instance().load(4);
    showWindow(QStringLiteral("Tirages"));
    Record r;
    // Deleting another competition leaves the current one and its windows.
    boxes.answer(Answer::Yes).answer(Answer::Yes);
    r.typeNumber("3");
    r.click("Supprimer");
    QCOMPARE(CompetitionState::instance().competition(), 4);
    QVERIFY(findWindow(QStringLiteral("Tirages")));
    r.typeNumber("4");
    r.click("Supprimer");
    // Closed windows are deleted only once deferred deletes run.
    flush();
    QCOMPARE(CompetitionState::instance().competition(), 0);
    QVERIFY(CompetitionState::instance().place().isEmpty());
    QVERIFY(!findWindow(QStringLiteral("Tirages")));
    // The record window itself stays open.
    QCOMPARE(findWindow(QStringLiteral("Econcours")), r.w);
}

void TestCompetitionWindow::longNumberIsNeverReadBackCut()
{
    TestDatabase db;
    BoxScript boxes;
    insertCompetition(5);
    insertCompetition(1000005);
    Record r;
    // Numbers are shown cut to six characters, so 1000005 appears as a second "000005".
    QCOMPARE(r.list(), (QStringList{"000005", "000005"}));
    r.typeNumber("1000005");
    // The long number is loaded although its text is shown cut.
    QCOMPARE(r.number->currentText(), QStringLiteral("000005"));   // shown cut
    QCOMPARE(r.place->text(), QStringLiteral("Lieu 1000005"));
    r.leave(r.number);
    // Leaving the box does not reload competition 5 from the cut text.
    QCOMPARE(r.place->text(), QStringLiteral("Lieu 1000005"));
    r.place->setText(QStringLiteral("Grand"));
    r.click("ok");
    QCOMPARE(scalar("SELECT lieu FROM concours WHERE concours = 1000005").toString(), QStringLiteral("Grand"));
    QCOMPARE(scalar("SELECT lieu FROM concours WHERE concours = 5").toString(), QStringLiteral("Lieu 5"));
    // Picked in the list, each entry stands for its own competition.
    r.number->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand.
    emit r.number->activated(1);
    QTest::keyClick(r.number, Qt::Key_Return);
    QCOMPARE(r.place->text(), QStringLiteral("Grand"));
    boxes.answer(Answer::Yes);
    r.click("Supprimer");
    QVERIFY(!CompetitionExists(1000005));
    QVERIFY(CompetitionExists(5));
}

void TestCompetitionWindow::duplicateFlow()
{
    TestDatabase db;
    BoxScript boxes;
    insertCompetition(12);
    InsertTeams(12, 2, 1);
    Record r;
    r.click("Dupliquer");   // the proposal is no competition
    // The proposal is no competition, so duplicating it only shows this message.
    QCOMPARE(boxes.texts, QStringList{QString::fromUtf8(kSelectExistingText)});
    QCOMPARE(competitions(), 1);

    r.typeNumber("12");
    r.click("Dupliquer");
    flush();
    QCOMPARE(competitions(), 2);
    const int copy = scalar("SELECT max(concours) FROM concours").toInt();
    // The copy's number is added without padding.
    QCOMPARE(boxes.texts.last(), QString::fromUtf8(kDuplicatedText) + QString::number(copy));
    QCOMPARE(scalar("SELECT count(*) FROM equipes WHERE concours = ?", {copy}).toInt(), 4);
    // The window came back empty, proposing the copy's number + 1.
    Record again;
    QVERIFY(again.w != nullptr);
    QCOMPARE(loadedWindows().count(QStringLiteral("Econcours")), 1);
    QVERIFY(again.fieldsEmpty());
    QCOMPARE(again.number->currentText(), ZeroPad(copy + 1, 6));
    QCOMPARE(again.list(), (QStringList{"000012", ZeroPad(copy, 6)}));
}

void TestCompetitionWindow::resizesWithTheWindow()
{
    TestDatabase db;
    // Resize records are cleared, so the window opens at its base size.
    ResetResizeRecords();
    Record r;
    flush();
    QPushButton* ok = r.w->findChild<QPushButton*>("ok");
    const QRect before = ok->geometry();
    const int numberHeight = r.number->height();
    const QSize size = r.w->size();
    r.w->resize(size.width() * 2, size.height() * 2);
    flush();
    // Doubling the window doubles the button's position and size.
    QCOMPARE(ok->x(), before.x() * 2);
    QCOMPARE(ok->width(), before.width() * 2);
    QCOMPARE(ok->y(), before.y() * 2);
    QCOMPARE(ok->height(), before.height() * 2);
    QCOMPARE(r.number->height(), numberHeight);   // a combo box keeps its height
    // The number box is 1575 twips wide at the base size.
    QCOMPARE(r.number->width(), twipsToPixels(1575) * 2);
}

void TestCompetitionWindow::competitionList()
{
    TestDatabase db;
    BoxScript boxes;
    {
        auto* list = qobject_cast<CompetitionListWindow*>(showWindow(QStringLiteral("Listco")));
        QVERIFY(list);
        // With no competitions, the grid holds only the header row.
        QCOMPARE(list->grid()->rows(), 1);   // header only
        QCOMPARE(list->windowTitle(), msg(29));
        closeWindow(QStringLiteral("Listco"));
        flush();
    }
    // Inserted out of order; the grid lists them by number.
    for (int n : {12, 3, 7})
        insertCompetition(n);
    exec("UPDATE concours SET lieu = NULL, categorie = NULL WHERE concours = 7");
    auto* list = qobject_cast<CompetitionListWindow*>(showWindow(QStringLiteral("Listco")));
    Grid* g = list->grid();
    QCOMPARE(g->objectName(), QStringLiteral("Liste_c"));
    QCOMPARE(g->rows(), 4);
    QCOMPARE(g->cols(), 5);
    const QStringList numbers = {g->textMatrix(1, 0), g->textMatrix(2, 0), g->textMatrix(3, 0)};
    QCOMPARE(numbers, (QStringList{"000003", "000007", "000012"}));
    // A row's data holds the competition number as an integer.
    QCOMPARE(g->rowData(3).toInt(), 12);
    // The date as every window shows a competition's: in the format of message 117.
    QCOMPARE(g->textMatrix(1, 1), FormatDate(kDay));
    QCOMPARE(g->textMatrix(1, 1), kDay.toString(msg(117)));
    QVERIFY(!g->textMatrix(1, 1).contains(QRegularExpression("[A-Za-z]")));
    QCOMPARE(g->textMatrix(1, 2), QStringLiteral("Lieu 3"));
    QCOMPARE(g->textMatrix(1, 3), QStringLiteral("1 - Doublettes"));
    QCOMPARE(g->textMatrix(1, 4), QStringLiteral("Open"));
    // A NULL place or category shows as an empty cell.
    QCOMPARE(g->textMatrix(2, 2), QString());
    QCOMPARE(g->textMatrix(2, 4), QString());
    // A competition created while it is open appears only once it is opened again.
    insertCompetition(20);
    showWindow(QStringLiteral("Listco"));
    // Showing the open list again does not refresh it; only closing and reopening does.
    QCOMPARE(g->rows(), 4);
    closeWindow(QStringLiteral("Listco"));
    flush();
    list = qobject_cast<CompetitionListWindow*>(showWindow(QStringLiteral("Listco")));
    QCOMPARE(list->grid()->rows(), 5);
    QVERIFY(boxes.texts.isEmpty());
}

void TestCompetitionWindow::competitionListHeaders()
{
    // Longer headers are cut to the width; shorter ones are padded with spaces up to it.
    QCOMPARE(FixedWidthHeader(QStringLiteral("Numéro de concours 1"), 15), QStringLiteral("Numéro de conco"));
    QCOMPARE(FixedWidthHeader(QStringLiteral("N°1"), 15), QStringLiteral("N°1") + QString(12, ' '));
    TestDatabase db;
    auto* list = qobject_cast<CompetitionListWindow*>(showWindow(QStringLiteral("Listco")));
    Grid* g = list->grid();
    QCOMPARE(g->textMatrix(0, 0), FixedWidthHeader(msg(1), 15));
    QCOMPARE(g->textMatrix(0, 2), FixedWidthHeader(msg(8), 55));
    // The date, place and category headers are 15, 55 and 30 characters wide.
    QCOMPARE(g->textMatrix(0, 4), FixedWidthHeader(QString::fromUtf8("Catégorie"), 30));
}

void TestCompetitionWindow::aboutBoxEndsTheProgram()
{
    TestDatabase db;
    int quits = 0;
    // The hook counts quit requests, so no real quit happens.
    AboutWindow::setQuitHook([&quits] { ++quits; });
    insertCompetition(1);
    Record r;   // a work window is open
    auto* about = qobject_cast<AboutWindow*>(showWindow(QStringLiteral("Accueil")));
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), msg(5));
    QCOMPARE(twipsGeometry(about).size(), QSize(3690, 1470));
    QSignalSpy spy(about, &AboutWindow::quitRequested);
    QTest::mouseDClick(about->findChild<QWidget*>("Image1"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(quits, 1);
    // A double-click on the window itself ends the program as well.
    QTest::mouseDClick(about, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(quits, 2);
    // Its text area is locked, but a double-click on it ends the program too.
    auto* text = about->findChild<QTextEdit*>("Apropos");
    QVERIFY(text && !text->isEnabled());
    QTest::mouseDClick(text->viewport(), Qt::LeftButton);
    QCOMPARE(quits, 3);
    QTest::mouseClick(about->findChild<QWidget*>("Image1"), Qt::LeftButton);
    // A single click neither calls the hook nor emits the signal.
    QCOMPARE(quits, 3);   // a single click does nothing
    // The signal and the hook fire together, three times each.
    QCOMPARE(spy.count(), 3);
}

// QTEST_MAIN supplies main; the moc include is needed for the Q_OBJECT class declared in this
// .cpp.
QTEST_MAIN(TestCompetitionWindow)
#include "tst_competitionwindow.moc"
