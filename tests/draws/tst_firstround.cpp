/*
 * Tests the first-round draw against a temporary database. Each test opens a TestDatabase, inserts
 * a competition and teams, then either runs DrawFirstRound and reads back the round-1 rows of the
 * scores table, or calls the pure helpers directly: DrawFirstRoundRows, SeparateClubs and
 * SameClub. Draws go through the CompetitionState singleton, so tests that check its cached
 * current round first load the competition into it. Seeded runs show that seedRandom makes a draw
 * repeat exactly.
 */
#include "core/state.h"
#include "core/competitionstate.h"
#include "draws/firstround.h"
#include "platform/database.h"
#include "platform/random.h"
#include "tests/support/testsupport.h"

#include <QTest>
#include <set>

namespace {

// One round-1 scores row; the scores stay QVariant so a null score can be told apart from a stored
// 0.
struct Row {
    int match, team1, team2;
    QVariant score1, score2;
};

// Reads the round-1 rows of one table in rising match number, so a row's position can be compared
// with the match count expected for it.
std::vector<Row> roundOne(int competition, Table table)
{
    std::vector<Row> rows;
    SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2, score_1, score_2 FROM scores"
                       " WHERE concours = ? AND tableau = ? AND tour = 1 ORDER BY rencontre", {competition, TableCode(table)});
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3), q.value(4)});
    return rows;
}

// Builds draw teams numbered 1, 2, 3… in list order, so index i holds team i + 1, as the draw
// checks below assume.
std::vector<DrawTeam> teamsOf(const QStringList& clubs)
{
    std::vector<DrawTeam> teams;
    for (int i = 0; i < clubs.size(); ++i)
        teams.push_back({i + 1, clubs[i]});
    return teams;
}

} // namespace

class TestFirstRound : public QObject {
    Q_OBJECT
private slots:
    void randomBetween()
    {
        TestDatabase db;
        // A range of one value can only return that value.
        QCOMPARE(RandomBetween(1, 1), 1);
        QCOMPARE(RandomBetween(1, 0), 0);      // low above high becomes 0
        std::vector<int> seen(10, 0);
        // 4000 draws over ten values give about 400 each; the floor of 300 catches a value that
        // comes half as often without failing on normal spread.
        for (int i = 0; i < 4000; ++i) {
            const int v = RandomBetween(3, -2); // a negative high gives 0..9
            QVERIFY(v >= 0 && v <= 9);
            ++seen[size_t(v)];
        }
        // Uniform: 0 comes as often as the others (not half as often).
        for (int v = 0; v <= 9; ++v)
            QVERIFY2(seen[size_t(v)] > 300, qPrintable(QString("value %1 seen %2 times").arg(v).arg(seen[size_t(v)])));
        // An ordinary range that crosses zero keeps both of its ends.
        for (int i = 0; i < 200; ++i) {
            const int v = RandomBetween(-4, 6);
            QVERIFY(v >= -4 && v <= 6);
        }
    }

    void playersOfRoundOne()
    {
        // With cadrage the expected values fit "players = 2 × (teams − largest power of two not
        // above them)": 13 → 2 × (13 − 8) = 10, 7 → 6, 3 → 2, while 16 and 1 are already powers of
        // two and all play. Without cadrage every team counts.
        QCOMPARE(FirstRoundPlayers(13, true), 10);
        QCOMPARE(FirstRoundPlayers(7, true), 6);
        QCOMPARE(FirstRoundPlayers(16, true), 16);
        QCOMPARE(FirstRoundPlayers(13, false), 13);
        QCOMPARE(FirstRoundPlayers(1, true), 1);
        QCOMPARE(FirstRoundPlayers(3, true), 2);
    }

    void shapes_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<bool>("cadrage");
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("oddByes");
        QTest::addColumn<int>("cadrageByes");
        // Each row gives the real matches and how many single-team rows follow them: one bye for
        // an odd count without cadrage, or teams − players cadrage byes, e.g. 100 teams: 36
        // matches and 28 byes.
        QTest::newRow("2") << 2 << false << 1 << 0 << 0;
        QTest::newRow("3") << 3 << false << 1 << 1 << 0;
        QTest::newRow("7") << 7 << false << 3 << 1 << 0;
        QTest::newRow("7 cadrage") << 7 << true << 3 << 0 << 1;
        QTest::newRow("13") << 13 << false << 6 << 1 << 0;
        QTest::newRow("13 cadrage") << 13 << true << 5 << 0 << 3;
        QTest::newRow("16 cadrage") << 16 << true << 8 << 0 << 0;
        QTest::newRow("100 cadrage") << 100 << true << 36 << 0 << 28;
        QTest::newRow("101") << 101 << false << 50 << 1 << 0;
    }
    void shapes()
    {
        QFETCH(int, teams);
        QFETCH(bool, cadrage);
        QFETCH(int, matches);
        QFETCH(int, oddByes);
        QFETCH(int, cadrageByes);
        TestDatabase db;
        const int c = InsertCompetition(2);
        InsertTeams(c, teams, 1);
        const FirstRoundResult r = DrawFirstRound(CompetitionState::instance(), c, Table::A, cadrage);
        QCOMPARE(r.status, FirstRoundStatus::Drawn);
        const std::vector<Row> rows = roundOne(c, Table::A);
        // Rows come in match order, so real matches come first and byes after them.
        QCOMPARE(int(rows.size()), matches + oddByes + cadrageByes);
        std::multiset<int> drawn;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            QCOMPARE(row.match, int(i) + 1);     // numbered from 1 without a gap
            drawn.insert(row.team1);
            if (int(i) < matches) {
                QVERIFY(row.team2 > 0);
                drawn.insert(row.team2);
                // A newly drawn match has no score yet.
                QVERIFY(row.score1.isNull() && row.score2.isNull());
            } else {
                QCOMPARE(row.team2, 0);
                QVERIFY(row.score2.isNull());
                // A cadrage bye is stored with score 0 for its team, while the plain odd bye keeps
                // both scores null.
                if (cadrageByes > 0)
                    QCOMPARE(row.score1, QVariant(0));
                else
                    QVERIFY(row.score1.isNull());
            }
        }
        // The multiset counts every appearance, and the set removes duplicates; together with the
        // minimum 1 and maximum teams, they show each team 1..teams appears exactly once.
        QCOMPARE(int(drawn.size()), teams);
        QCOMPARE(int(std::set<int>(drawn.begin(), drawn.end()).size()), teams);   // each team once
        QCOMPARE(*drawn.begin(), 1);
        QCOMPARE(*drawn.rbegin(), teams);
        // Drawing table A records round 1 in the competition's tourpri column.
        QCOMPARE(scalar("SELECT tourpri FROM concours WHERE concours = ?", {c}).toInt(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM scores WHERE tableau = 2").toInt(), 0);
    }

    // Only a real draw sets the current round; a second draw is refused.
    void refusalsLeaveTheRound()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        int number = c;
        CompetitionState::instance().load(number);
        InsertTeams(c, 1, 3);
        FirstRoundResult r = DrawFirstRound(CompetitionState::instance(), c, Table::A, false);
        // A single team cannot be drawn; the result still reports how many teams were found, and
        // nothing is written or advanced.
        QCOMPARE(r.status, FirstRoundStatus::TooFewTeams);
        QCOMPARE(r.teams, 1);
        QCOMPARE(scalar("SELECT count(*) FROM scores").toInt(), 0);
        QCOMPARE(scalar("SELECT tourpri FROM concours WHERE concours = ?", {c}).toInt(), 0);
        QCOMPARE(CompetitionState::instance().currentRound(Table::A), 0);
        QCOMPARE(DrawFirstRound(CompetitionState::instance(), c, Table::B, false).status, FirstRoundStatus::TooFewTeams);

        // Both tables are emptied so the six teams inserted next replace the single team instead
        // of joining it.
        exec("DELETE FROM evolution");
        exec("DELETE FROM equipes");
        InsertTeams(c, 6, 3);
        QCOMPARE(DrawFirstRound(CompetitionState::instance(), c, Table::B, false).status, FirstRoundStatus::Drawn);
        QCOMPARE(CompetitionState::instance().currentRound(Table::B), 1);
        QCOMPARE(CompetitionState::instance().currentRound(Table::A), 0);
        // A table B draw records its round in tourcom, and table A's cached round stays 0.
        QCOMPARE(scalar("SELECT tourcom FROM concours WHERE concours = ?", {c}).toInt(), 1);
        const auto before = roundOne(c, Table::B).size();
        // A second draw of the same table is refused and adds no rows.
        QCOMPARE(DrawFirstRound(CompetitionState::instance(), c, Table::B, false).status, FirstRoundStatus::AlreadyDrawn);
        QCOMPARE(roundOne(c, Table::B).size(), before);

        // A draw rolled back by the caller leaves neither rows nor the cached round.
        {
            // The transaction is never committed, so leaving the block undoes the draw; the cached
            // round must follow the database back to 0.
            Transaction t;
            QCOMPARE(DrawFirstRound(CompetitionState::instance(), c, Table::A, false).status, FirstRoundStatus::Drawn);
            QCOMPARE(CompetitionState::instance().currentRound(Table::A), 1);
        }
        QCOMPARE(CompetitionState::instance().currentRound(Table::A), 0);
        QCOMPARE(roundOne(c, Table::A).size(), size_t(0));
    }

    // Table B draws the teams taking part; each team's club is its own first player's.
    void teamsAndClubs()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        InsertTeams(c, 5, 3);
        // A complement of −1 keeps team 2 out of table B, while team 4's complement of 3 keeps it
        // in. The expected list is 1, 3, 4, 5, 6, 7.
        exec("UPDATE evolution SET complement = -1 WHERE concours = ? AND equipe = 2", {c});
        exec("UPDATE evolution SET complement = 3 WHERE concours = ? AND equipe = 4", {c});
        // Team 6: no player row (its club is unknown, not the next team's).
        exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, 6, 1, 1)", {c});
        // Team 7 is entered with one row only; its club comes from that row.
        exec("INSERT INTO equipes (concours, equipe, doublon, societe, engage) VALUES (?, 7, 0, 'Voisins', 3)", {c});
        exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, 7, 1, 1)", {c});
        // Renaming the second player of team 3 must not change its club, which the test checks is
        // still "Club 3".
        exec("UPDATE equipes SET societe = 'Second' WHERE concours = ? AND equipe = 3 AND doublon = 1", {c});
        const std::vector<DrawTeam> b = ReadTableTeams(c, Table::B);
        QCOMPARE(int(b.size()), 6);
        QCOMPARE(b[0].team, 1);
        QCOMPARE(b[1].team, 3);
        QCOMPARE(b[1].club, QStringLiteral("Club 3"));
        QCOMPARE(b[2].team, 4);
        QCOMPARE(b[4].team, 6);
        QCOMPARE(b[4].club, QString());
        QCOMPARE(b[5].club, QStringLiteral("Voisins"));
        // Table A takes all seven teams, whatever their complement.
        QCOMPARE(int(ReadTableTeams(c, Table::A).size()), 7);
    }

    void clubSeparation()
    {
        // (X1, X2), (X3, Y1) and the odd team Z: X1 takes the bye, Z plays X2.
        std::vector<DrawTeam> teams = teamsOf({"X", "X", "X", "Y", "Z"});
        // A side2 of −1 marks a bye.
        std::vector<DrawPair> pairs{{0, 1}, {2, 3}, {4, -1}};
        SeparateClubs(pairs, teams);
        QCOMPARE(pairs[0].side1, 4);
        QCOMPARE(pairs[0].side2, 1);
        QCOMPARE(pairs[1].side1, 2);
        QCOMPARE(pairs[1].side2, 3);
        QCOMPARE(pairs[2].side1, 0);
        QCOMPARE(pairs[2].side2, -1);

        // One comparison rule: case and accents fold both in the test and in the search.
        teams = teamsOf({"Club A", "club a", QStringLiteral("CLUB À"), "C", "D", "E"});
        pairs = {{0, 1}, {2, 3}, {4, 5}};
        SeparateClubs(pairs, teams);
        QCOMPARE(pairs[0].side1, 4);
        QCOMPARE(pairs[1].side1, 2);
        QCOMPARE(pairs[2].side1, 0);

        // Nothing to exchange with: every pair stays as drawn.
        teams = teamsOf({"X", "x", "X", "X"});
        pairs = {{0, 1}, {2, 3}};
        SeparateClubs(pairs, teams);
        QCOMPARE(pairs[0].side1, 0);
        QCOMPARE(pairs[1].side1, 2);
        // Mixed-club teams are no club.
        teams = teamsOf({QStringLiteral("*Panachée"), QStringLiteral("*PANACHÉE"), "Y", "Z"});
        pairs = {{0, 1}, {2, 3}};
        SeparateClubs(pairs, teams);
        QCOMPARE(pairs[0].side1, 0);
        QCOMPARE(pairs[0].side2, 1);
        // SameClub folds case and accents, but a name starting with "*" never matches, even its
        // own folded spelling.
        QVERIFY(SameClub("Étoile", "etoile"));
        QVERIFY(!SameClub(QStringLiteral("*Panachée"), QStringLiteral("*panachee")));
    }

    // Two clubs of two teams: whatever the seed, the pass separates them.
    void separationOverSeededDraws()
    {
        TestDatabase db;
        const std::vector<DrawTeam> teams = teamsOf({"Rouge", "Bleu", "rouge", "BLEU"});
        // Sixty seeds cover many orders; team numbers are 1-based, hence the − 1 when indexing
        // teams.
        for (unsigned seed = 1; seed <= 60; ++seed) {
            seedRandom(seed);
            for (const FirstRoundRow& r : DrawFirstRoundRows(teams, false))
                QVERIFY2(!SameClub(teams[size_t(r.team1 - 1)].club, teams[size_t(r.team2 - 1)].club),
                         qPrintable(QString("seed %1").arg(seed)));
        }
        // The same seed replays the same draw.
        const std::vector<DrawTeam> many = teamsOf(QStringList(40, "C"));
        seedRandom(9);
        const auto first = DrawFirstRoundRows(many, true);
        seedRandom(9);
        const auto again = DrawFirstRoundRows(many, true);
        QCOMPARE(first.size(), again.size());
        bool same = true;
        for (size_t i = 0; i < first.size(); ++i)
            same = same && first[i].team1 == again[i].team1 && first[i].team2 == again[i].team2;
        QVERIFY(same);
    }
};

QTEST_MAIN(TestFirstRound)
#include "tst_firstround.moc"
