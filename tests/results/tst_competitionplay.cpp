// Whole small competitions played to their finals through the result logic. After
// every result each row of scores and evolution, the current rounds and the
// counters are compared with a reference built another way: each later match is
// derived from the bracket template and the results entered so far (who qualified
// from each side, and in which order the qualifiers arrived).
#include "bracket/bracket.h"
#include "core/state.h"
#include "core/competitionstate.h"
#include "draws/firstround.h"
#include "platform/database.h"
#include "results/matchentry.h"
#include "tests/support/testsupport.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>

namespace {

// One result of the reference model. time is the model clock when the result was first entered,
// and a correction keeps it, so the order of arrival does not change.
struct Res {
    int s1 = 0, s2 = 0;   // figures of the row's first and second team
    // Mirrors score_reel in scores.
    bool typed = false;
    long time = 0;
};

// One scores row as the comparison sees it. Scores are QVariant so that NULL (no result yet)
// differs from any number, including 0.
struct RowView {
    int round = 0, e1 = 0, e2 = 0;
    QVariant s1, s2;
    bool typed = false;
    // Two rows match only if their null scores sit in the same places and their non-null scores
    // are equal. A stored 0 therefore never matches an expected NULL.
    bool operator==(const RowView& o) const
    {
        return round == o.round && e1 == o.e1 && e2 == o.e2 && s1.isNull() == o.s1.isNull()
            && s2.isNull() == o.s2.isNull() && (s1.isNull() || s1.toInt() == o.s1.toInt())
            && (s2.isNull() || s2.toInt() == o.s2.toInt()) && typed == o.typed;
    }
};

// Text form of a row for failure messages: round, the two teams, both scores with "null" for NULL,
// and the typed flag.
QString show(const RowView& r)
{
    auto v = [](const QVariant& x) { return x.isNull() ? QStringLiteral("null") : QString::number(x.toInt()); };
    return QStringLiteral("t%1 %2-%3 %4/%5 %6").arg(r.round).arg(r.e1).arg(r.e2).arg(v(r.s1), v(r.s2)).arg(r.typed);
}

// Reference of one table. r1 is round 1 as drawn. tpl is the bracket template, filled from
// tirages_zub at the table's first result. res holds the results by match number. current and
// roundCount are compared with the stored and cached current round and round count.
struct TableModel {
    std::map<int, std::pair<int, int>> r1;          // round 1: match -> (Equipe_1, Equipe_2)
    std::map<int, std::array<int, 3>> tpl;          // template: match -> (round, side 1, side 2)
    std::map<int, Res> res;
    long first = -1;                                // time of the table's first processed result
    int current = 0;
    int roundCount = 0;
    int finalRound() const { return roundCount - 1; }
};

// The team coming out of a match and the time it arrived. Times decide which team becomes Equipe_1
// of a later match.
struct Qualifier {
    int team;
    long time;
};

// Reference of the whole competition. Every row is rebuilt from r1, tpl and res on each call
// rather than read from the database, so the comparison checks the result logic against an
// independent derivation.
class Model {
public:
    int c = 0;
    TableModel t[2];                                // by TableIndex
    // Starting evolution values, used when a team appears in no row of a table.
    std::map<int, int> principal0, complement0;     // values before any result
    // True for a table-A loser waiting to enter table B. Such a team expects complement -1 until
    // it appears in a table-B row.
    std::map<int, bool> candidate;                  // left out of table B (-1)
    long clock = 0;

    TableModel& of(Table table) { return t[TableIndex(table)]; }
    const TableModel& of(Table table) const { return t[TableIndex(table)]; }

    // For a round-1 match, a played match yields the team with 13 at the result's time × 100. A
    // bye (second team 0) qualifies only once the table has a first result, at first × 100 + 1 +
    // the number of earlier byes. For example, a first result at clock 4 gives byes 401, 402…,
    // still before a later result at 500. A waiting place (-9) yields nothing.
    std::optional<Qualifier> qualifier(Table table, int match) const
    {
        const TableModel& T = of(table);
        if (auto it = T.r1.find(match); it != T.r1.end()) {
            const auto [e1, e2] = it->second;
            if (e1 > 0 && e2 > 0) {
                auto r = T.res.find(match);
                if (r == T.res.end())
                    return std::nullopt;
                return Qualifier{r->second.s1 == 13 ? e1 : e2, r->second.time * 100};
            }
            // Byes move on only after the table's first result, all at once and in match order.
            if (e1 > 0 && e2 == 0 && T.first >= 0) {
                int index = 0;
                for (const auto& [m, teams] : T.r1)
                    if (m < match && teams.first > 0 && teams.second == 0)
                        ++index;
                return Qualifier{e1, T.first * 100 + 1 + index};
            }
            return std::nullopt;
        }
        auto it = T.tpl.find(match);
        if (it == T.tpl.end())
            return std::nullopt;
        const auto [round, a, b] = it->second;
        // A template side of 0 means the match has one feeder, whose qualifier passes straight
        // through.
        if (a == 0)
            return qualifier(table, b);
        if (b == 0)
            return qualifier(table, a);
        // A later match has a winner only when its row holds two real teams and a result; a row
        // still waiting (-9) gives none.
        const auto row = templateRow(table, match);
        auto r = T.res.find(match);
        if (!row || row->e2 <= 0 || r == T.res.end())
            return std::nullopt;
        return Qualifier{r->second.s1 == 13 ? row->e1 : row->e2, r->second.time * 100};
    }

    // Template sides are earlier match numbers. One side 0 gives a row with the qualifier against
    // 0. One qualifier of two gives a waiting row with -9 as second team and both scores. Two
    // qualifiers give the earlier arrival as Equipe_1, with the result if one was entered.
    std::optional<RowView> templateRow(Table table, int match) const
    {
        const TableModel& T = of(table);
        const auto [round, a, b] = T.tpl.at(match);
        if (a == 0 || b == 0) {
            const auto q = qualifier(table, a == 0 ? b : a);
            if (!q)
                return std::nullopt;
            return RowView{round, q->team, 0, {}, {}, false};
        }
        auto qa = qualifier(table, a), qb = qualifier(table, b);
        if (!qa && !qb)
            return std::nullopt;
        if (!qa || !qb) {
            const Qualifier q = qa ? *qa : *qb;
            return RowView{round, q.team, -9, -9, -9, false};
        }
        // For example, qa at 500 and qb at 401: qb's team came first and becomes Equipe_1.
        if (qb->time < qa->time)
            std::swap(qa, qb);
        RowView row{round, qa->team, qb->team, {}, {}, false};
        if (auto r = T.res.find(match); r != T.res.end()) {
            row.s1 = r->second.s1;
            row.s2 = r->second.s2;
            row.typed = r->second.typed;
        }
        return row;
    }

    // Round-1 rows first, keeping -9 scores on a waiting place. Then every template row that can
    // already be built. Template matches whose feeders have not qualified produce no row.
    std::map<int, RowView> rows(Table table) const
    {
        std::map<int, RowView> out;
        const TableModel& T = of(table);
        for (const auto& [m, teams] : T.r1) {
            RowView row{1, teams.first, teams.second, {}, {}, false};
            if (teams.second == -9) {
                row.s1 = -9;
                row.s2 = -9;
            } else if (auto r = T.res.find(m); r != T.res.end()) {
                row.s1 = r->second.s1;
                row.s2 = r->second.s2;
                row.typed = r->second.typed;
            }
            out[m] = row;
        }
        for (const auto& [m, def] : T.tpl)
            if (auto row = templateRow(table, m))
                out[m] = *row;
        return out;
    }

    // The highest round in which the team appears in any row of the table. For example, a team in
    // round-1 and round-2 rows gives 2. With no row at all, the supplied starting value is
    // returned.
    int roundReached(Table table, int team, int otherwise) const
    {
        int best = 0;
        for (const auto& [m, row] : rows(table))
            if (row.e1 == team || row.e2 == team)
                best = std::max(best, row.round);
        return best > 0 ? best : otherwise;
    }

    // A table has begun once the model holds any result for it.
    bool begun(Table table) const { return !of(table).res.empty(); }
    bool inTableBRoundOne(int team) const
    {
        for (const auto& [m, teams] : of(Table::B).r1)
            if (teams.first == team || teams.second == team)
                return true;
        return false;
    }
    int counted(Table table, int round) const
    {
        int n = 0;
        for (const auto& [m, row] : rows(table))
            if (row.round == round && row.e1 > 0 && row.e2 > 0 && !row.s1.isNull() && row.s1.toInt() > 0
                && row.s2.toInt() > 0)
                ++n;
        return n;
    }
    // Unplayed rows with a real second team, which is what RemainingMatches must report.
    int remaining(Table table) const
    {
        int n = 0;
        for (const auto& [m, row] : rows(table))
            if (row.s1.isNull() && row.e2 > 0)
                ++n;
        return n;
    }
};

// Reads one table's scores keyed by match number. A repeated match number aborts the run, because
// the map would otherwise hide it.
std::map<int, RowView> storedRows(int c, Table table)
{
    std::map<int, RowView> out;
    SqlRows q = exec("SELECT rencontre, tour, Equipe_1, Equipe_2, score_1, score_2, score_reel FROM scores"
                       " WHERE concours = ? AND tableau = ?", {c, TableCode(table)});
    while (q.next()) {
        const int m = q.value(0).toInt();
        if (out.count(m))
            qFatal("match %d stored twice", m);
        out[m] = RowView{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4), q.value(5),
                         q.value(6).toBool()};
    }
    return out;
}

// Writes a round-1 row directly, bypassing the draw. Scores stay NULL unless given.
void insertRow(int c, Table table, int match, int e1, int e2, QVariant s1 = {}, QVariant s2 = {})
{
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
         " VALUES (?, ?, 1, ?, ?, ?, ?, ?)", {c, TableCode(table), match, e1, e2, s1, s2});
}

} // namespace

class TestCompetitionPlay : public QObject {
    Q_OBJECT
private slots:
    void playsToTheFinals_data();
    void playsToTheFinals();
    void drawnWithTheDrawItself_data();
    void drawnWithTheDrawItself();
    void firstResultMovesEveryByeOn_data();
    void firstResultMovesEveryByeOn();
    void currentRoundMovesForward_data();
    void currentRoundMovesForward();

private:
    bool compare(const Model& m, QString& why);
};

// Compares stored state with the model in this order: each expected row present and equal, no
// extra stored row, the remaining counter, every evolution row, the current rounds (stored and
// cached) and the round counts. It stops at the first difference and describes it in why.
bool TestCompetitionPlay::compare(const Model& m, QString& why)
{
    for (Table table : {Table::A, Table::B}) {
        const auto expected = m.rows(table);
        const auto stored = storedRows(m.c, table);
        for (const auto& [match, row] : expected) {
            auto it = stored.find(match);
            if (it == stored.end()) {
                why = QStringLiteral("table %1 match %2 missing, expected %3").arg(TableCode(table)).arg(match).arg(show(row));
                return false;
            }
            if (!(it->second == row)) {
                why = QStringLiteral("table %1 match %2: stored %3, expected %4")
                          .arg(TableCode(table)).arg(match).arg(show(it->second), show(row));
                return false;
            }
        }
        for (const auto& [match, row] : stored)
            if (!expected.count(match)) {
                why = QStringLiteral("table %1 match %2 unexpected: %3").arg(TableCode(table)).arg(match).arg(show(row));
                return false;
            }
        if (RemainingMatches(m.c, table) != m.remaining(table)) {
            why = QStringLiteral("table %1 counter %2, expected %3")
                      .arg(TableCode(table)).arg(RemainingMatches(m.c, table)).arg(m.remaining(table));
            return false;
        }
    }
    SqlRows q = exec("SELECT equipe, principal, complement FROM evolution WHERE concours = ?", {m.c});
    while (q.next()) {
        const int team = q.value(0).toInt();
        const int p = m.roundReached(Table::A, team, m.principal0.at(team));
        // A team still waiting to enter table B expects -1 until it appears in a table-B row;
        // otherwise it expects its starting value.
        const int cb = m.roundReached(Table::B, team, m.candidate.count(team) && m.candidate.at(team)
                                                   ? -1 : m.complement0.at(team));
        if (q.value(1).toInt() != p || q.value(2).toInt() != cb) {
            why = QStringLiteral("team %1 evolution %2/%3, expected %4/%5")
                      .arg(team).arg(q.value(1).toInt()).arg(q.value(2).toInt()).arg(p).arg(cb);
            return false;
        }
    }
    SqlRows cq = exec("SELECT tourpri, tourcom, nbtours_a, nbtours_b FROM concours WHERE concours = ?", {m.c});
    cq.next();
    if (cq.value(0).toInt() != m.of(Table::A).current || cq.value(1).toInt() != m.of(Table::B).current
        || CompetitionState::instance().currentRound(Table::A) != m.of(Table::A).current || CompetitionState::instance().currentRound(Table::B) != m.of(Table::B).current) {
        why = QStringLiteral("current rounds %1/%2 (cached %3/%4), expected %5/%6")
                  .arg(cq.value(0).toInt()).arg(cq.value(1).toInt()).arg(CompetitionState::instance().currentRound(Table::A)).arg(CompetitionState::instance().currentRound(Table::B))
                  .arg(m.of(Table::A).current).arg(m.of(Table::B).current);
        return false;
    }
    if (cq.value(2).toInt() != m.of(Table::A).roundCount || cq.value(3).toInt() != m.of(Table::B).roundCount
        || CompetitionState::instance().roundCount(Table::A) != m.of(Table::A).roundCount || CompetitionState::instance().roundCount(Table::B) != m.of(Table::B).roundCount) {
        why = QStringLiteral("round counts %1/%2, expected %3/%4")
                  .arg(cq.value(2).toInt()).arg(cq.value(3).toInt()).arg(m.of(Table::A).roundCount).arg(m.of(Table::B).roundCount);
        return false;
    }
    return true;
}

// Four team counts × one or two tables × six seeds give 48 rows.
void TestCompetitionPlay::playsToTheFinals_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("tables");
    QTest::addColumn<unsigned>("seed");
    for (int n : {5, 6, 8, 13})
        for (int tables : {1, 2})
            for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u})
                QTest::addRow("%d teams, %d table(s), seed %u", n, tables, seed) << n << tables << seed;
}

void TestCompetitionPlay::playsToTheFinals()
{
    QFETCH(int, teams);
    QFETCH(int, tables);
    QFETCH(unsigned, seed);
    TestDatabase db(seed);
    BoxScript boxes;
    // The generator mixes seed, team count and table count, so each data row has its own
    // reproducible sequence.
    std::mt19937 rng(seed * 7919u + unsigned(teams) * 31u + unsigned(tables));
    auto chance = [&](int percent) { return int(rng() % 100) < percent; };

    Model m;
    m.c = InsertCompetition(tables);
    InsertTeams(m.c, teams);
    // Round 1 of table A in a shuffled order, the odd team with a bye.
    std::vector<int> order(static_cast<size_t>(teams));
    for (int i = 0; i < teams; ++i)
        order[size_t(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), rng);
    int match = 0;
    for (size_t i = 0; i + 1 < order.size(); i += 2) {
        insertRow(m.c, Table::A, ++match, order[i], order[i + 1]);
        m.of(Table::A).r1[match] = {order[i], order[i + 1]};
    }
    if (teams % 2) {
        insertRow(m.c, Table::A, ++match, order.back(), 0);
        m.of(Table::A).r1[match] = {order.back(), 0};
    }
    // Table A's current round is 1 in the database and the model before the state is loaded, so
    // the cache starts there too.
    exec("UPDATE concours SET tourpri = 1 WHERE concours = ?", {m.c});
    m.of(Table::A).current = 1;
    for (int team = 1; team <= teams; ++team) {
        m.principal0[team] = 1;
        m.complement0[team] = 0;
    }
    int number = m.c;
    QCOMPARE(CompetitionState::instance().load(number), m.c);

    bool tableBDrawn = false;
    // Every candidate enters table B with complement 1 in the database and the model, in shuffled
    // pairs. An odd team left over either waits with -9 as its second team and scores, or gets a
    // bye. Table B's current round is then set to 1 in both the database and the cache.
    auto drawTableB = [&] {
        std::vector<int> in;
        for (int team = 1; team <= teams; ++team)
            if (m.candidate[team]) {
                in.push_back(team);
                m.candidate[team] = false;
                m.complement0[team] = 1;
                exec("UPDATE evolution SET complement = 1 WHERE concours = ? AND equipe = ?", {m.c, team});
            }
        std::shuffle(in.begin(), in.end(), rng);
        int bm = 0;
        for (size_t i = 0; i + 1 < in.size(); i += 2) {
            insertRow(m.c, Table::B, ++bm, in[i], in[i + 1]);
            m.of(Table::B).r1[bm] = {in[i], in[i + 1]};
        }
        if (in.size() % 2) {
            // The odd team waits for a table-A loser or has a bye.
            const bool waits = chance(50);
            insertRow(m.c, Table::B, ++bm, in.back(), waits ? -9 : 0, waits ? QVariant(-9) : QVariant(),
                      waits ? QVariant(-9) : QVariant());
            m.of(Table::B).r1[bm] = {in.back(), waits ? -9 : 0};
        }
        exec("UPDATE concours SET tourcom = 1 WHERE concours = ?", {m.c});
        CompetitionState::instance().setCurrentRound(Table::B, 1);
        m.of(Table::B).current = 1;
        tableBDrawn = true;
    };

    int steps = 0, questions = 0, corrections = 0;
    // Each pass enters one result or one correction, updates the model by the same rules, and
    // compares everything.
    for (;;) {
        QVERIFY2(++steps < 400, "the competition does not end");
        // Table B is drawn at a random step (40 %) once at least two candidates exist.
        if (tables == 2 && !tableBDrawn
            && std::count_if(m.candidate.begin(), m.candidate.end(), [](auto& p) { return p.second; }) >= 2
            && chance(40))
            drawTableB();

        // Matches to play, and played matches that can be corrected.
        std::vector<std::pair<Table, int>> pending, played;
        for (Table table : {Table::A, Table::B})
            for (const auto& [mm, row] : m.rows(table)) {
                if (row.e1 <= 0 || row.e2 <= 0)
                    continue;
                (row.s1.isNull() ? pending : played).push_back({table, mm});
            }
        // When nothing is left to play, table B is drawn if it still can be. Otherwise the
        // competition is over.
        if (pending.empty()) {
            if (tables == 2 && !tableBDrawn
                && std::count_if(m.candidate.begin(), m.candidate.end(), [](auto& p) { return p.second; }) >= 2) {
                drawTableB();
                continue;
            }
            break;
        }
        // In about 15 % of steps, a played match is corrected instead.
        const bool correct = !played.empty() && chance(15);
        const auto [table, mm] = correct ? played[rng() % played.size()] : pending[rng() % pending.size()];
        const RowView row = m.rows(table).at(mm);
        TableModel& T = m.of(table);
        const bool firstWins = chance(50);
        // Negative and zero figures are included alongside ordinary losing scores; the winner
        // always has 13.
        const int loserFigure = int(rng() % 16) - 3;   // -3 .. 12
        const bool typed = chance(70);
        SaveRequest req;
        req.competition = m.c;
        req.table = table;
        req.match = mm;
        req.team1 = row.e1;
        req.team2 = row.e2;
        req.score1 = QString::number(firstWins ? 13 : loserFigure);
        req.score2 = QString::number(firstWins ? loserFigure : 13);
        req.typed = typed;
        req.from = chance(50) ? SaveFrom::Score1 : SaveFrom::Score2;
        const int winner = firstWins ? row.e1 : row.e2;
        const int loser = firstWins ? row.e2 : row.e1;

        const bool isCorrection = T.res.count(mm) > 0;
        const bool firstOfTable = T.first < 0;
        // Before the table's first result, the final round comes from round 1: twice the number of
        // real matches and the number of byes or waiting places. For example, 5 teams give (4, 1).
        // After that, the stored round count is used.
        const int finalRound = firstOfTable
            ? int(RoundStructureFromFirstRound(
                      2 * int(std::count_if(T.r1.begin(), T.r1.end(), [](auto& p) { return p.second.second > 0; })),
                      int(std::count_if(T.r1.begin(), T.r1.end(), [](auto& p) { return p.second.second <= 0; })))
                      .size()) - 1
            : T.finalRound();
        const bool beforeFinal = row.round < finalRound;
        const std::map<int, RowView> before = storedRows(m.c, table);
        // The table-B question is expected only for a new table-A result before the final, with
        // table B drawn but not begun and the loser not already in table B's round 1.
        const bool expectQuestion = table == Table::A && !isCorrection && beforeFinal && tableBDrawn && !m.begun(Table::B)
                                 && !m.inTableBRoundOne(loser);

        ResultSaveOutcome out = SaveMatchResult(CompetitionState::instance(), req);
        // A correction is first answered AskReplace with nothing changed, and is saved only with
        // replaceConfirmed.
        if (isCorrection) {
            // A stored result is replaced only once the operator agreed; nothing before.
            QCOMPARE(out.status, ResultSaveStatus::AskReplace);
            QCOMPARE(storedRows(m.c, table), before);
            req.replaceConfirmed = true;
            out = SaveMatchResult(CompetitionState::instance(), req);
        }
        TableBAnswer answer = TableBAnswer::NotAsked;
        // While the question is pending, the match's score must still be as it was.
        if (expectQuestion) {
            QCOMPARE(out.status, ResultSaveStatus::AskTableB);
            QCOMPARE(storedRows(m.c, table).at(mm).s1.isNull(), row.s1.isNull());   // nothing written yet
            answer = chance(60) ? TableBAnswer::Yes : TableBAnswer::No;
            req.tableB = answer;
            out = SaveMatchResult(CompetitionState::instance(), req);
            ++questions;
        }
        QVERIFY2(out.status == ResultSaveStatus::Saved, qPrintable(out.text));
        QCOMPARE(out.correction, isCorrection ? 1 : 0);
        QCOMPARE(out.winner, winner);

        // The reference follows.
        const long now = ++m.clock;
        // Read from the old result before the next lines overwrite it.
        const bool winnerChanged = isCorrection && ((T.res[mm].s1 == 13) != firstWins);
        Res& r = T.res[mm];
        r.time = isCorrection ? r.time : now;
        r.s1 = firstWins ? 13 : loserFigure;
        r.s2 = firstWins ? loserFigure : 13;
        r.typed = typed;
        if (isCorrection) {
            ++corrections;
            // The old loser (now the winner) hands its table-B places to the new
            // loser, unless it has already played a table-B match.
            const auto playedInB = [&m](int team) {
                for (const auto& [bm, r] : m.rows(Table::B))
                    if ((r.e1 == team || r.e2 == team) && r.e1 > 0 && r.e2 > 0 && !r.s1.isNull())
                        return true;
                return false;
            };
            // A reversed table-A result swaps the two teams' places, candidate flags and starting
            // complements in table B, unless the new winner has already played there.
            if (table == Table::A && winnerChanged && beforeFinal && !playedInB(winner)) {
                for (auto& [bm, teams] : m.of(Table::B).r1) {
                    for (int* side : {&teams.first, &teams.second}) {
                        if (*side == winner)
                            *side = loser;
                        else if (*side == loser)
                            *side = winner;
                    }
                }
                std::swap(m.candidate[winner], m.candidate[loser]);
                std::swap(m.complement0[winner], m.complement0[loser]);
            }
        } else {
            // The table's first result: waiting places in table B become byes, the template is
            // read from tirages_zub, and the round count is fixed.
            if (firstOfTable) {
                T.first = now;
                if (table == Table::B)
                    for (auto& [bm, teams] : T.r1)
                        if (teams.second == -9)
                            teams.second = 0;
                SqlRows tq = exec("SELECT rencontre, tour, Equipe_1, Equipe_2 FROM tirages_zub"
                                    " WHERE concours = ? AND tableau = ?", {m.c, TableCode(table)});
                while (tq.next())
                    T.tpl[tq.value(0).toInt()] = {tq.value(1).toInt(), tq.value(2).toInt(), tq.value(3).toInt()};
                T.roundCount = finalRound + 1;
            }
            // Any result that is not a correction brings the current round up to its own.
            T.current = std::max(T.current, row.round);
            // A table-A loser before the final: before table B is drawn, it becomes a candidate
            // unless it already had complement 1 or more. Answered No, it becomes a candidate.
            // Answered Yes, it takes the first bye or waiting place in table B's round 1, or else
            // a new match numbered one past the last, against 0.
            if (beforeFinal) {
                if (table == Table::A && !m.begun(Table::B) && !m.inTableBRoundOne(loser)) {
                    if (!tableBDrawn) {
                        if (m.complement0[loser] < 1)
                            m.candidate[loser] = true;
                    } else if (answer == TableBAnswer::No) {
                        m.candidate[loser] = true;
                    } else {
                        auto freePlace = std::find_if(m.of(Table::B).r1.begin(), m.of(Table::B).r1.end(), [](auto& p) {
                            return p.second.first > 0 && (p.second.second == 0 || p.second.second == -9);
                        });
                        if (freePlace != m.of(Table::B).r1.end())
                            freePlace->second.second = loser;
                        else
                            m.of(Table::B).r1[m.of(Table::B).r1.rbegin()->first + 1] = {loser, 0};
                        m.candidate[loser] = false;
                    }
                }
            }
        }
        QString why;
        QVERIFY2(compare(m, why), qPrintable(QStringLiteral("step %1 (%2 table %3 match %4): %5")
                                                 .arg(steps).arg(isCorrection ? "correction" : "result")
                                                 .arg(TableCode(table)).arg(mm).arg(why)));
    }
    // No message box was raised during the whole run.
    QVERIFY(boxes.texts.isEmpty());

    // Every table that was played reached its final, and its winner stands there.
    for (Table table : {Table::A, Table::B}) {
        const TableModel& T = m.of(table);
        if (T.r1.size() < 1 || T.first < 0)
            continue;
        const auto rows = m.rows(table);
        int finals = 0;
        for (const auto& [mm, row] : rows)
            if (row.round == T.finalRound()) {
                ++finals;
                QVERIFY(!row.s1.isNull() && !row.s2.isNull());
                QVERIFY(row.e1 > 0 && row.e2 > 0);
            }
        QCOMPARE(finals, 1);
        QVERIFY(std::none_of(rows.begin(), rows.end(), [&](auto& p) { return p.second.round > T.finalRound(); }));
    }
    if (tables == 2)
        QVERIFY(tableBDrawn);
    qInfo("%d results, %d corrections, %d table-B questions", steps - 1, corrections, questions);
}

void TestCompetitionPlay::drawnWithTheDrawItself_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<bool>("cadrage");
    for (int n : {5, 6, 7, 8, 12, 13})
        for (bool cadrage : {false, true})
            QTest::addRow("%d teams%s", n, cadrage ? ", cadrage" : "") << n << cadrage;
}

// Round 1 as the draw writes it (byes, cadrage byes), played to the final with the
// first team always winning: every result goes through, and the winner of the
// final is the only team that reached it unbeaten.
void TestCompetitionPlay::drawnWithTheDrawItself()
{
    QFETCH(int, teams);
    QFETCH(bool, cadrage);
    TestDatabase db;
    BoxScript boxes;
    const int c = InsertCompetition(1);
    InsertTeams(c, teams);
    int number = c;
    CompetitionState::instance().load(number);
    QCOMPARE(DrawFirstRound(CompetitionState::instance(), c, Table::A, cadrage).status, FirstRoundStatus::Drawn);
    int results = 0;
    for (;;) {
        SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2 FROM scores WHERE concours = ? AND tableau = 1"
                           " AND Equipe_1 > 0 AND Equipe_2 > 0 AND score_1 IS NULL ORDER BY rencontre LIMIT 1", {c});
        if (!q.next())
            break;
        SaveRequest req;
        req.competition = c;
        req.table = Table::A;
        req.match = q.value(0).toInt();
        req.team1 = q.value(1).toInt();
        req.team2 = q.value(2).toInt();
        req.score1 = QStringLiteral("13");
        // results % 13 keeps the losing figure between 0 and 12.
        req.score2 = QString::number(results % 13);
        const ResultSaveOutcome out = SaveMatchResult(CompetitionState::instance(), req);
        QVERIFY2(out.status == ResultSaveStatus::Saved, qPrintable(out.text));
        QVERIFY(++results < teams);
    }
    QCOMPARE(results, teams - 1);
    const int finalRound = CompetitionState::instance().roundCount(Table::A) - 1;
    QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND tour = ? AND score_1 IS NOT NULL",
                    {c, finalRound}).toInt(), 1);
    // Both finalists reach the final round in their principal value.
    QCOMPARE(scalar("SELECT count(*) FROM evolution WHERE concours = ? AND principal = ?", {c, finalRound}).toInt(),
             2);
    QCOMPARE(RemainingMatches(c, Table::A), 0);
    QVERIFY(boxes.texts.isEmpty());
}

void TestCompetitionPlay::firstResultMovesEveryByeOn_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<bool>("cadrage");
    QTest::addColumn<unsigned>("seed");
    for (int n : {6, 7, 11, 13, 21, 40})
        for (unsigned seed : {1u, 2u, 3u})
            QTest::addRow("%d teams, cadrage, seed %u", n, seed) << n << true << seed;
    QTest::addRow("9 teams") << 9 << false << 1u;
}

// The table's first result builds the template and moves every round-1 bye on at
// once: each bye team stands in the round-2 match its round-1 match leads to, beside
// the other team that reached it (the first result's winner, another bye team) or a
// place still waiting, and its progress says round 2.
void TestCompetitionPlay::firstResultMovesEveryByeOn()
{
    QFETCH(int, teams);
    QFETCH(bool, cadrage);
    QFETCH(unsigned, seed);
    TestDatabase db(seed);
    const int c = InsertCompetition(1);
    InsertTeams(c, teams);
    int number = c;
    CompetitionState::instance().load(number);
    QCOMPARE(DrawFirstRound(CompetitionState::instance(), c, Table::A, cadrage).status, FirstRoundStatus::Drawn);

    // Byes qualify their first team. Only the first real match is played, and its second team wins
    // 7-13.
    std::map<int, int> qualified;   // round-1 match -> the team that comes out of it
    SqlRows r1 = exec("SELECT rencontre, Equipe_1, Equipe_2 FROM scores WHERE concours = ? AND tableau = 1"
                      " AND tour = 1 ORDER BY rencontre", {c});
    SaveRequest req;
    req.competition = c;
    req.table = Table::A;
    while (r1.next()) {
        const int match = r1.value(0).toInt(), e1 = r1.value(1).toInt(), e2 = r1.value(2).toInt();
        if (e2 == 0)
            qualified[match] = e1;
        else if (req.match == 0) {
            req.match = match;
            req.team1 = e1;
            req.team2 = e2;
            qualified[match] = e2;   // the second team wins
        }
    }
    // At least one bye must exist beside the played match, or the case shows nothing.
    QVERIFY(qualified.size() > 1);
    req.score1 = QStringLiteral("7");
    req.score2 = QStringLiteral("13");
    const ResultSaveOutcome out = SaveMatchResult(CompetitionState::instance(), req);
    QVERIFY2(out.status == ResultSaveStatus::Saved, qPrintable(out.text));

    // Round 2 as the template and the order of arrival make it: the first result's
    // winner first, then the byes in match order.
    std::map<int, RowView> expected;
    // The played match arrives first, then the byes in match order; this is the order that fills
    // Equipe_1 before Equipe_2.
    std::vector<int> arrivals{req.match};
    for (const auto& [match, team] : qualified)
        if (match != req.match)
            arrivals.push_back(match);
    // For each feeder, the round-2 template match it leads to is found. The first arrival gets a
    // waiting row (-9 second team and scores). A second arrival completes the row and both scores
    // become NULL.
    for (int from : arrivals) {
        SqlRows t = exec("SELECT rencontre, Equipe_1, Equipe_2 FROM tirages_zub WHERE concours = ? AND tableau = 1"
                         " AND tour = 2 AND (Equipe_1 = ? OR Equipe_2 = ?)", {c, from, from});
        QVERIFY(t.next());
        QVERIFY2(t.value(1).toInt() != 0 && t.value(2).toInt() != 0, "a round-1 bye faces a bye in round 2");
        // A match number not seen yet starts as a waiting row; a repeated one is completed below.
        auto [it, fresh] = expected.try_emplace(t.value(0).toInt(), RowView{2, qualified.at(from), -9, -9, -9, false});
        if (!fresh) {
            QCOMPARE(it->second.e2, -9);
            it->second = RowView{2, it->second.e1, qualified.at(from), QVariant(), QVariant(), false};
        }
    }
    std::map<int, RowView> stored;
    for (const auto& [match, row] : storedRows(c, Table::A))
        if (row.round == 2)
            stored[match] = row;
    QCOMPARE(stored.size(), expected.size());
    for (const auto& [match, row] : expected) {
        QVERIFY2(stored.count(match), qPrintable(QStringLiteral("round-2 match %1 missing").arg(match)));
        QVERIFY2(stored.at(match) == row, qPrintable(QStringLiteral("round-2 match %1: %2, expected %3")
                                                         .arg(match).arg(show(stored.at(match)), show(row))));
    }
    // Each qualified team has principal 2, and no other team does.
    for (const auto& [match, team] : qualified)
        QCOMPARE(scalar("SELECT principal FROM evolution WHERE concours = ? AND equipe = ?", {c, team}).toInt(), 2);
    QCOMPARE(scalar("SELECT count(*) FROM evolution WHERE concours = ? AND principal = 2", {c}).toInt(),
             int(qualified.size()));
}

void TestCompetitionPlay::currentRoundMovesForward_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("tables");
    QTest::addColumn<bool>("cadrage");
    QTest::addColumn<unsigned>("seed");
    // Four team counts × two table counts × cadrage or not × two seeds give 32 rows.
    for (int n : {5, 9, 13, 17})
        for (int tables : {1, 2})
            for (bool cadrage : {false, true})
                for (unsigned seed : {1u, 2u})
                    QTest::addRow("%d teams, %s%s, seed %u", n, tables == 2 ? "AB" : "A", cadrage ? ", cadrage" : "",
                                  seed)
                        << n << tables << cadrage << seed;
}

// Both tables drawn by the draw itself and played in a random order of their
// matches, with special results and 13-0 in every round: after every result the
// stored and the cached current round of each table is the highest round that a
// result has reached, the final included; it never moves back.
void TestCompetitionPlay::currentRoundMovesForward()
{
    QFETCH(int, teams);
    QFETCH(int, tables);
    QFETCH(bool, cadrage);
    QFETCH(unsigned, seed);
    TestDatabase db(seed);
    BoxScript boxes;
    std::mt19937 rng(seed * 131u + unsigned(teams));
    CompetitionState& state = CompetitionState::instance();
    const int c = InsertCompetition(tables);
    InsertTeams(c, teams, tables == 2 ? 3 : 1);
    state.load(c);
    const std::vector<Table> played =
        tables == 2 ? std::vector<Table>{Table::A, Table::B} : std::vector<Table>{Table::A};
    for (Table table : played)
        QCOMPARE(DrawFirstRound(state, c, table, cadrage).status, FirstRoundStatus::Drawn);
    // After the draw, table A starts at round 1, and table B starts at 1 when drawn and at 0
    // otherwise.
    int expected[2] = {1, tables == 2 ? 1 : 0};   // by TableIndex
    // Cycled by result count: negative, zero and ordinary losing figures all reach every round.
    const int figures[] = {-1, 0, -2, 12, -3, 0, 7};
    for (int results = 0;; ++results) {
        QVERIFY2(results < 4 * teams, "the competition does not end");
        std::vector<std::array<int, 5>> pending;   // table, round, match, team 1, team 2
        SqlRows q = exec("SELECT tableau, tour, rencontre, Equipe_1, Equipe_2 FROM scores WHERE concours = ?"
                           " AND Equipe_1 > 0 AND Equipe_2 > 0 AND score_1 IS NULL", {c});
        while (q.next())
            pending.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                               q.value(4).toInt()});
        if (pending.empty())
            break;
        const auto m = pending[rng() % pending.size()];
        const std::optional<Table> table = TableFromCode(m[0]);
        QVERIFY(table);
        SaveRequest req;
        req.competition = c;
        req.table = table;
        req.match = m[2];
        req.team1 = m[3];
        req.team2 = m[4];
        const bool firstWins = rng() % 2;
        const QString loser = QString::number(figures[results % 7]);
        req.score1 = firstWins ? QStringLiteral("13") : loser;
        req.score2 = firstWins ? loser : QStringLiteral("13");
        req.typed = true;
        // Answering No in advance lets every table-A result save without stopping at the table-B
        // question.
        req.tableB = TableBAnswer::No;
        const ResultSaveOutcome out = SaveMatchResult(state, req);
        QVERIFY2(out.status == ResultSaveStatus::Saved, qPrintable(out.text));
        int& reached = expected[TableIndex(*table)];
        // The expected current round is the highest round any result has reached, so it never
        // decreases.
        reached = std::max(reached, m[1]);
        SqlRows cq = exec("SELECT tourpri, tourcom FROM concours WHERE concours = ?", {c});
        QVERIFY(cq.next());
        const QString at = QStringLiteral("result %1: table %2 round %3").arg(results + 1).arg(m[0]).arg(m[1]);
        const int expectedA = expected[TableIndex(Table::A)], expectedB = expected[TableIndex(Table::B)];
        QVERIFY2(cq.value(0).toInt() == expectedA && state.currentRound(Table::A) == expectedA,
                 qPrintable(at + QStringLiteral(", table A at %1 (cached %2), expected %3")
                                     .arg(cq.value(0).toInt()).arg(state.currentRound(Table::A)).arg(expectedA)));
        QVERIFY2(cq.value(1).toInt() == expectedB && state.currentRound(Table::B) == expectedB,
                 qPrintable(at + QStringLiteral(", table B at %1 (cached %2), expected %3")
                                     .arg(cq.value(1).toInt()).arg(state.currentRound(Table::B)).arg(expectedB)));
    }
    // Every table reached its final.
    for (Table table : played)
        QCOMPARE(expected[TableIndex(table)], state.roundCount(table) - 1);
    QVERIFY(boxes.texts.isEmpty());
}

QTEST_MAIN(TestCompetitionPlay)
#include "tst_competitionplay.moc"
