// The honours window's names toggle, and the window opened again, build the grids
// from what was read before and the rows written since: after every kind of write
// (results, corrections, late rows, deleted rows and teams, renamed players, round
// structures, a write rolled back, a draw of many rows, a write through another
// connection) each grid must equal a fresh fill.
#include "honours/honourswindow.h"
#include "core/competitionstate.h"
#include "honours/honourswindows.h"

#include "platform/database.h"
#include "platform/grid.h"
#include "platform/random.h"
#include "tests/honours/honoursfixture.h"
#include "tests/support/testsupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace honoursfixture;

namespace {

// Every text and background of a grid's body, and the index kept beside each row.
QStringList snapshot(const Grid* g)
{
    QStringList rows;
    // Row 0 is the header, so the body starts at 1; each body row becomes one string of its three
    // texts, the match cell's background name and the index kept beside it, joined with '|', so
    // two grids compare line by line.
    for (int r = 1; r < g->rows(); ++r)
        rows << QStringList{g->textMatrix(r, 0), g->textMatrix(r, 1), g->textMatrix(r, 2),
                            g->cellBackColor(r, 1).name(), g->rowData(r).toString()}
                    .join(QLatin1Char('|'));
    return rows;
}

// What a fresh fill of the table shows, in the same form.
QStringList freshSnapshot(const std::vector<HonoursRow>& rows)
{
    QStringList out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const HonoursRow& r = rows[i];
        // Byes cyan; match lines white, as the finalist and winner rows are by default.
        const QColor back = r.kind == HonoursRowKind::Bye ? QColor(0x00, 0xFF, 0xFF) : QColor(Qt::white);
        // The index written is the row's position in the fill, the value the grid is expected to
        // keep beside body row i + 1.
        out << QStringList{r.heading, r.line, r.score, back.name(), QString::number(i)}.join(QLatin1Char('|'));
    }
    return out;
}

// Returns one value of the query's first column, chosen with uniformInt, or 0 when the query
// yields no rows; match numbers here start at 1, so a 0 makes the UPDATE or DELETE it feeds touch
// no row.
int pick(const QString& sql, const QVariantList& values)
{
    QList<int> all;
    SqlRows q = exec(sql, values);
    while (q.next())
        all << q.value(0).toInt();
    return all.isEmpty() ? 0 : all.at(uniformInt(0, int(all.size()) - 1));
}

} // namespace

class TestHonoursRefill : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterHonoursWindows(); }
    void toggleEqualsFreshFill_data();
    void toggleEqualsFreshFill();
};

// Each seed drives its own sequence of random writes and table choices.
void TestHonoursRefill::toggleEqualsFreshFill_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("seed 3") << 3u;
    QTest::newRow("seed 4") << 4u;
    QTest::newRow("seed 5") << 5u;
}

void TestHonoursRefill::toggleEqualsFreshFill()
{
    QFETCH(unsigned, seed);
    TestDatabase db;
    // Seeded before any draw, so a seed replays the same writes.
    seedRandom(seed);
    const int c = InsertCompetition(2);
    // Not const: a late row adds a team, and later draws of uniformInt(1, teams) can pick it.
    int teams = 24;
    for (int t = 1; t <= teams; ++t)
        insertTeam(c, t, QStringLiteral("Nom%1").arg(t), QStringLiteral("Paul"), QStringLiteral("Club %1").arg(t % 5));
    // Round 1 of table A: 24 teams; of table B: 8 of them, one bye.
    int nextMatch[2] = {0, 0};   // by TableIndex
    // Table A pairs 1-2, 3-4 and so on up to 23-24 as matches 1 to 12.
    for (int t = 1; t <= teams; t += 2)
        AddMatch(c, Table::A, 1, ++nextMatch[TableIndex(Table::A)], t, t + 1);
    // t runs 2, 6, 10, 14, each met by t + 2, as matches 1 to 4 of table B.
    for (int t = 2; t <= 14; t += 4)
        AddMatch(c, Table::B, 1, ++nextMatch[TableIndex(Table::B)], t, t + 2);
    // Opponent 0 makes this line a bye.
    AddMatch(c, Table::B, 1, ++nextMatch[TableIndex(Table::B)], 16, 0);
    // Only table A gets a round structure here; table B gets one only at a structure step.
    addStructure(c, Table::A, {24, 16, 8, 4, 2, 1});
    // The window opens for the current competition, so that competition is loaded first.
    CompetitionState::instance().load(c);

    std::unique_ptr<HonoursWindow> w(qobject_cast<HonoursWindow*>(loadWindow(QStringLiteral("palmares"))));
    QVERIFY(w);
    // With delete-on-close off, the unique_ptr stays the only owner; a close cannot free the
    // widget under it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();

    const QStringList kinds{"result", "correction", "late row", "waiting place filled", "row deleted",
                            "team deleted", "player renamed", "structure", "rolled back", "many rows", "other connection", "nothing"};
    for (int step = 0; step < 60; ++step) {
        const Table table = uniformInt(1, 2) == 1 ? Table::A : Table::B;
        const Table otherTable = table == Table::A ? Table::B : Table::A;
        // Steps 0 to 11 run each kind once in list order, so every kind is covered; steps 12 to 59
        // draw kinds at random.
        const QString kind = kinds.at(step < kinds.size() ? step : uniformInt(0, int(kinds.size()) - 1));
        if (kind == QLatin1String("result")) {
            // Equipe_2 > 0 leaves out byes (0) and waiting places (-9).
            const int m = pick("SELECT rencontre FROM scores WHERE concours = ? AND tableau = ? AND score_1 IS NULL"
                               " AND Equipe_2 > 0", {c, TableCode(table)});
            if (m > 0) {
                const bool firstWins = uniformInt(0, 1) == 0;
                // The loser scores between -3 and 12, so 13 always wins; score_reel is 1 three
                // times in four.
                const int loser = uniformInt(-3, 12);
                exec("UPDATE scores SET score_1 = ?, score_2 = ?, score_reel = ? WHERE concours = ? AND tableau = ?"
                     " AND rencontre = ?",
                     {firstWins ? 13 : loser, firstWins ? loser : 13, uniformInt(0, 3) > 0 ? 1 : 0, c, TableCode(table), m});
                // The winner waits for its next opponent in the round after.
                const int round = ScalarInt("SELECT tour FROM scores WHERE concours = ? AND tableau = ? AND rencontre = ?",
                                            {c, TableCode(table), m});
                // The loser's score is always below 13, so score_1 > score_2 holds exactly when
                // firstWins was drawn.
                const int winner = ScalarInt("SELECT CASE WHEN score_1 > score_2 THEN Equipe_1 ELSE Equipe_2 END"
                                             " FROM scores WHERE concours = ? AND tableau = ? AND rencontre = ?",
                                             {c, TableCode(table), m});
                // A waiting place: opponent and both scores -9, the rows that the waiting-place
                // step later looks for.
                AddMatch(c, table, round + 1, ++nextMatch[TableIndex(table)], winner, -9, -9, -9, true);
            }
        } else if (kind == QLatin1String("correction")) {
            // Swapping the scores of a match the first team won hands the win to the other team.
            exec("UPDATE scores SET score_1 = score_2, score_2 = score_1 WHERE concours = ? AND tableau = ?"
                 " AND rencontre = ?",
                 {c, TableCode(table), pick("SELECT rencontre FROM scores WHERE concours = ? AND tableau = ? AND score_1 > score_2",
                                 {c, TableCode(table)})});
        } else if (kind == QLatin1String("late row")) {
            ++teams;
            insertTeam(c, teams, QStringLiteral("Tard%1").arg(teams), QStringLiteral("Léa"), QStringLiteral("Club L"));
            AddMatch(c, table, 1, ++nextMatch[TableIndex(table)], teams, 0);
        } else if (kind == QLatin1String("waiting place filled")) {
            // Fills a waiting place with a random team and clears its scores, so the line is
            // unplayed again.
            exec("UPDATE scores SET Equipe_2 = ?, score_1 = NULL, score_2 = NULL, score_reel = 0 WHERE concours = ?"
                 " AND tableau = ? AND rencontre = ?",
                 {uniformInt(1, teams), c, TableCode(table),
                  pick("SELECT rencontre FROM scores WHERE concours = ? AND tableau = ? AND Equipe_2 = -9", {c, TableCode(table)})});
        } else if (kind == QLatin1String("row deleted")) {
            // Only lines of round 2 and later are deleted.
            exec("DELETE FROM scores WHERE concours = ? AND tableau = ? AND rencontre = ?",
                 {c, TableCode(table), pick("SELECT rencontre FROM scores WHERE concours = ? AND tableau = ? AND tour > 1",
                                 {c, TableCode(table)})});
        } else if (kind == QLatin1String("team deleted")) {
            // Deletes every player row of the team while its matches stay in scores.
            exec("DELETE FROM equipes WHERE concours = ? AND equipe = ?", {c, uniformInt(1, teams)});
        } else if (kind == QLatin1String("player renamed")) {
            // Sometimes the first slot goes, and the team's next player stands for it.
            const int team = uniformInt(1, teams);
            // One chance in three; otherwise the first slot is renamed and moved to a club named
            // after the step.
            if (uniformInt(0, 2) == 0)
                exec("DELETE FROM equipes WHERE concours = ? AND equipe = ? AND doublon = 0", {c, team});
            else
                exec("UPDATE equipes SET nom = ?, societe = ? WHERE concours = ? AND equipe = ? AND doublon = 0",
                     {QStringLiteral("Autre%1").arg(step), QStringLiteral("Club %1").arg(step), c, team});
        } else if (kind == QLatin1String("structure")) {
            // The table's structure is replaced as a whole.
            exec("DELETE FROM tnequipes WHERE concours = ? AND tableau = ?", {c, TableCode(table)});
            const int n = table == Table::A ? 24 : uniformInt(4, 8);
            // Each round lets in half of the last count, rounded up, down to 1: for n = 5 the
            // rounds take 5, 3, 2, 1; for 24 they take 24, 12, 6, 3, 2, 1.
            for (int round = 1, entering = n; entering >= 1; ++round, entering = entering == 1 ? 0 : (entering + 1) / 2)
                addRound(c, table, round, entering);
        } else if (kind == QLatin1String("rolled back")) {
            Transaction t;
            exec("DELETE FROM scores WHERE concours = ? AND tableau = ?", {c, TableCode(table)});
            exec("UPDATE equipes SET nom = 'Perdu' WHERE concours = ?", {c});
            // Nothing of this write may reach the grids, nor the name 'Perdu'.
            t.rollback();
        } else if (kind == QLatin1String("other connection")) {
            // A result written to the file through another connection.
            {
                // A second, named connection on the same file; its block ends, destroying the
                // handle and the query, before removeDatabase is called for that name.
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                other.setDatabaseName(Database::path());
                QVERIFY(other.open());
                QSqlQuery q(other);
                // Every unplayed line with a real opponent in the table is given 13:4.
                q.prepare(QStringLiteral("UPDATE scores SET score_1 = 13, score_2 = 4, score_reel = 1 WHERE concours = ?"
                                         " AND tableau = ? AND score_1 IS NULL AND Equipe_2 > 0"));
                q.addBindValue(c);
                q.addBindValue(TableCode(table));
                QVERIFY(q.exec());
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        } else if (kind == QLatin1String("many rows")) {
            // A draw's worth of rows: more than the toggle reads one by one.
            Transaction t;
            // 600 lines in one transaction, with random teams; an opponent of 0 makes a bye.
            for (int k = 0; k < 600; ++k)
                AddMatch(c, table, 1, ++nextMatch[TableIndex(table)], uniformInt(1, teams), uniformInt(0, teams));
            t.commit();
        }

        // Steps 9, 19 and so on to 59: six reopenings in all.
        if (step % 10 == 9) {
            // Closed and opened again: both grids as a fresh fill shows them.
            w.reset();
            w.reset(qobject_cast<HonoursWindow*>(loadWindow(QStringLiteral("palmares"))));
            QVERIFY(w);
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
            for (Table t : {Table::A, Table::B}) {
                // A reopened window shows names in both tables, so the fresh fill asks for names.
                const std::vector<HonoursRow> fresh = FillHonoursRows(c, t, true);
                QVERIFY2(w->rows(t) == fresh, qPrintable(QStringLiteral("step %1 (%2), opened again").arg(step).arg(kind)));
                QCOMPARE(snapshot(w->grid(t)), freshSnapshot(fresh));
            }
        }
        // Taken before the click, to prove the toggle on one table leaves the other grid
        // untouched.
        const QStringList other = snapshot(w->grid(otherTable));
        Grid* g = w->grid(table);
        // A plain right click on the first body row's match cell toggles the names of this table
        // only.
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->visualRect(g->model()->index(1, 1)).center());
        const QString what = QStringLiteral("step %1 (%2, table %3)").arg(step).arg(kind).arg(TableCode(table));
        // The fresh fill follows whatever names state the toggle left.
        const std::vector<HonoursRow> fresh = FillHonoursRows(c, table, w->showsNames(table));
        QVERIFY2(w->rows(table) == fresh, qPrintable(what));
        QCOMPARE(snapshot(g), freshSnapshot(fresh));
        // The other grid is left as it was.
        QCOMPARE(snapshot(w->grid(otherTable)), other);
    }
}

QTEST_MAIN(TestHonoursRefill)
#include "tst_honoursrefill.moc"
