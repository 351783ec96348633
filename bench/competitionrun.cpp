/*
 * Plays one competition from creation or resumption to its honours list, entering random results
 * through the bench actions or, with a desk, through the real windows. Run drives the flow: it
 * registers teams, draws table A, and then loops, drawing one ready match from PendingPools and
 * entering a result for it. With two tables, table B is drawn once table A's round-1 pool is empty
 * and enough teams are left out. PendingPools mirrors the database's ready matches. After each
 * result, only the rows that the result can have changed are read back. Each result is followed by
 * the finished-bracket check.
 */
#include "bench/competitionrun.h"
#include "bracket/scoresrow.h"
#include "core/codes.h"
#include "core/competitionstate.h"

#include "bench/benchactions.h"
#include "bench/bracketcheck.h"
#include "bench/windowdesk.h"

#include "core/state.h"
#include "platform/database.h"
#include "platform/random.h"

#include <QHash>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A match ready to be played: two real teams, no score yet.
struct Pending {
    // The round and match locate the scores row. Every Pending the pools hold has team1 and team2
    // above 0, because both rescanTable and discoverTeam filter on that.
    Table table = Table::A;
    int round = 0;
    int match = 0;
    int team1 = 0, team2 = 0;
};

// The matches ready to be played, in three pools: table A round 1, table A's
// later rounds, table B. Kept in step with the database after each result by
// reading back the rows that the result can have made ready.
class PendingPools {
public:
    // The enum values index pools_ directly.
    enum Pool { A1 = 0, ALater = 1, B = 2 };

    // Matches are keyed by table and match number, not by round. A second add with the same key is
    // ignored, so a rescan can re-add a match already held without duplicating it.
    void add(const Pending& p)
    {
        const qint64 k = key(p.table, p.match);
        if (where_.contains(k))
            return;
        const int pool = poolOf(p);
        where_.insert(k, {pool, int(pools_[pool].size())});
        pools_[pool].push_back(p);
    }
    // Swap-and-pop. The last entry of the pool fills the removed slot, and its position in where_
    // is updated, so removal costs the same for any pool size. An unknown match is ignored.
    void remove(Table table, int match)
    {
        const auto it = where_.find(key(table, match));
        if (it == where_.end())
            return;
        const auto [pool, index] = *it;
        where_.erase(it);
        auto& v = pools_[pool];
        if (index != int(v.size()) - 1) {
            v[index] = v.back();
            where_[key(v[index].table, v[index].match)] = {pool, index};
        }
        v.pop_back();
    }
    // Keeps the other table's matches and re-adds them, which rebuilds where_ with fresh positions
    // after the pools are emptied.
    void clearTable(Table table)
    {
        std::vector<Pending> keep;
        for (auto& v : pools_)
            for (const Pending& p : v)
                if (p.table != table)
                    keep.push_back(p);
        for (auto& v : pools_)
            v.clear();
        where_.clear();
        for (const Pending& p : keep)
            add(p);
    }
    int size(std::initializer_list<Pool> which) const
    {
        int n = 0;
        for (Pool p : which)
            n += int(pools_[p].size());
        return n;
    }
    // A match chosen at random among the pools named.
    Pending pick(std::initializer_list<Pool> which) const
    {
        // Draws one index uniformly over the named pools taken end to end, then walks them to find
        // its pool. Callers only pick after checking that the named pools are not all empty.
        int i = uniformInt(0, size(which) - 1);
        for (Pool p : which) {
            if (i < int(pools_[p].size()))
                return pools_[p][i];
            i -= int(pools_[p].size());
        }
        return {};
    }
private:
    // The table code goes into the high 32 bits and the match into the low 32. The match is cast
    // to quint32 so that a negative value cannot spill into the table bits. For example, code c
    // and match 5 give c·2^32 + 5.
    static qint64 key(Table table, int match) { return (qint64(TableCode(table)) << 32) | quint32(match); }
    // Table B matches go to B whatever their round; table A splits into round 1 and every later
    // round.
    static int poolOf(const Pending& p) { return p.table == Table::B ? B : p.round == 1 ? A1 : ALater; }
    std::vector<Pending> pools_[3];
    // Maps each key to its pool and its index within that pool, which lets remove find an entry
    // without a search.
    QHash<qint64, std::pair<int, int>> where_;
};

// The match of a scores row to play.
Pending pendingOf(const ScoresRow& r) { return Pending{r.table, r.round, r.match, r.team1, r.team2}; }

// Re-reads a whole table: unplayed rows where both sides hold a team. Byes and matches still
// waiting for a team are left out.
void rescanTable(PendingPools& pools, int competition, Table table)
{
    pools.clearTable(table);
    SqlRows q = exec("SELECT " SCORES_ROW_COLUMNS " FROM scores"
                     " WHERE concours = ? AND tableau = ? AND score_1 IS NULL AND score_2 IS NULL"
                     " AND Equipe_1 > 0 AND Equipe_2 > 0", {competition, TableCode(table)});
    while (q.next())
        if (const std::optional<ScoresRow> r = ScoresRowOf(q))
            pools.add(pendingOf(*r));
}

// The ready matches of the table that hold the team.
void discoverTeam(PendingPools& pools, int competition, Table table, int team)
{
    // One look-up per side, each through the index that leads with that side
    // (the scores are tested here, so that no index of unplayed rows is preferred).
    for (const char* side : {"Equipe_1", "Equipe_2"}) {
        SqlRows q = exec(QStringLiteral("SELECT " SCORES_ROW_COLUMNS
                                          " FROM scores WHERE concours = ? AND tableau = ? AND %1 = ?")
                               .arg(QLatin1String(side)),
                           {competition, TableCode(table), team});
        while (q.next()) {
            const std::optional<ScoresRow> r = ScoresRowOf(q);
            if (r && r->score1.isNull() && r->score2.isNull() && r->team1 > 0 && r->team2 > 0)
                pools.add(pendingOf(*r));
        }
    }
}

// max over no rows is NULL, so an empty file gives 0, which play treats as "create a new one".
int lastCompetition()
{
    const QVariant v = scalar("SELECT max(concours) FROM concours");
    return v.isNull() ? 0 : v.toInt();
}

// Holds one competition's run state. Every decision is rebuilt from the database in play, so a
// resumed run picks up where the rows stand.
class Run {
public:
    Run(const BenchOptions& o, OperationTimings& t, WindowDesk* desk) : options_(o), timings_(t), desk_(desk) {}

    RunResult play(bool resume)
    {
        // A resumed competition that is already finished is treated like none, and a new one is
        // created.
        int c = resume ? lastCompetition() : 0;
        if (c > 0 && CompetitionFinished(c))
            c = 0;
        if (c == 0) {
            OperationTimer t(timings_, "create");
            QString error;
            c = CreateBenchCompetition(options_.tables, &error);
            t.stop();
            if (c == 0)
                return fail(error);
            note(QStringLiteral("competition %1 created").arg(c));
        } else {
            note(QStringLiteral("competition %1 continued").arg(c));
        }
        result_.competition = c;
        competition_ = c;
        CompetitionState& state = CompetitionState::instance();
        if (state.load(c) < 0)
            return fail(QStringLiteral("competition %1 cannot be loaded").arg(c));
        // players_ is kept at least 1, so registered teams always carry a player count.
        tables_ = state.tables() == TablesAAndB ? 2 : 1;
        players_ = std::max(1, state.discipline());

        // Teams are registered only while table A is undrawn. A resumed run that already has a
        // drawn table A keeps its teams as they are.
        if (!BenchTableDrawn(c, Table::A)) {
            if (!registerTeams())
                return result_;
            OperationTimer t(timings_, "draw A");
            QString error;
            const bool drawn = DrawBenchTable(c, Table::A, options_.cadrage, &error);
            t.stop();
            if (!drawn)
                return fail(error);
        }
        rescanTable(pools_, c, Table::A);
        if (tables_ == 2)
            rescanTable(pools_, c, Table::B);
        // A table whose round structure already exists has had its first result, so later results
        // on it only need the targeted discoverTeam reads.
        for (Table table : {Table::A, Table::B})
            built_[TableIndex(table)] = state.roundCount(table) > 0;
        drawnB_ = tables_ == 2 && BenchTableDrawn(c, Table::B);
        // Table B drawn but not yet begun after a resume: a random number of table A results, from
        // 0 up to the count of ready A matches, is played before B matches join the pick.
        if (drawnB_ && !BenchTableBBegun(c))
            holdBack_ = uniformInt(0, pools_.size({PendingPools::A1, PendingPools::ALater}));

        // runLength_ is computed from the team count. For example, 256 teams give 256·3/64 = 12,
        // while 100 teams give 4, which is raised to the floor of 8.
        if (desk_) {
            QString error;
            if (!desk_->open(c, &error))
                return fail(error);
            // The grid windows open and close in runs of about a 32nd of the results.
            runLength_ = std::max(8, options_.teams * 3 / 64);
        }

        using P = PendingPools;
        // Each pass enters at most one result or draws table B, then re-evaluates. The loop ends
        // only when all three pools are empty.
        for (;;) {
            if (tables_ == 2 && !drawnB_) {
                if (pools_.size({P::A1}) > 0) {
                    if (!playOne(pools_.pick({P::A1})))
                        return result_;
                    continue;
                }
                const QList<int> candidates = leftOutOfTableB();
                // Teams already switched in (complement equal to EnteredTable) count toward table
                // B's two teams, together with the left-out teams of negative complement.
                const int taking = scalar("SELECT count(*) FROM evolution WHERE concours = ? AND complement = ?",
                                          {c, EnteredTable}).toInt();
                if (candidates.size() + taking < 2) {
                    // A round 1 drawn with the cadrage can leave a single loser:
                    // table A goes on until table B has two teams.
                    if (pools_.size({P::ALater}) == 0)
                        return fail(QStringLiteral("table B cannot get two teams"));
                    if (!playOne(pools_.pick({P::ALater})))
                        return result_;
                    continue;
                }
                if (!drawTableB(candidates))
                    return result_;
                continue;
            }
            // Right after table B is drawn, table A goes on alone for holdBack_ results while it
            // has ready matches.
            if (holdBack_ > 0 && pools_.size({P::A1, P::ALater}) > 0) {
                --holdBack_;
                if (!playOne(pools_.pick({P::A1, P::ALater})))
                    return result_;
                continue;
            }
            if (pools_.size({P::A1, P::ALater, P::B}) == 0)
                break;
            if (!playOne(pools_.pick({P::A1, P::ALater, P::B})))
                return result_;
        }

        // fillHonours records mismatches in problems and always returns true, so the run always
        // reaches the final check.
        if (!fillHonours())
            return result_;
        if (desk_) {
            timeHonoursWindow();
            desk_->close();
        }
        // A run counts as finished only when no problem was recorded at any step, including the
        // final check.
        result_.problems << CheckFinishedCompetition(c);
        result_.finished = result_.problems.isEmpty();
        return result_;
    }

    void setQuiet(bool q) { quiet_ = q; }

private:
    // The tables the competition plays: A, and B when it has two.
    std::vector<Table> played() const
    {
        return tables_ == 2 ? std::vector<Table>{Table::A, Table::B} : std::vector<Table>{Table::A};
    }
    RunResult fail(const QString& why)
    {
        result_.problems << why;
        return result_;
    }
    void note(const QString& line)
    {
        if (!quiet_)
            QTextStream(stderr) << line << Qt::endl;
    }

    // Registration resumes from the number of evolution rows already stored, so a crash midway
    // neither duplicates nor loses teams.
    bool registerTeams()
    {
        // About one club per eight teams, using lround. For example, 20 teams give lround(2.5) = 3
        // clubs, and 3 teams give 0, which is raised to 1.
        const int clubs = std::max(1, int(std::lround(options_.teams / 8.0)));
        int registered = scalar("SELECT count(*) FROM evolution WHERE concours = ?", {competition_}).toInt();
        while (registered < options_.teams) {
            TeamEntry e;
            e.competition = competition_;
            e.team = NextBenchTeamNumber(competition_);
            e.players = players_;
            e.club = QStringLiteral("Club %1").arg(uniformInt(1, clubs));
            e.tableA = true;
            e.tableB = tables_ == 2;
            QString error;
            // The club check runs when the club box is left, before the save.
            if (!EnsureBenchClub(e.club, &error)) {
                fail(error);
                return false;
            }
            OperationTimer t(timings_, "register team");
            const bool saved = RegisterBenchTeam(e, &error);
            t.stop();
            if (!saved) {
                fail(error);
                return false;
            }
            ++registered;
        }
        return true;
    }

    // Negative complements mark table A losers not yet in table B. The list is ordered by team, so
    // the switches run in a repeatable order.
    QList<int> leftOutOfTableB()
    {
        QList<int> teams;
        SqlRows q = exec("SELECT equipe FROM evolution WHERE concours = ? AND complement < 0 ORDER BY equipe",
                           {competition_});
        while (q.next())
            teams << q.value(0).toInt();
        return teams;
    }

    // Every candidate is switched in before the draw. The first failure stops the run, with its
    // message kept in problems.
    bool drawTableB(const QList<int>& candidates)
    {
        for (int team : candidates) {
            OperationTimer t(timings_, "switch B");
            QString error;
            const bool switched = SwitchIntoTableB(competition_, team, &error);
            t.stop();
            if (!switched) {
                fail(error);
                return false;
            }
        }
        OperationTimer t(timings_, "draw B");
        QString error;
        const bool drawn = DrawBenchTable(competition_, Table::B, options_.cadrage, &error);
        t.stop();
        if (!drawn) {
            fail(error);
            return false;
        }
        drawnB_ = true;
        rescanTable(pools_, competition_, Table::B);
        // At least one table A result follows the draw of table B. At most as many follow as A has
        // ready matches, or one when it has none; the hold-back is skipped in that case.
        holdBack_ = uniformInt(1, std::max(1, pools_.size({PendingPools::A1, PendingPools::ALater})));
        note(QStringLiteral("table B drawn with %1 teams; table A goes on for %2 results")
                 .arg(candidates.size()).arg(holdBack_));
        return true;
    }

    // Builds a random result for the match. The winner and loser that the entry reports drive
    // which rows are read back into the pools.
    bool playOne(const Pending& p)
    {
        ResultEntry e;
        e.competition = competition_;
        e.table = p.table;
        e.round = p.round;
        e.match = p.match;
        e.team1 = p.team1;
        e.team2 = p.team2;
        e.firstWins = uniformInt(0, 1) == 0;
        // Now and then a special result (-1, -2, -3) instead of the loser's points.
        e.loserFigure = uniformInt(1, 20) == 1 ? -uniformInt(1, 3) : uniformInt(0, 12);
        // This is the answer given if the entry asks about table B. Asked questions and yes
        // answers are counted below.
        const bool answerYes = uniformInt(0, 1) == 1;
        // The table's first result also builds its round structure and bracket
        // template: it is timed apart, beside the draw.
        const QString kind = QStringLiteral("%1result %2").arg(built_[TableIndex(p.table)] ? "" : "first ")
                                 .arg(p.table == Table::A ? "A" : "B");
        ResultDone done;
        if (desk_) {
            // Before each result, the grids switch state with a chance of 1 in runLength_.
            if (uniformInt(1, runLength_) == 1)
                desk_->setGridsOpen(!desk_->gridsOpen());
            std::int64_t micros = 0, cpu = 0;
            done = desk_->enter(e, answerYes, &micros, &cpu);
            // A table's first result is labelled "first result A" or "first result B"; later saves
            // are labelled by whether the grids were open.
            if (done.saved)
                timings_.record(!built_[TableIndex(p.table)] ? kind : desk_->gridsOpen() ? QStringLiteral("window save")
                                                                             : QStringLiteral("window save bare"),
                                micros, cpu);
        } else {
            OperationTimer t(timings_, kind);
            done = EnterBenchResult(e, answerYes);
            t.stop();
        }
        if (!done.saved) {
            fail(done.error);
            return false;
        }
        if (done.asked) {
            ++result_.tableBQuestions;
            if (answerYes)
                ++result_.tableBYes;
        }
        ++(p.table == Table::A ? result_.resultsA : result_.resultsB);
        // The match is dropped before the read-back, so only matches that still lack scores can
        // come back.
        pools_.remove(p.table, p.match);
        // The bench's own look-ups, outside the timing, read in one read transaction
        // (they write nothing) so that a result's lock calls are the program's own and
        // one read of the bench's.
        exec("BEGIN DEFERRED");
        // The first result also moved byes forward into later rounds. A full rescan finds those
        // new ready matches, which the winner alone would not reveal.
        if (!built_[TableIndex(p.table)]) {
            // The table's first result moved its byes on too.
            built_[TableIndex(p.table)] = true;
            rescanTable(pools_, competition_, p.table);
        } else {
            discoverTeam(pools_, competition_, p.table, done.winner);
        }
        // A table A loser may now have entered table B, so its ready B matches are looked up as
        // well.
        if (p.table == Table::A && tables_ == 2 && drawnB_)
            discoverTeam(pools_, competition_, Table::B, done.loser);
        exec("COMMIT");
        return true;
    }

    // Both tables are filled under one timer. Each honours winner is then compared with the winner
    // stored in that table's final.
    bool fillHonours()
    {
        HonoursFill fills[2];
        OperationTimer t(timings_, "honours fill");
        for (Table table : played())
            fills[TableIndex(table)] = FillBenchHonours(competition_, table);
        t.stop();
        for (Table table : played()) {
            const TableFinal f = ReadTableFinal(competition_, table);
            if (fills[TableIndex(table)].winner != f.winner)
                result_.problems << QStringLiteral("table %1: the honours list names winner %2, the final's "
                                                   "figures %3").arg(table == Table::A ? "A" : "B")
                                        .arg(fills[TableIndex(table)].winner).arg(f.winner);
        }
        return true;
    }

    // The honours window opened on the finished competition, then its names
    // toggled (each a refill of one grid).
    void timeHonoursWindow()
    {
        desk_->setGridsOpen(false);
        // The honours window is opened five times, and only the last call passes true.
        for (int k = 0; k < 5; ++k) {
            std::int64_t cpu = 0;
            const std::int64_t micros = desk_->openHonours(k == 4, &cpu);
            timings_.record(QStringLiteral("honours window"), micros, cpu);
        }
        // There are four refills. With two tables they alternate A, B, A, B; with one table they
        // all use A. A negative duration is not recorded.
        for (int k = 0; k < 4; ++k) {
            std::int64_t cpu = 0;
            const std::int64_t micros = desk_->refillHonours(TableAtIndex(k % tables_), &cpu);
            if (micros >= 0)
                timings_.record(QStringLiteral("honours refill"), micros, cpu);
        }
        desk_->closeHonours();
    }

    const BenchOptions& options_;
    OperationTimings& timings_;
    WindowDesk* desk_ = nullptr;
    int runLength_ = 8;
    RunResult result_;
    PendingPools pools_;
    int competition_ = 0;
    int tables_ = 1;
    int players_ = 2;
    // Each entry is true once that table has a round structure, meaning its first result has been
    // entered.
    bool built_[2] = {false, false};   // by TableIndex
    bool drawnB_ = false;
    // The number of table A-only results still owed before table B matches join the random pick.
    int holdBack_ = 0;
    bool quiet_ = false;
};
}

// Creates a fresh Run for each call, so pools and counters never carry over between competitions.
RunResult PlayCompetition(const BenchOptions& options, bool resume, OperationTimings& timings, WindowDesk* desk)
{
    Run run(options, timings, desk);
    run.setQuiet(options.quiet);
    return run.play(resume);
}
