// The competition, draw and registration windows on a database that fails in the
// middle of an action: the operator sees the action's boxes up to the failure,
// then the one database-error box, once. The action ends there, or, where the
// window goes on after a failure (it moves the focus, restores a line, shows an
// empty list), it goes on as before.
#include "app/programwindows.h"
#include "core/competitions.h"
#include "core/competitionstate.h"
#include "core/messages.h"
#include "core/navigation.h"
#include "core/changeevents.h"
#include "core/state.h"
#include "core/windowids.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/windows.h"
#include "registration/teamexport.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

// The boxes a case expects, read once the texts of the database are loaded.
using Boxes = std::function<QStringList()>;
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(Boxes)

namespace {

// How a box of the database error is written in an expected list of boxes.
const QString kDatabaseBox = QStringLiteral("<database error>");

// The boxes shown, each database-error box written as kDatabaseBox.
QStringList boxesSeen(const BoxScript& boxes)
{
    QStringList seen;
    for (int i = 0; i < boxes.texts.size(); ++i) {
        const bool database = boxes.requests[i].icon == Icon::Critical
                           && boxes.texts[i].startsWith(QStringLiteral("Erreur de la base de données"));
        seen << (database ? kDatabaseBox : boxes.texts[i]);
    }
    return seen;
}

// From now on, statements of that kind on that table fail (a trigger of this
// connection only). Both names come from the cases below.
void refuse(const char* statement, const char* table)
{
    exec(QStringLiteral("CREATE TEMP TRIGGER refuse_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
             .arg(QLatin1String(statement), QLatin1String(table)));
}

// Every statement on the table fails until it is put back.
void takeAway(const char* table)
{
    exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_away\"").arg(QLatin1String(table)));
}
void putBack(const char* table)
{
    exec(QStringLiteral("ALTER TABLE \"%1_away\" RENAME TO \"%1\"").arg(QLatin1String(table)));
}

QWidget* window(QLatin1StringView name) { return findWindow(QString(name)); }
// Shows the window, and lets its activation run before the database fails.
QWidget* open(QLatin1StringView name)
{
    QWidget* w = showWindow(QString(name));
    Settle();
    return w;
}
template <class T> T* control(QLatin1StringView windowName, const char* name)
{
    return FindControl<T>(window(windowName), QString::fromUtf8(name));
}
void click(QLatin1StringView windowName, const char* button) { control<QPushButton>(windowName, button)->click(); }
void leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}
// Types the number into a competition box and presses Enter.
void chooseNumber(QComboBox* box, int number)
{
    box->lineEdit()->clear();
    QTest::keyClicks(box, QString::number(number));
    QTest::keyClick(box, Qt::Key_Return);
}
int count(const char* sql, const QVariantList& values = {}) { return ScalarInt(QString::fromUtf8(sql), values); }

QComboBox* recordNumber() { return control<QComboBox>(WindowId::CompetitionRecord, "référence"); }
QLineEdit* recordDate() { return control<QLineEdit>(WindowId::CompetitionRecord, "Text2"); }
QComboBox* recordDiscipline() { return control<QComboBox>(WindowId::CompetitionRecord, "Combo1"); }

void fillRecord()
{
    recordDate()->setText(FormatDate(QDate::currentDate().addDays(10)));
    control<QLineEdit>(WindowId::CompetitionRecord, "Text3")->setText(QStringLiteral("Varennes"));
    control<QLineEdit>(WindowId::CompetitionRecord, "Text4")->setText(QStringLiteral("Club"));
    recordDiscipline()->setEditText(QStringLiteral("1 - Doublettes"));
    control<QComboBox>(WindowId::CompetitionRecord, "text1")->setEditText(QStringLiteral("Open"));
    control<QCheckBox>(WindowId::CompetitionRecord, "Check1")->click();
}

QLabel* tableALine() { return control<QLabel>(WindowId::Draw, "Tour_P"); }

} // namespace

class TestWindowsDatabaseFailure : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterProgramWindows(); }
    void cleanup() { CloseAllWindows(); }

    void actionsShowTheBoxOnce_data();
    void actionsShowTheBoxOnce();
};

void TestWindowsDatabaseFailure::actionsShowTheBoxOnce_data()
{
    // scenario: builds what the action needs, makes the database fail, runs the action
    // and checks what the window shows after it. answers: the scripted answers, in
    // order. boxes: the boxes the operator sees.
    QTest::addColumn<std::function<void()>>("scenario");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<Boxes>("boxes");
    const Boxes databaseBox = [] { return QStringList{kDatabaseBox}; };

    // ---- The competition record: the action ends at the failure.
    QTest::newRow("record: save") << std::function<void()>([] {
        open(WindowId::CompetitionRecord);
        fillRecord();
        refuse("INSERT", "concours");
        click(WindowId::CompetitionRecord, "ok");
        QVERIFY(!recordDate()->text().isEmpty());   // the entry stays, to be saved again
        QCOMPARE(count("SELECT count(*) FROM concours"), 0);
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("record: delete") << std::function<void()>([] {
        const int c = InsertCompetition(2);
        open(WindowId::CompetitionRecord);
        chooseNumber(recordNumber(), c);
        refuse("DELETE", "concours");
        click(WindowId::CompetitionRecord, "Supprimer");
        QVERIFY(!recordDate()->text().isEmpty());
        QVERIFY(CompetitionExists(c));
    }) << QList<Answer>{Answer::Yes} << Boxes([] { return QStringList{DeleteQuestion(), kDatabaseBox}; });

    QTest::newRow("record: duplicate") << std::function<void()>([] {
        const int c = InsertCompetition(2);
        QWidget* w = open(WindowId::CompetitionRecord);
        chooseNumber(recordNumber(), c);
        refuse("INSERT", "concours");
        click(WindowId::CompetitionRecord, "Dupliquer");
        Settle();
        QCOMPARE(window(WindowId::CompetitionRecord), w);   // not made again empty
        QVERIFY(!recordDate()->text().isEmpty());
        QCOMPARE(count("SELECT count(*) FROM concours"), 1);
    }) << QList<Answer>{} << databaseBox;

    // ---- The competition record: the window goes on after the failure.
    QTest::newRow("record: activation") << std::function<void()>([] {
        takeAway("typconcours");
        QVERIFY(open(WindowId::CompetitionRecord));
        QCOMPARE(window(WindowId::CompetitionRecord)->focusWidget(), recordDate());
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("record: number chosen") << std::function<void()>([] {
        const int c = InsertCompetition(2);
        open(WindowId::CompetitionRecord);
        recordNumber()->setFocus();
        takeAway("concours");
        chooseNumber(recordNumber(), c);
        QCOMPARE(window(WindowId::CompetitionRecord)->focusWidget(), recordDate());   // the focus still moves on
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("record: discipline left") << std::function<void()>([] {
        open(WindowId::CompetitionRecord);
        fillRecord();
        takeAway("typconcours");
        leave(recordDiscipline());
        putBack("typconcours");
        // The discipline counts as refused: the click that left it saves nothing.
        click(WindowId::CompetitionRecord, "ok");
        QCOMPARE(count("SELECT count(*) FROM concours"), 0);
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("record: competition list") << std::function<void()>([] {
        InsertCompetition(2);
        open(WindowId::CompetitionRecord);
        takeAway("concours");
        click(WindowId::CompetitionRecord, "Command1");
        Grid* list = control<Grid>(WindowId::CompetitionList, "Liste_c");
        QVERIFY(list);   // the list opens, empty
        QCOMPARE(list->rows(), 1);
    }) << QList<Answer>{} << databaseBox;

    // ---- The draw window.
    QTest::newRow("draw: competition chosen") << std::function<void()>([] {
        const int c = InsertCompetition(2);
        const int other = InsertCompetition(2);
        CompetitionState::instance().load(c);
        open(WindowId::Draw);
        takeAway("concours");
        chooseNumber(control<QComboBox>(WindowId::Draw, "listconcours"), other);
        QCOMPARE(CompetitionState::instance().competition(), c);
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("draw: cancel of round 1") << std::function<void()>([] {
        const int c = DrawnCompetition(4);
        CompetitionState::instance().load(c);
        open(WindowId::Draw);
        const QString line = tableALine()->text();
        refuse("DELETE", "scores");
        QTest::mouseClick(tableALine(), Qt::RightButton);
        QCOMPARE(tableALine()->text(), line);
        QCOMPARE(count("SELECT count(*) FROM scores WHERE concours = ?", {c}), 2);
    }) << QList<Answer>{Answer::Yes} << Boxes([] { return QStringList{msg(62), kDatabaseBox}; });

    QTest::newRow("draw: launch") << std::function<void()>([] {
        const int c = InsertCompetition(2);
        InsertTeams(c, 4);
        CompetitionState::instance().load(c);
        open(WindowId::Draw);
        const QString line = tableALine()->text();
        refuse("INSERT", "scores");
        click(WindowId::Draw, "Command1");
        QCOMPARE(tableALine()->text(), line);   // the line shows again what it showed
        QCOMPARE(count("SELECT count(*) FROM scores WHERE concours = ?", {c}), 0);
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("draw: activation") << std::function<void()>([] {
        CompetitionState::instance().load(InsertCompetition(2));
        const QPoint placed = open(WindowId::Draw)->pos();
        CloseAllWindows();
        takeAway("evolution");
        QWidget* w = open(WindowId::Draw);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->pos(), placed);   // placed as on a sound file
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("draw: opening") << std::function<void()>([] {
        InsertCompetition(2);
        takeAway("concours");
        QVERIFY(runGuarded([] { ShowDrawWindow(); }));
        QVERIFY(!window(WindowId::Draw));
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("draw print box: print") << std::function<void()>([] {
        CompetitionState::instance().load(DrawnCompetition(4));
        open(WindowId::Draw);
        click(WindowId::Draw, "imprimer");
        Settle();
        QVERIFY(window(WindowId::DrawPrintBox));
        takeAway("scores");
        click(WindowId::DrawPrintBox, "imprime");
        Settle();
        QVERIFY(window(WindowId::DrawPrintBox));   // the box stays open
    }) << QList<Answer>{} << databaseBox;

    // ---- Table B's participation.
    QTest::newRow("table B: switch") << std::function<void()>([] {
        const int c = InsertCompetition(2);
        exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, 5, 0, 1)", {c});
        CompetitionState::instance().load(c);
        open(WindowId::TableBParticipation);
        Grid* list = control<Grid>(WindowId::TableBParticipation, "les_equipes");
        const QColor before = list->cellBackColor(1, 0);
        refuse("UPDATE", "evolution");
        ClickCell(list, 1, 1);
        QCOMPARE(list->cellBackColor(1, 0), before);
        QCOMPARE(count("SELECT complement FROM evolution WHERE concours = ?", {c}), 1);
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("table B: list read again") << std::function<void()>([] {
        const int c = InsertCompetition(2);
        exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, 5, 0, 1)", {c});
        CompetitionState::instance().load(c);
        open(WindowId::TableBParticipation);
        Grid* list = control<Grid>(WindowId::TableBParticipation, "les_equipes");
        QCOMPARE(list->rows(), 2);
        takeAway("evolution");
        ChangeEvents::announce({Change::Kind::Result, c, Table::A, 1, 1});
        QCOMPARE(list->rows(), 1);   // emptied, not left as it was
    }) << QList<Answer>{} << databaseBox;

    // ---- Registration.
    QTest::newRow("clubs: delete") << std::function<void()>([] {
        exec("INSERT INTO societes (societe, codesoc) VALUES ('Boule d''Or', 1)");
        open(WindowId::ClubList);
        Grid* list = control<Grid>(WindowId::ClubList, "Liste_soc");
        list->setRow(1);
        refuse("DELETE", "societes");
        click(WindowId::ClubList, "Command1");
        QCOMPARE(list->rows(), 2);
        QCOMPARE(count("SELECT count(*) FROM societes"), 1);
    }) << QList<Answer>{Answer::Yes}
      << Boxes([] { return QStringList{QStringLiteral("Supprimer Boule d'Or"), kDatabaseBox}; });

    QTest::newRow("clubs: reload") << std::function<void()>([] {
        // The club column of an empty list read from a sound file.
        open(WindowId::ClubList);
        const int emptyWidth = control<Grid>(WindowId::ClubList, "Liste_soc")->columnWidth(0);
        CloseAllWindows();
        exec("INSERT INTO societes (societe, codesoc) VALUES (?, 1)", {QString(60, QLatin1Char('W'))});
        open(WindowId::ClubList);
        Grid* list = control<Grid>(WindowId::ClubList, "Liste_soc");
        QVERIFY(list->columnWidth(0) > emptyWidth);
        takeAway("societes");
        click(WindowId::ClubList, "Command2");
        QCOMPARE(list->rows(), 1);   // emptied, and its column sized as for an empty list
        QCOMPARE(list->columnWidth(0), emptyWidth);
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("players: new club") << std::function<void()>([] {
        open(WindowId::PlayerRegistration);
        auto* club = control<QLineEdit>(WindowId::PlayerRegistration, "Société");
        club->setText(QStringLiteral("Nouveau"));
        refuse("INSERT", "societes");
        leave(club);
        QCOMPARE(club->text(), QStringLiteral("Nouveau"));
        QCOMPARE(count("SELECT count(*) FROM societes"), 0);
    }) << QList<Answer>{Answer::Yes} << Boxes([] { return QStringList{msg(92), kDatabaseBox}; });

    QTest::newRow("players: list") << std::function<void()>([] {
        takeAway("equipes");
        open(WindowId::PlayerList);
        QCOMPARE(control<Grid>(WindowId::PlayerList, "Les_équipes")->rows(), 1);
    }) << QList<Answer>{} << databaseBox;

    QTest::newRow("teams: list") << std::function<void()>([] {
        const int c = InsertCompetition(2);
        InsertTeams(c, 2);
        CompetitionState::instance().load(c);
        takeAway("equipes");
        open(WindowId::TeamList);
        QCOMPARE(control<Grid>(WindowId::TeamList, "Les_équipes")->rows(), 1);
        QVERIFY(!QFile::exists(TeamListExportPath()));   // no export of a list not read
    }) << QList<Answer>{} << databaseBox;
}

void TestWindowsDatabaseFailure::actionsShowTheBoxOnce()
{
    QFETCH(std::function<void()>, scenario);
    QFETCH(QList<Answer>, answers);
    QFETCH(Boxes, boxes);
    TestDatabase db;
    BoxScript script;
    for (Answer a : answers)
        script.answer(a);
    scenario();
    Settle();
    QCOMPARE(boxesSeen(script), boxes());
}

QTEST_MAIN(TestWindowsDatabaseFailure)
#include "tst_windowsdatabasefailure.moc"
