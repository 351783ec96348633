/*
 * Tests the building of a table's bracket: the round structure (rows of entering, playing and bye
 * counts) and the template of later-round matches in tirages_zub. Fixtures write round 1 straight
 * into scores or draw it for real, then the tests call BuildBracketTemplate or the structure
 * functions and compare what was returned and stored. checkTemplate re-derives each round from the
 * stored rows and checks that every match of the previous round feeds exactly one slot and that
 * the numbering runs on. Several tests run many seeded sizes and shapes through it.
 */
#include "bracket/bracket.h"
#include "core/state.h"
#include "core/competitionstate.h"
#include "draws/firstround.h"
#include "draws/tabledraw.h"
#include "platform/database.h"
#include "platform/random.h"
#include "tests/support/testsupport.h"

#include <QTest>
#include <array>
#include <map>
#include <set>

namespace {

using Rows = std::vector<RoundRow>;

// "entering/playing/byes" per round, as the rows are written down by hand.
Rows rowsOf(const std::vector<std::array<int, 3>>& figures)
{
    Rows rows;
    int round = 1;
    for (const auto& f : figures) {
        // Round 2 is the only round flagged as cadrage here, which is the same rule checkTemplate
        // enforces on stored rows.
        rows.push_back({round, f[0], f[1], f[2], round == 2});
        ++round;
    }
    return rows;
}

// Writes a round 1 of the given shape: `full` matches with two teams numbered from 1,
// then `lacking` rows with a single team (Equipe_2 = second, 0 or -9).
void insertFirstRound(int competition, Table table, int full, int lacking, int second = 0, int scoreOne = -1)
{
    // All rows of the shape go in under one transaction and are committed together.
    Transaction t;
    int team = 1;
    for (int m = 1; m <= full; ++m, team += 2)
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, ?, 1, ?, ?, ?)",
             {competition, TableCode(table), m, team, team + 1});
    // Teams keep counting from the last full match. With full 4 and lacking 1, matches 1 to 4 take
    // teams 1 to 8, and match 5 takes team 9 alone.
    for (int k = 0; k < lacking; ++k, ++team) {
        // score_1 becomes scoreOne when it is given, -9 for a waiting place, and NULL otherwise.
        // score_2 is -9 only for a waiting place.
        QVariant s1;
        if (scoreOne >= 0)
            s1 = scoreOne;
        else if (second == -9)
            s1 = -9;
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
             " VALUES (?, ?, 1, ?, ?, ?, ?, ?)",
             {competition, TableCode(table), full + k + 1, team, second, s1, second == -9 ? QVariant(-9) : QVariant()});
    }
    t.commit();
}

// One row of a round as the next round sees it: its match number, and whether it lacked a second
// team.
struct Source {
    int match;
    bool lacked;
};

// Checks what the progression relies on, round by round, from the stored rows.
void checkTemplate(int competition, Table table)
{
    // The stored structure, last row included, is what every check below is measured against.
    const Rows structure = StoredTableRounds(competition, table);
    QVERIFY(!structure.empty());
    const QString countField = table == Table::A ? "nbtours_a" : "nbtours_b";
    QCOMPARE(scalar("SELECT " + countField + " FROM concours WHERE concours = ?", {competition}).toInt(),
             int(structure.size()));
    const RoundRow& winner = structure.back();
    // A one-row structure (0 or 1 team) has no separate winner row to check.
    if (structure.size() > 1) {
        QCOMPARE(winner.entering, 1);
        QCOMPARE(winner.playing, 0);
        QCOMPARE(winner.byes, 1);
    }
    for (const RoundRow& r : structure) {
        QCOMPARE(r.entering, r.playing + r.byes);
        QCOMPARE(r.playing % 2, 0);
        QCOMPARE(r.cadrage, r.round == 2);
    }

    // last tracks the highest match number so far, so each later round must start just above it.
    std::vector<Source> sources;
    int last = 0;
    {
        SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2 FROM scores WHERE concours = ? AND tableau = ? "
                           "AND tour = 1 ORDER BY rencontre", {competition, TableCode(table)});
        while (q.next()) {
            // A row lacks a team unless both sides are positive, so both an empty side (0) and a
            // waiting place (-9) count as lacking.
            sources.push_back({q.value(0).toInt(), !(q.value(1).toInt() > 0 && q.value(2).toInt() > 0)});
            last = std::max(last, q.value(0).toInt());
        }
    }
    // Round 1 has one row per match plus one per bye. For 13 teams drawn with cadrage that is 10 /
    // 2 + 3 = 8 rows.
    QCOMPARE(int(sources.size()), structure.front().playing / 2 + structure.front().byes);

    // Each later round is checked against the sources produced by the round before it, and then
    // becomes the source list for the next one.
    for (size_t i = 1; i < structure.size(); ++i) {
        const RoundRow& r = structure[i];
        const int n = scalar("SELECT count(*) FROM tirages_zub WHERE concours = ? AND tableau = ? AND tour = ?",
                             {competition, TableCode(table), r.round}).toInt();
        // The check stops at the winner's row, which has no template rows.
        if (r.entering == 1) {   // the winner's row is not built
            QCOMPARE(n, 0);
            break;
        }
        QCOMPARE(n, r.playing / 2 + r.byes);
        std::map<int, bool> lacked;
        for (const Source& s : sources)
            lacked[s.match] = s.lacked;
        std::multiset<int> placed;
        std::vector<Source> next;
        int zeroRows = 0;
        SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2 FROM tirages_zub WHERE concours = ? AND tableau = ? "
                           "AND tour = ? ORDER BY rencontre", {competition, TableCode(table), r.round});
        // Match numbers must be consecutive, starting right after the previous round's highest
        // number.
        int expected = last + 1;
        while (q.next()) {
            const int m = q.value(0).toInt(), a = q.value(1).toInt(), b = q.value(2).toInt();
            QCOMPARE(m, expected++);
            QVERIFY2(!(a == 0 && b == 0), "a match with two bye sides");
            zeroRows += (a == 0 || b == 0) ? 1 : 0;
            // A side of 0 is a bye. Any other side must name a match of the previous round.
            for (int side : {a, b}) {
                if (side == 0)
                    continue;
                QVERIFY2(lacked.count(side) == 1, "a side names no match of the previous round");
                placed.insert(side);
            }
            // A bye may only face a match that had two teams, so no team passes two rounds in a
            // row without playing.
            if (a == 0)
                QVERIFY2(!lacked[b], "a match that had a bye faces a bye again");
            if (b == 0)
                QVERIFY2(!lacked[a], "a match that had a bye faces a bye again");
            next.push_back({m, a == 0 || b == 0});
        }
        // Every bye of the round appears as exactly one row with a zero side.
        QCOMPARE(zeroRows, r.byes);
        // placed is a multiset, so a source placed twice shows up here, and the size check below
        // catches extra sides.
        for (const Source& s : sources)
            QVERIFY2(placed.count(s.match) == 1, "a previous match feeds no slot or two slots");
        QCOMPARE(int(placed.size()), int(sources.size()));
        // n template rows were counted for this round, so the next round is numbered from last + n
        // + 1.
        last += n;
        sources = next;
    }
    // The final is one match.
    if (structure.size() > 2) {
        // The final is the round before the winner's row, and it must take exactly 2 teams.
        const RoundRow& final = structure[structure.size() - 2];
        QCOMPARE(final.entering, 2);
    }
}

} // namespace

class TestBracket : public QObject {
    Q_OBJECT
private slots:
    void cadrageTeams()
    {
        // Each figure is 2 × (n − P), where P is the largest power of two not above n, except that
        // a power of two above 1 gives n itself. For example, 13 gives P = 8 and so 10, and 50
        // gives P = 32 and so 36.
        const std::map<int, int> expected{{1, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 2}, {6, 4}, {7, 6}, {8, 8},
                                          {9, 2}, {12, 8}, {13, 10}, {16, 16}, {17, 2}, {50, 36}};
        for (const auto& [teams, playing] : expected)
            QCOMPARE(CountCadrageTeams(teams), playing);
    }

    void structureRows_data()
    {
        QTest::addColumn<int>("playing");
        QTest::addColumn<int>("byes");
        QTest::addColumn<Rows>("expected");
        // Round 1 drawn in full: n \ 2 matches and a bye for an odd n.
        QTest::newRow("0 teams") << 0 << 0 << rowsOf({{0, 0, 0}});
        QTest::newRow("1 team") << 0 << 1 << rowsOf({{1, 0, 1}});
        QTest::newRow("2 teams") << 2 << 0 << rowsOf({{2, 2, 0}, {1, 0, 1}});
        QTest::newRow("3 teams") << 2 << 1 << rowsOf({{3, 2, 1}, {2, 2, 0}, {1, 0, 1}});
        QTest::newRow("5 teams") << 4 << 1 << rowsOf({{5, 4, 1}, {3, 2, 1}, {2, 2, 0}, {1, 0, 1}});
        QTest::newRow("8 teams") << 8 << 0 << rowsOf({{8, 8, 0}, {4, 4, 0}, {2, 2, 0}, {1, 0, 1}});
        QTest::newRow("13 teams") << 12 << 1 << rowsOf({{13, 12, 1}, {7, 6, 1}, {4, 4, 0}, {2, 2, 0}, {1, 0, 1}});
        // With 16 playing and 1 bye, 9 teams enter round 2. Round 2 then plays its cadrage: 2 × (9
        // − 8) = 2 play and 7 pass, so 8 enter round 3.
        QTest::newRow("17 teams") << 16 << 1
            << rowsOf({{17, 16, 1}, {9, 2, 7}, {8, 8, 0}, {4, 4, 0}, {2, 2, 0}, {1, 0, 1}});
        QTest::newRow("64 teams") << 64 << 0
            << rowsOf({{64, 64, 0}, {32, 32, 0}, {16, 16, 0}, {8, 8, 0}, {4, 4, 0}, {2, 2, 0}, {1, 0, 1}});
        // 50 teams enter round 2, where 36 play and 14 pass, which leaves 32 from round 3 on.
        QTest::newRow("100 teams") << 100 << 0
            << rowsOf({{100, 100, 0}, {50, 36, 14}, {32, 32, 0}, {16, 16, 0}, {8, 8, 0}, {4, 4, 0}, {2, 2, 0},
                       {1, 0, 1}});
        // Round 1 drawn with its cadrage: 2 × (n − P) play, n − a pass; round 2 enters P.
        QTest::newRow("5 teams, cadrage") << 2 << 3 << rowsOf({{5, 2, 3}, {4, 4, 0}, {2, 2, 0}, {1, 0, 1}});
        QTest::newRow("13 teams, cadrage") << 10 << 3
            << rowsOf({{13, 10, 3}, {8, 8, 0}, {4, 4, 0}, {2, 2, 0}, {1, 0, 1}});
        QTest::newRow("100 teams, cadrage") << 72 << 28
            << rowsOf({{100, 72, 28}, {64, 64, 0}, {32, 32, 0}, {16, 16, 0}, {8, 8, 0}, {4, 4, 0}, {2, 2, 0},
                       {1, 0, 1}});
    }
    void structureRows()
    {
        QFETCH(int, playing);
        QFETCH(int, byes);
        QFETCH(Rows, expected);
        QCOMPARE(RoundStructureFromFirstRound(playing, byes), expected);
        // With at most one bye the draw was full, so the team count alone must give the same
        // structure.
        if (byes <= 1)   // a full draw
            QCOMPARE(RoundStructureForTeams(playing + byes), expected);
    }

    // The structure of an undrawn table counts its teams; of a drawn one reads round 1.
    void storedStructureAndCounts()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        // Reads a round count that the compute functions store in concours.
        auto storedCount = [c](const char* column) {
            return scalar(QStringLiteral("SELECT %1 FROM concours WHERE concours = ?").arg(QLatin1String(column)),
                          {c}).toInt();
        };
        InsertTeams(c, 13, 3);
        QCOMPARE(ComputeMainTableRounds(CompetitionState::instance(), c, true), RoundStructureForTeams(13));
        QCOMPARE(storedCount("nbtours_a"), 5);
        QCOMPARE(storedCount("nbtours_b"), 0);

        // Drawn with a cadrage: 5 matches and 3 rows passing the round.
        insertFirstRound(c, Table::A, 5, 3, 0, 0);
        // Once round 1 is in scores, the structure comes from its 5 matches and 3 passing rows.
        // Computing with false returns that structure but leaves the teams-based one stored.
        QCOMPARE(ComputeMainTableRounds(CompetitionState::instance(), c, false), RoundStructureFromFirstRound(10, 3));
        QCOMPARE(StoredTableRounds(c, Table::A), RoundStructureForTeams(13));   // write clear: nothing stored
        ComputeMainTableRounds(CompetitionState::instance(), c, true);
        QCOMPARE(StoredTableRounds(c, Table::A), RoundStructureFromFirstRound(10, 3));   // replaced, not added
        QCOMPARE(storedCount("nbtours_a"), 5);

        // Table B counts the teams that take part only.
        exec("UPDATE evolution SET complement = -1 WHERE concours = ? AND equipe <= 4", {c});
        // Four teams were marked out of table B, leaving 9: 9, 5, 4, 2 and 1 entering, which is
        // five rounds.
        QCOMPARE(ComputeComplementaryTableRounds(CompetitionState::instance(), c, true), RoundStructureForTeams(9));
        QCOMPARE(storedCount("nbtours_b"), 5);
    }

    // The stored count and the state's (when it holds the competition) change together
    // and roll back together with the caller's transaction.
    void countsComeBackAfterRollback()
    {
        TestDatabase db;
        CompetitionState& state = CompetitionState::instance();
        const int c = InsertCompetition(2);
        state.load(c);
        // Eight teams give 8, 4, 2 and 1 entering, so 4 rounds.
        InsertTeams(c, 8, 1);
        insertFirstRound(c, Table::A, 4, 0);
        {
            // This transaction is never committed, so everything written inside it is undone when
            // the block ends.
            Transaction t;
            QCOMPARE(BuildBracketTemplate(state, c, Table::A, 2, true).roundCount, 4);
            QCOMPARE(scalar("SELECT nbtours_a FROM concours WHERE concours = ?", {c}).toInt(), 4);
            QCOMPARE(state.roundCount(Table::A), 4);
        }   // rolled back
        // Both the database count and the count held in memory are back to 0, and no structure or
        // template rows are left.
        QCOMPARE(scalar("SELECT nbtours_a FROM concours WHERE concours = ?", {c}).toInt(), 0);
        QCOMPARE(state.roundCount(Table::A), 0);
        QCOMPARE(scalar("SELECT count(*) FROM tnequipes").toInt(), 0);
        QCOMPARE(scalar("SELECT count(*) FROM tirages_zub").toInt(), 0);
        // The state still holds c, so building another competition must leave the state's count
        // alone.
        const int other = InsertCompetition(1);
        InsertTeams(other, 4, 1);
        insertFirstRound(other, Table::A, 2, 0);
        QCOMPARE(BuildBracketTemplate(state, other, Table::A, 2, true).status, BracketStatus::Built);
        QCOMPARE(state.roundCount(Table::A), 0);   // another competition's count
        QCOMPARE(scalar("SELECT nbtours_a FROM concours WHERE concours = ?", {other}).toInt(), 3);
        QCOMPARE(BuildBracketTemplate(state, c, Table::A, 2, true).status, BracketStatus::Built);
        QCOMPARE(state.roundCount(Table::A), 4);
    }

    void smallTables()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        // 2 teams: the final is round 1, no template row.
        insertFirstRound(c, Table::A, 1, 0);
        // The structure is 2 and then 1, so round 2 is the winner's row and no template is
        // written.
        BracketResult r = BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 2, true);
        QCOMPARE(r.status, BracketStatus::Built);
        QCOMPARE(r.roundCount, 2);
        QCOMPARE(scalar("SELECT count(*) FROM tirages_zub").toInt(), 0);
        // 3 teams in table B: one row, match 3, fed by 1 and 2.
        insertFirstRound(c, Table::B, 1, 1);
        // One match and one lone team: the next round takes 2, so one template row is numbered 3.
        r = BuildBracketTemplate(CompetitionState::instance(), c, Table::B, 2, true);
        QCOMPARE(r.status, BracketStatus::Built);
        QCOMPARE(int(r.matches.size()), 1);
        QCOMPARE(r.matches[0].match, 3);
        QCOMPARE(std::set<int>({r.matches[0].side1, r.matches[0].side2}), std::set<int>({1, 2}));
        checkTemplate(c, Table::B);
    }

    // 9 teams: round 2 has 4 matches, 3 with a bye; the round-1 bye (match 5) always
    // lands in the one match that has none.
    void nineTeamsByeNeverFacesBye()
    {
        TestDatabase db;
        const int c = InsertCompetition(1);
        // Nine teams give round 2 five entering, of which 2 play and 3 pass. That makes 1 + 3 = 4
        // rows, and only one of them has two sides.
        insertFirstRound(c, Table::A, 4, 1);
        for (unsigned seed = 1; seed <= 30; ++seed) {
            // Clearing the template lets each seed build afresh; over an existing template the
            // build is refused.
            exec("DELETE FROM tirages_zub");
            seedRandom(seed);
            const BracketResult r = BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 2, true);
            QCOMPARE(r.status, BracketStatus::Built);
            checkTemplate(c, Table::A);
            for (const TemplateMatch& m : r.matches)
                if (m.round == 2 && (m.side1 == 5 || m.side2 == 5))
                    QVERIFY(m.side1 != 0 && m.side2 != 0);
        }
    }

    // Table B's waiting place counts as a row without its second team, and the numbers
    // continue after the rows actually drawn (a row added later included).
    void tableBWaitingPlaceAndLateRow()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        // Matches 1 to 6 hold teams 1 to 12, and match 7 holds team 13 with a -9 waiting place.
        // The row added next is match 8.
        insertFirstRound(c, Table::B, 6, 1, -9);
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 2, 1, 8, 40, 0)",
             {c});
        const BracketResult r = BuildBracketTemplate(CompetitionState::instance(), c, Table::B, 2, true);
        QCOMPARE(r.status, BracketStatus::Built);
        // Both the waiting place and the late row count as byes: 12 playing + 2 byes = 14
        // entering.
        QCOMPARE(StoredTableRounds(c, Table::B).front(), (RoundRow{1, 14, 12, 2, false}));
        // The template starts after the highest drawn match number, 8, not after 7.
        QCOMPARE(r.matches.front().match, 9);
        checkTemplate(c, Table::B);
    }

    // A stored round 2 that does not take exactly what round 1 sends (more rows lacking a
    // team than it can face, or places left over that no match fills): reported, and
    // nothing is stored, even inside the caller's transaction.
    void roundThatDoesNotFitIsReported_data()
    {
        QTest::addColumn<int>("entering");
        QTest::addColumn<int>("playing");
        QTest::addColumn<int>("byes");
        // Round 1 as written in scores has five rows, four matches and one lone team. Each
        // hand-written round 2 below cannot take that many sources.
        QTest::newRow("fewer teams than round 1 sends") << 4 << 4 << 0;
        QTest::newRow("more teams than round 1 sends") << 8 << 8 << 0;
        QTest::newRow("more byes than round 1 sends") << 6 << 2 << 4;
    }
    void roundThatDoesNotFitIsReported()
    {
        QFETCH(int, entering);
        QFETCH(int, playing);
        QFETCH(int, byes);
        TestDatabase db;
        const int c = InsertCompetition(1);
        int number = c;
        CompetitionState::instance().load(number);
        insertFirstRound(c, Table::A, 4, 1);
        // The hand-written structure stores round 2 with the figures of the data row. Rounds 3 and
        // 4 are the final and the winner's row.
        exec("INSERT INTO tnequipes (concours, tableau, tour, nbequipes, jouent, exempts, cadrage) VALUES"
             " (?, 1, 1, 7, 6, 1, 0), (?, 1, 2, ?, ?, ?, 1), (?, 1, 3, 2, 2, 0, 0), (?, 1, 4, 1, 0, 1, 0)",
             {c, c, entering, playing, byes, c, c});
        // With false, the hand-written structure is the one used, so the failure happens at round
        // 2 while this transaction is open.
        Transaction t;
        const BracketResult r = BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 2, false);
        QCOMPARE(r.status, BracketStatus::RoundDoesNotFit);
        QCOMPARE(r.failedRound, 2);
        QCOMPARE(scalar("SELECT count(*) FROM tirages_zub").toInt(), 0);
        t.commit();   // the caller's transaction is not doomed
        // With true, the structure is recomputed from the nine teams actually drawn, 9, 5, 4, 2
        // and 1 entering, so five rounds.
        QCOMPARE(BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 2, true).status, BracketStatus::Built);
        checkTemplate(c, Table::A);
        QCOMPARE(scalar("SELECT nbtours_a FROM concours WHERE concours = ?", {c}).toInt(), 5);
        // A fresh competition has no stored structure, so building without computing one has
        // nothing to use.
        QCOMPARE(BuildBracketTemplate(CompetitionState::instance(), InsertCompetition(1), Table::A, 2, false).status, BracketStatus::NoStructure);
    }

    // Later rounds built from a stored template: the numbering goes on after it.
    void laterStartRound()
    {
        TestDatabase db;
        const int c = InsertCompetition(1);
        // Sixteen teams give rounds of 8, 4, 2 and 1 entering. The template then holds 4 + 2 + 1 =
        // 7 matches, numbered from 9.
        insertFirstRound(c, Table::A, 8, 0);
        const BracketResult all = BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 2, true);
        QCOMPARE(int(all.matches.size()), 7);
        // Round 2's matches 9 to 12 stay, so a build from round 3 must number on from 13.
        exec("DELETE FROM tirages_zub WHERE tour > 2");
        const BracketResult later = BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 3, false);
        QCOMPARE(later.status, BracketStatus::Built);
        QCOMPARE(int(later.matches.size()), 3);
        QCOMPARE(later.matches.front().match, 13);
        checkTemplate(c, Table::A);
    }

    // A second build (another program's, say) over a stored template is refused
    // and stores nothing: neither template rows nor the structure.
    void templateIsBuiltOnce()
    {
        TestDatabase db;
        const int c = InsertCompetition(1);
        insertFirstRound(c, Table::A, 8, 0);
        QCOMPARE(BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 2, true).status, BracketStatus::Built);
        const int rounds = scalar("SELECT count(*) FROM tnequipes WHERE concours = ?", {c}).toInt();
        const BracketResult again = BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 2, true);
        QCOMPARE(again.status, BracketStatus::AlreadyBuilt);
        QVERIFY(again.matches.empty());
        // All seven rows of the first build are still there after the refused second build.
        QCOMPARE(scalar("SELECT count(*) FROM tirages_zub WHERE concours = ?", {c}).toInt(), 7);
        QCOMPARE(scalar("SELECT count(*) FROM tnequipes WHERE concours = ?", {c}).toInt(), rounds);
        // Starting from a later round is refused too, because the template is already built.
        QCOMPARE(BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 3, false).status, BracketStatus::AlreadyBuilt);
        checkTemplate(c, Table::A);
    }

    // Round 1 drawn for real, random sizes, with and without its cadrage, both tables;
    // table B sometimes with its bye turned into a waiting place.
    void invariantsOverSeededDraws()
    {
        TestDatabase db;
        for (unsigned seed = 1; seed <= 60; ++seed) {
            seedRandom(seed);
            const int c = InsertCompetition(2);
            // The team count runs from 2 to 152. Even seeds draw with cadrage and odd seeds
            // without.
            const int n = 2 + uniformInt(0, 150);
            const bool cadrage = seed % 2 == 0;
            InsertTeams(c, n, 3, 5);
            for (Table table : {Table::A, Table::B})
                QCOMPARE(DrawFirstRound(CompetitionState::instance(), c, table, cadrage).status, FirstRoundStatus::Drawn);
            // Every third seed turns table B's lone teams into waiting places, written the same
            // way as insertFirstRound writes them.
            if (seed % 3 == 0)
                exec("UPDATE scores SET Equipe_2 = -9, score_1 = -9, score_2 = -9 WHERE concours = ? AND tableau = 2"
                     " AND tour = 1 AND Equipe_2 = 0", {c});
            for (Table table : {Table::A, Table::B}) {
                QCOMPARE(BuildBracketTemplate(CompetitionState::instance(), c, table, 2, true).status, BracketStatus::Built);
                checkTemplate(c, table);
                // A QCOMPARE that fails inside checkTemplate only returns from that helper, so the
                // loop checks for failure itself and names the failing case.
                if (QTest::currentTestFailed()) {
                    qWarning() << "seed" << seed << "teams" << n << "cadrage" << cadrage << "table" << TableCode(table);
                    return;
                }
            }
        }
    }

    // A large competition: the whole draw, structure and template of 4,096 teams.
    void largeDraw()
    {
        TestDatabase db;
        const int c = InsertCompetition(1);
        // 4096 is a power of two, so round 1 has 2048 matches and no byes.
        InsertTeams(c, 4096, 1, 300);
        LaunchRequest request;
        request.competition = c;
        request.table = Table::A;
        QCOMPARE(LaunchDraw(CompetitionState::instance(), request).step, LaunchStep::Drawn);
        const BracketResult r = BuildBracketTemplate(CompetitionState::instance(), c, Table::A, 2, true);
        QCOMPARE(r.status, BracketStatus::Built);
        // The template holds 1024 + 512 + … + 1 = 2047 matches, every round after the first.
        QCOMPARE(int(r.matches.size()), 2047);
        checkTemplate(c, Table::A);
    }

    // Many round-1 shapes, with and without their cadrage, both tables.
    void invariantsOverShapes()
    {
        TestDatabase db;
        seedRandom(77);
        for (int i = 0; i < 120; ++i) {
            const int c = InsertCompetition(2);
            const Table table = TableAtIndex(i % 2);
            const int n = 2 + uniformInt(0, 200);
            const bool cadrage = i % 3 == 0;
            // A full draw has n / 2 matches and one lone team for an odd n.
            int full = n / 2, lacking = n % 2;
            // CountCadrageTeams returns n for a power of two, and then the full draw is kept. For
            // example, 13 teams give full 5 and lacking 3.
            if (cadrage && CountCadrageTeams(n) != n) {
                full = CountCadrageTeams(n) / 2;
                lacking = n - 2 * full;
            }
            // Cadrage passing rows carry score_1 = 0. Some table B rows use -9 waiting places
            // instead of empty sides.
            insertFirstRound(c, table, full, lacking, table == Table::B && i % 4 == 1 ? -9 : 0, cadrage ? 0 : -1);
            const BracketResult r = BuildBracketTemplate(CompetitionState::instance(), c, table, 2, true);
            QCOMPARE(r.status, BracketStatus::Built);
            checkTemplate(c, table);
            if (QTest::currentTestFailed()) {
                qWarning() << "teams" << n << "cadrage" << cadrage << "table" << TableCode(table);
                return;
            }
        }
    }
};

QTEST_MAIN(TestBracket)
#include "tst_bracket.moc"
