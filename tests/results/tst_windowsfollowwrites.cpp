// The windows that follow the writes stay open beside the result entry (the missing
// and recorded results, the table-B participation list, the honours list, the entry's
// remaining counts) while each kind of write is made: afterwards each shows exactly what the
// same window shows when it is opened anew.
#include "app/programwindows.h"
#include "core/competitions.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "core/windowids.h"
#include "draws/lateentry.h"
#include "draws/participation.h"
#include "draws/tabledraw.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "registration/teams.h"
#include "results/matchentry.h"
#include "results/resultgrids.h"
#include "tests/support/resultrequests.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// The competition every case starts from: teams 1 to 10 registered, table A's round 1
// drawn for teams 1 to 7 as (1, 2), (3, 4), (5, 6) and 7 with a bye.
constexpr int kDrawn = 7;
constexpr int kRegistered = 10;

// A write made on the competition, checked as it is made; the boxes answer the
// questions of a write typed into a window.
using Write = std::function<void(int competition, BoxScript& boxes)>;

void saveResult(int c, int match, int team1, int team2, const QString& s1, const QString& s2)
{
    SaveRequest r = TypedTableAResult(c, match, team1, team2, s1, s2);
    r.tableB = TableBAnswer::Yes;
    r.replaceConfirmed = true;
    QCOMPARE(SaveMatchResult(CompetitionState::instance(), r).status, ResultSaveStatus::Saved);
}

void launch(int c, Table table)
{
    LaunchRequest r;
    r.competition = c;
    r.table = table;
    r.leftOutAccepted = true;
    r.redrawAccepted = true;
    QCOMPARE(LaunchDraw(CompetitionState::instance(), r).step, LaunchStep::Drawn);
}

void saveTeam(int c, int team, bool tableA, bool tableB)
{
    TeamForm f;
    f.competition = c;
    f.team = team;
    f.club = QStringLiteral("Club X");
    f.tableA = tableA;
    f.tableB = tableB;
    for (int i = 0; i < 2; ++i)
        f.players.push_back({QStringLiteral("NEW%1-%2").arg(team).arg(i), QStringLiteral("Nom"), QStringLiteral("P")});
    QCOMPARE(SaveTeam(f).status, SaveStatus::Saved);
}

// Matches 1 and 2 of table A played, and their losers taking part in table B.
void twoResultsAndTableBEntrants(int c)
{
    saveResult(c, 1, 1, 2, QStringLiteral("13"), QStringLiteral("5"));
    saveResult(c, 2, 3, 4, QStringLiteral("7"), QStringLiteral("13"));
    exec("UPDATE evolution SET complement = 1 WHERE concours = ? AND complement <> 0", {c});
}

// What the windows that follow the writes show, window by window.
QStringList shownByFollowingWindows()
{
    QStringList shown;
    for (QLatin1StringView name : {WindowId::MissingResults, WindowId::RecordedResults}) {
        QWidget* w = findWindow(name);
        if (!w) {
            shown << QString(name) + QStringLiteral(": closed");
            continue;
        }
        QList<Grid*> grids{nullptr, nullptr};
        for (Grid* g : w->findChildren<Grid*>(QStringLiteral("les_resultats")))
            grids[g->property("controlIndex").toInt()] = g;
        for (int i = 0; i < 2; ++i)
            for (const QString& row : GridContents(grids[i]))
                shown << QStringLiteral("%1 %2: %3").arg(QString(name)).arg(i).arg(row);
    }
    // The honours list: each table's grid while it has lines, and the text shown when
    // table A has none.
    if (QWidget* honours = findWindow(WindowId::Honours)) {
        for (const char* name : {"Thonneur1", "Thonneur2"}) {
            Grid* g = FindControl<Grid>(honours, QLatin1String(name));
            if (!g->isVisibleTo(honours))
                shown << QStringLiteral("%1: hidden").arg(QLatin1String(name));
            else
                for (const QString& row : GridContents(g))
                    shown << QStringLiteral("%1: %2").arg(QLatin1String(name), row);
        }
        QLabel* none = FindControl<QLabel>(honours, QStringLiteral("vide"));
        shown << QStringLiteral("honours: ") + (none->isVisibleTo(honours) ? none->text() : QString());
    } else {
        shown << QStringLiteral("honours: closed");
    }
    if (QWidget* list = findWindow(WindowId::TableBParticipation))
        for (const QString& row : GridContents(FindControl<Grid>(list, QStringLiteral("les_equipes"))))
            shown << QStringLiteral("table B: ") + row;
    else
        shown << QStringLiteral("table B: closed");
    QWidget* entry = findWindow(WindowId::ResultEntry);
    for (const char* count : {"tour_P1", "tour_c1"})
        shown << QStringLiteral("%1: %2").arg(QLatin1String(count),
                                              entry ? FindControl<QLabel>(entry, QLatin1String(count))->text()
                                                    : QStringLiteral("closed"));
    return shown;
}

// The result entry of the current competition, and beside it the missing and recorded
// results, the table-B list and the honours list, opened through its buttons.
bool openFollowingWindows()
{
    QWidget* entry = showWindow(WindowId::ResultEntry);
    if (!entry)
        return false;
    for (const char* button : {"manquants", "VALIDATION", "voirb", "hit"})
        ClickOn(FindControl<QPushButton>(entry, QLatin1String(button)));
    Settle();
    return WaitForWindow(WindowId::MissingResults) && WaitForWindow(WindowId::RecordedResults)
        && WaitForWindow(WindowId::TableBParticipation) && WaitForWindow(WindowId::Honours);
}

} // namespace

class TestWindowsFollowWrites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterProgramWindows(); }
    void cleanup() { CloseAllWindows(); }
    void openWindowsShowWhatNewOnesShow_data();
    void openWindowsShowWhatNewOnesShow();
};

void TestWindowsFollowWrites::openWindowsShowWhatNewOnesShow_data()
{
    QTest::addColumn<Write>("prepare");   // before the windows open
    QTest::addColumn<Write>("write");     // while they are open
    const Write nothing = [](int, BoxScript&) {};
    QTest::newRow("result saved") << nothing << Write([](int c, BoxScript&) {
        saveResult(c, 1, 1, 2, QStringLiteral("13"), QStringLiteral("5"));
    });
    QTest::newRow("result corrected") << Write([](int c, BoxScript&) {
        saveResult(c, 1, 1, 2, QStringLiteral("13"), QStringLiteral("5"));
    }) << Write([](int c, BoxScript&) { saveResult(c, 1, 1, 2, QStringLiteral("5"), QStringLiteral("13")); });
    QTest::newRow("special result") << nothing << Write([](int c, BoxScript&) {
        saveResult(c, 3, 5, 6, QStringLiteral("-2"), QStringLiteral("13"));
    });
    QTest::newRow("result whose loser enters table B late") << Write([](int c, BoxScript&) {
        twoResultsAndTableBEntrants(c);
        launch(c, Table::B);
    }) << Write([](int c, BoxScript&) { saveResult(c, 3, 5, 6, QStringLiteral("13"), QStringLiteral("8")); });
    // Typed as the operator does: the entry counts the table it saved into, and the
    // loser taking table B's waiting place adds a match to play there too.
    QTest::newRow("result typed, its loser into table B's waiting place") << Write([](int c, BoxScript&) {
        saveResult(c, 1, 1, 2, QStringLiteral("13"), QStringLiteral("5"));
        exec("UPDATE evolution SET complement = 1 WHERE concours = ? AND equipe IN (2, 9, 10)", {c});
        exec("UPDATE concours SET Tour_verser = 2 WHERE concours = ?", {c});   // round 1's losers feed table B
        launch(c, Table::B);
        QCOMPARE(ScalarInt("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2 AND Equipe_2 = ?",
                           {c, WaitingTeam}), 1);
    }) << Write([](int c, BoxScript& boxes) {
        boxes.answer(Answer::Yes);   // the loser goes to table B
        QWidget* entry = findWindow(WindowId::ResultEntry);
        TypeInto(FindControl<QLineEdit>(entry, QStringLiteral("Equipe1")), QStringLiteral("3"));
        TypeInto(FindControl<QLineEdit>(entry, QStringLiteral("Score2")), QStringLiteral("5"));   // 3 beats 4
        QCOMPARE(ScalarInt("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2 AND Equipe_2 = 4", {c}), 1);
    });
    QTest::newRow("draw") << Write([](int c, BoxScript&) { twoResultsAndTableBEntrants(c); })
                          << Write([](int c, BoxScript&) { launch(c, Table::B); });
    QTest::newRow("redraw") << nothing << Write([](int c, BoxScript&) { launch(c, Table::A); });
    QTest::newRow("cancel") << nothing << Write([](int c, BoxScript&) {
        QCOMPARE(CancelFirstRound(CompetitionState::instance(), c, Table::A), CancelStep::Cancelled);
    });
    QTest::newRow("late entry") << nothing << Write([](int c, BoxScript&) {
        QCOMPARE(PlaceLateEntry(c, Table::A, 8).kind, LateEntryKind::PlacedInFreePlace);
    });
    QTest::newRow("team left out of table B") << Write([](int c, BoxScript&) { twoResultsAndTableBEntrants(c); })
                                              << Write([](int c, BoxScript&) {
        QCOMPARE(ToggleTableBParticipation(c, 2), SwitchStep::NowLeftOut);
    });
    // Called matches come after those not called yet, in a window opened anew.
    QTest::newRow("match called") << nothing << Write([](int c, BoxScript&) {
        QCOMPARE(ToggleMatchCalled(c, Table::A, 1, 2), 1);
    });
    QTest::newRow("team saved") << nothing << Write([](int c, BoxScript&) { saveTeam(c, kRegistered + 1, false, true); });
    QTest::newRow("team saved into the drawn table") << nothing << Write([](int c, BoxScript&) {
        saveTeam(c, kRegistered + 1, true, false);
    });
    QTest::newRow("team deleted") << Write([](int c, BoxScript&) {
        exec("UPDATE evolution SET complement = 1 WHERE concours = ? AND equipe = ?", {c, kRegistered});
    }) << Write([](int c, BoxScript&) { QCOMPARE(DeleteTeam(c, kRegistered), DeleteStatus::Deleted); });
    QTest::newRow("competition saved") << nothing << Write([](int c, BoxScript&) {
        CompetitionInput in;
        in.editing = c;
        in.date = FormatDate(QDate(2026, 12, 16));
        in.place = QStringLiteral("Ailleurs");
        in.organiser = QStringLiteral("Club Bouliste");
        in.discipline = QStringLiteral("1 - Doublettes");
        in.category = QStringLiteral("Open");
        in.tableAB = true;
        QCOMPARE(SaveCompetition(CompetitionState::instance(), in, QDate(2026, 12, 16)).status,
                 CompetitionSaveOutcome::Status::Updated);
    });
    QTest::newRow("competition duplicated") << nothing << Write([](int c, BoxScript&) { QVERIFY(DuplicateCompetition(c) > c); });
    // The shown competition's deletion closes these windows (the competition window
    // does); another competition's leaves them open.
    QTest::newRow("competition deleted") << Write([](int, BoxScript&) { DrawnCompetition(4); }) << Write([](int c, BoxScript&) {
        QVERIFY(DeleteCompetition(CompetitionState::instance(), c + 1).deleted);
    });
}

void TestWindowsFollowWrites::openWindowsShowWhatNewOnesShow()
{
    QFETCH(Write, prepare);
    QFETCH(Write, write);
    TestDatabase db;
    BoxScript boxes;
    const int c = DrawnCompetition(kDrawn, kRegistered);
    prepare(c, boxes);
    if (QTest::currentTestFailed())
        return;
    CompetitionState::instance().load(c);
    QVERIFY(openFollowingWindows());
    const QStringList before = shownByFollowingWindows();

    write(c, boxes);
    if (QTest::currentTestFailed())
        return;
    Settle();
    const QStringList followed = shownByFollowingWindows();
    CloseAllWindows();
    Settle();
    QVERIFY(openFollowingWindows());
    const QStringList opened = shownByFollowingWindows();
    for (int r = 0; r < std::max(followed.size(), opened.size()); ++r)
        if (followed.value(r) != opened.value(r))
            qWarning("line %d: open \"%s\", opened anew \"%s\"", r, qPrintable(followed.value(r)),
                     qPrintable(opened.value(r)));
    QCOMPARE(followed, opened);
    QVERIFY2(opened != before || QByteArray(QTest::currentDataTag()).startsWith("competition"),
             "the write changes what the windows show");
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(QLatin1Char('/'))));
}

QTEST_MAIN(TestWindowsFollowWrites)
#include "tst_windowsfollowwrites.moc"
