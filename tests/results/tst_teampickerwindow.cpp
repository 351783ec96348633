// The team picker read through the real window.
#include "core/competitionstate.h"
#include "core/messages.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "results/resultentrywindow.h"
#include "results/resultswindows.h"
#include "tests/support/laptopscreen.h"
#include "tests/support/placeholders.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stores typed results of table A through the result logic, match after match,
// until `count` are stored: the lower team number wins 13 to a figure that changes
// from match to match, except that team 4 beats team 3 in round 1, so that team 3
// goes out as the first team of its match.
void playResults(int c, int count)
{
    for (int done = 0; done < count; ++done) {
        SaveRequest r;
        {
            SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2 FROM scores WHERE concours = ? AND tableau = 1"
                             " AND Equipe_1 > 0 AND Equipe_2 > 0 AND score_1 IS NULL ORDER BY tour, rencontre LIMIT 1",
                             {c});
            QVERIFY(q.next());
            r.match = q.value(0).toInt();
            r.team1 = q.value(1).toInt();
            r.team2 = q.value(2).toInt();
        }
        r.competition = c;
        r.table = Table::A;
        const QString loser = QString::number(r.match % 13);
        const bool firstWins = (r.team1 < r.team2) != (r.team1 == 3 && r.team2 == 4);
        r.score1 = firstWins ? QStringLiteral("13") : loser;
        r.score2 = firstWins ? loser : QStringLiteral("13");
        r.typed = true;
        r.tableB = TableBAnswer::No;
        QCOMPARE(SaveMatchResult(CompetitionState::instance(), r).status, ResultSaveStatus::Saved);
    }
}

// What the entry boxes show after a look-up.
struct Shown {
    QString team1, team2, score1, score2, table;
    bool locked = false;
    int match = 0;
    bool operator==(const Shown& o) const
    {
        return team1 == o.team1 && team2 == o.team2 && score1 == o.score1 && score2 == o.score2
            && table == o.table && locked == o.locked && match == o.match;
    }
};

QString show(const Shown& s)
{
    return QStringLiteral("[%1 / %2  %3:%4  %5%6 match %7]")
        .arg(s.team1, s.team2, s.score1, s.score2, s.table, s.locked ? QStringLiteral(" locked") : QString())
        .arg(s.match);
}

// Closes every window when the case ends, passed or failed, before its database goes.
struct WindowsClosedAtEnd {
    ~WindowsClosedAtEnd() { CloseAllWindows(); }
};

Shown shownIn(ResultEntryWindow* w)
{
    auto box = [w](const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); };
    return {box("Equipe1")->text(), box("Equipe2")->text(), box("Score1")->text(), box("Score2")->text(),
            w->findChild<QLabel*>(QStringLiteral("Label5"))->text(),
            box("Score1")->isReadOnly() && box("Score2")->isReadOnly(), w->shownMatch()};
}

} // namespace

class TestTeamPickerWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterResultWindows();
        RegisterPlaceholders({WindowId::CompetitionRecord, WindowId::Honours, WindowId::TableBParticipation});
    }

    // The longest names and clubs (30 characters, wide capitals among them) show whole
    // in their columns, with the whole grid inside the window, before and after a sort.
    void pickerFindsEveryTeamTypingFinds_data();
    void pickerFindsEveryTeamTypingFinds();

    void longNamesAndClubsShowWhole()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        InsertTeams(c, 40);
        exec("UPDATE equipes SET societe = ?, nom = ? WHERE concours = ? AND equipe = 2",
             {QString(30, QLatin1Char('W')), QString(30, QLatin1Char('M')), c});
        exec("UPDATE equipes SET societe = ? WHERE concours = ? AND equipe = 3",
             {QString::fromUtf8("AMICALE BOULISTE DES MÉNESTREL"), c});
        AddMatch(c, Table::A, 1, 1, 1, 2);
        exec("UPDATE concours SET tourpri = 1 WHERE concours = ?", {c});
        auto* entry = qobject_cast<ResultEntryWindow*>(showWindow(QStringLiteral("EResultats")));
        QVERIFY(entry);
        QTest::mouseClick(entry->findChild<QLineEdit*>(QStringLiteral("Equipe1")), Qt::LeftButton, Qt::ShiftModifier);
        QWidget* picker = findWindow(QStringLiteral("listequipe"));
        QVERIFY(picker);
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        auto* g = picker->findChild<Grid*>(QStringLiteral("Les_équipes"));
        QVERIFY(g);
        for (int pass = 0; pass < 2; ++pass) {
            const QFontMetrics fm(g->font());
            for (int col = 0; col < g->cols(); ++col) {
                for (int r = 0; r < g->rows(); ++r) {
                    const QString cell = g->textMatrix(r, col).trimmed();
                    QVERIFY2(fm.horizontalAdvance(cell) + 6 <= g->columnWidth(col),
                             qPrintable(QStringLiteral("column %1 cuts \"%2\"").arg(col).arg(cell)));
                }
            }
            QVERIFY(!g->horizontalScrollBar()->isVisible());
            QVERIFY(g->columnViewportPosition(g->cols() - 1) + g->columnWidth(g->cols() - 1) <= g->viewport()->width());
            QVERIFY(picker->rect().contains(g->geometry()));
            // A right click on the club column sorts by club.
            const QPoint club = g->visualRect(g->model()->index(2, 2)).center();
            QTest::mousePress(g->viewport(), Qt::RightButton, {}, club);
            QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, club);
            QCOMPARE(g->textMatrix(g->rows() - 1, 2), QString(30, QLatin1Char('W')));
        }
        closeWindow(QStringLiteral("listequipe"));
        closeWindow(QStringLiteral("EResultats"));
    }
};

// A 13-team table A at its third round: each team picked in the picker is taken
// into the entry boxes as typing its number shows it (its match still to play, or
// the last match it played, however early it went out); a bye of the current round
// is shown as a bye, its score boxes locked.
void TestTeamPickerWindow::pickerFindsEveryTeamTypingFinds_data()
{
    QTest::addColumn<int>("results");   // results stored before the look-ups
    QTest::addColumn<int>("team");
    QTest::addColumn<int>("round");     // the round of the match the picker shows
    QTest::addColumn<bool>("bye");
    // Ten results: round 1 (1-2, 3-4 won by 4, 5-6 ... 11-12, 13 with a bye), round
    // 2 (1-13, 9-11, 5-7, 4 with a bye), round 3 with 1-5 played and 4-9 to play;
    // the current round is 3.
    QTest::newRow("out in round 1 as first team") << 10 << 3 << 1 << false;
    QTest::newRow("out in round 1 as second team") << 10 << 12 << 1 << false;
    QTest::newRow("out in round 2 after a bye") << 10 << 13 << 2 << false;
    QTest::newRow("out in round 2") << 10 << 7 << 2 << false;
    QTest::newRow("out in the current round") << 10 << 5 << 3 << false;
    QTest::newRow("won the current round") << 10 << 1 << 3 << false;
    QTest::newRow("to play after a bye") << 10 << 4 << 3 << false;
    QTest::newRow("to play as second team") << 10 << 9 << 3 << false;
    // Round 1 and match 1-13 of round 2 played: round 2 is current, team 4 has
    // its bye there.
    QTest::newRow("bye in the current round 2") << 7 << 4 << 2 << true;
    QTest::newRow("out in round 1, round 2 current") << 7 << 3 << 1 << false;
    QTest::newRow("to play in the current round 2") << 7 << 11 << 2 << false;
    // Nothing played yet.
    QTest::newRow("bye in the current round 1") << 0 << 13 << 1 << true;
    QTest::newRow("to play in round 1") << 0 << 4 << 1 << false;
}

void TestTeamPickerWindow::pickerFindsEveryTeamTypingFinds()
{
    QFETCH(int, results);
    QFETCH(int, team);
    QFETCH(int, round);
    QFETCH(bool, bye);
    TestDatabase db;
    const WindowsClosedAtEnd closed;
    BoxScript boxes;
    const int c = DrawnCompetition(13);
    playResults(c, results);
    if (QTest::currentTestFailed())
        return;
    auto* entry = qobject_cast<ResultEntryWindow*>(showWindow(QStringLiteral("EResultats")));
    QVERIFY(entry);
    QCOMPARE(entry->competition(), c);
    auto* team1 = entry->findChild<QLineEdit*>(QStringLiteral("Equipe1"));

    QTest::mouseClick(team1, Qt::LeftButton, Qt::ShiftModifier);
    QWidget* picker = findWindow(QStringLiteral("listequipe"));
    QVERIFY(picker);
    auto* g = picker->findChild<Grid*>(QStringLiteral("Les_équipes"));
    QVERIFY(g);
    int line = -1;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->textMatrix(r, 0).trimmed() == QString::number(team))
            line = r;
    QVERIFY(line > 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(line, 1)).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!findWindow(QStringLiteral("listequipe")));
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QStringLiteral(" | "))));
    const Shown picked = shownIn(entry);
    QCOMPARE(entry->shownTable(), std::optional(Table::A));
    QCOMPARE(picked.table, msg(46));
    QCOMPARE(ScalarInt("SELECT tour FROM scores WHERE concours = ? AND tableau = 1 AND rencontre = ?",
                       {c, picked.match}), round);
    if (bye) {
        QCOMPARE(picked.team1, QString::number(team));
        QCOMPARE(picked.team2, msg(42));
        QVERIFY(picked.locked);
        return;
    }
    QVERIFY(picked.team1 == QString::number(team) || picked.team2 == QString::number(team));
    QVERIFY(!picked.locked);

    // The same team typed into the first team box.
    team1->setFocus();
    team1->selectAll();
    QTest::keyClicks(team1, QString::number(team));
    QTest::keyClick(team1, Qt::Key_Return);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QStringLiteral(" | "))));
    const Shown typed = shownIn(entry);
    QVERIFY2(picked == typed, qPrintable(show(picked) + QStringLiteral(" picked, ") + show(typed) + QStringLiteral(" typed")));
}

// On a laptop's screen, wide enough for the longest names and clubs side by side.
LAPTOP_SCREEN_TEST_MAIN(TestTeamPickerWindow)
#include "tst_teampickerwindow.moc"
