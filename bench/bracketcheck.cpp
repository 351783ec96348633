/*
 * Checks a bench database for consistency and reads how its brackets ended. Each competition is
 * read from concours, and each table's scores rows become MatchRow values. A chain of checks then
 * compares teams, round structure, template, advances, evolution, current round and figures,
 * adding one text per problem to a shared list instead of stopping. CheckCrashInvariants adds the
 * file's integrity and rows left without a competition, and CheckFinishedCompetition adds what
 * must hold once a bracket is over. An empty list means nothing was found.
 */
#include "bench/bracketcheck.h"
#include "bracket/scoresrow.h"
#include "core/codes.h"

#include "core/state.h"
#include "platform/database.h"

#include <QHash>
#include <QSet>
#include <map>

namespace {

// One scores row as plain numbers. has1 and has2 tell a stored score from a NULL one, because a
// NULL score reads as 0.
struct MatchRow {
    int round = 0;
    int match = 0;
    int team1 = 0, team2 = 0;
    bool has1 = false, has2 = false;
    int score1 = 0, score2 = 0;

    bool played() const
    {
        // A match counts as played only when both teams are real, both scores are stored, and
        // neither score holds the waiting marker.
        return has1 && has2 && score1 != WaitingTeam && score2 != WaitingTeam && team1 > 0 && team2 > 0;
    }
    // A match is waiting when either team, or either stored score, holds the WaitingTeam marker.
    bool waiting() const { return team1 == WaitingTeam || team2 == WaitingTeam || (has1 && score1 == WaitingTeam)
                                  || (has2 && score2 == WaitingTeam); }
    bool pending() const { return team1 > 0 && team2 > 0 && !has1 && !has2; }
    // A bye is one real team facing team 0, and byeTeam then returns that real team.
    bool bye() const { return (team1 > 0 && team2 == 0) || (team1 == 0 && team2 > 0); }
    int byeTeam() const { return team1 > 0 ? team1 : team2; }
    // The higher figure wins, as the score save decides.
    int winner() const { return score2 >= score1 ? team2 : team1; }
    // This uses the same comparison as winner, so the loser is always the other team. On a tie,
    // team 2 is the winner and team 1 the loser.
    int loser() const { return score2 >= score1 ? team1 : team2; }
    bool holds(int team) const { return team1 == team || team2 == team; }
};

QString where(int competition, Table table)
{
    return QStringLiteral("competition %1 table %2").arg(competition).arg(table == Table::A ? "A" : "B");
}

// The match of a scores row.
MatchRow matchOf(const ScoresRow& s)
{
    MatchRow r;
    r.round = s.round;
    r.match = s.match;
    r.team1 = s.team1;
    r.team2 = s.team2;
    r.has1 = !s.score1.isNull();
    r.has2 = !s.score2.isNull();
    r.score1 = s.score1.toInt();
    r.score2 = s.score2.toInt();
    return r;
}

// Rows that ScoresRowOf cannot read are skipped, so every check sees only decoded rows.
std::vector<MatchRow> readRows(int competition, Table table)
{
    std::vector<MatchRow> rows;
    SqlRows q = exec("SELECT " SCORES_ROW_COLUMNS " FROM scores "
                       "WHERE concours = ? AND tableau = ?", {competition, TableCode(table)});
    while (q.next())
        if (const std::optional<ScoresRow> r = ScoresRowOf(q))
            rows.push_back(matchOf(*r));
    return rows;
}

// The concours row of a competition; with no such row, exists stays false and every figure 0. The
// round count of a table includes the winner's structure row, so the final is round count - 1. For
// example, 8 teams give rounds 1 to 3 plus the winner's row 4, a count of 4 and the final in round
// 3.
struct Competition {
    bool exists = false;
    int tables = 0;
    int players = 0;
    int roundA = 0, roundB = 0;
    int countA = 0, countB = 0;
    int roundCount(Table table) const { return table == Table::A ? countA : countB; }
    int currentRound(Table table) const { return table == Table::A ? roundA : roundB; }
    // The tables it plays: A, and B when it has both.
    std::vector<Table> played() const
    {
        return tables == TablesAAndB ? std::vector<Table>{Table::A, Table::B} : std::vector<Table>{Table::A};
    }
};

Competition readCompetition(int competition)
{
    Competition c;
    SqlRows q = exec("SELECT abc, type, tourpri, tourcom, nbtours_a, nbtours_b FROM concours WHERE concours = ?",
                       {competition});
    if (!q.next())
        return c;
    c.exists = true;
    c.tables = q.value(0).toInt();
    // A player count of 0 or less is later reported by checkTeams as an unknown discipline.
    c.players = PlayersPerTeam(q.value(1).toString());
    c.roundA = q.value(2).toInt();
    c.roundB = q.value(3).toInt();
    c.countA = q.value(4).toInt();
    c.countB = q.value(5).toInt();
    return c;
}

void checkTeams(int competition, const Competition& c, QStringList& problems)
{
    if (c.players <= 0) {
        problems << QStringLiteral("competition %1: unknown discipline").arg(competition);
        return;
    }
    // Each team needs one row per player, with doublon running from 0 to players - 1 and no
    // repeats. For example, with 3 players a team needs count 3, min 0, max 2 and 3 distinct
    // values.
    SqlRows q = exec("SELECT equipe, count(*), min(doublon), max(doublon), count(DISTINCT doublon) "
                       "FROM equipes WHERE concours = ? GROUP BY equipe", {competition});
    while (q.next()) {
        const int n = q.value(1).toInt();
        if (n != c.players || q.value(2).toInt() != 0 || q.value(3).toInt() != c.players - 1
            || q.value(4).toInt() != c.players)
            problems << QStringLiteral("competition %1: team %2 has %3 player rows of %4")
                            .arg(competition).arg(q.value(0).toInt()).arg(n).arg(c.players);
    }
    // The link between teams and evolution rows is then checked both ways: a team without an
    // evolution row, and an evolution row without its team.
    q = exec("SELECT DISTINCT q.equipe FROM equipes q WHERE q.concours = ? AND NOT EXISTS "
             "(SELECT 1 FROM evolution e WHERE e.concours = q.concours AND e.equipe = q.equipe)",
             {competition});
    while (q.next())
        problems << QStringLiteral("competition %1: team %2 has no evolution row")
                        .arg(competition).arg(q.value(0).toInt());
    q = exec("SELECT e.equipe FROM evolution e WHERE e.concours = ? AND NOT EXISTS "
             "(SELECT 1 FROM equipes q WHERE q.concours = e.concours AND q.equipe = e.equipe)",
             {competition});
    while (q.next())
        problems << QStringLiteral("competition %1: evolution row of team %2 without its team")
                        .arg(competition).arg(q.value(0).toInt());
}

// Round structure, template and round count of one table agree with each other
// and with round 1.
void checkStructure(int competition, Table table, const Competition& c, const std::vector<MatchRow>& rows,
                    QStringList& problems)
{
    // Structure rows must run 1, 2, 3 and so on in order, and their number must equal the round
    // count stored on the competition. On a mismatch the rest of this check is skipped, since rows
    // cannot be matched to rounds.
    const int count = c.roundCount(table);
    std::vector<int> entering, playing, byes;
    SqlRows q = exec("SELECT tour, nbequipes, jouent, exempts FROM tnequipes WHERE concours = ? AND tableau = ? "
                       "ORDER BY tour", {competition, TableCode(table)});
    int expectRound = 1;
    bool ordered = true;
    while (q.next()) {
        if (q.value(0).toInt() != expectRound++)
            ordered = false;
        entering.push_back(q.value(1).toInt());
        playing.push_back(q.value(2).toInt());
        byes.push_back(q.value(3).toInt());
    }
    const int stored = int(entering.size());
    if (stored != count) {
        problems << QStringLiteral("%1: round count %2 but %3 structure rows").arg(where(competition, table))
                        .arg(count).arg(stored);
        return;
    }
    const int templateRows = scalar("SELECT count(*) FROM tirages_zub WHERE concours = ? AND tableau = ?",
                                    {competition, TableCode(table)}).toInt();
    // A table with no structure must hold no template rows either.
    if (count == 0) {
        if (templateRows != 0)
            problems << QStringLiteral("%1: template rows without a round structure").arg(where(competition, table));
        return;
    }
    if (!ordered)
        problems << QStringLiteral("%1: structure rounds not numbered 1..%2").arg(where(competition, table)).arg(count);
    // The last structure row stands for the winner: one team entering and none playing.
    if (entering.back() != 1 || playing.back() != 0)
        problems << QStringLiteral("%1: the last structure row is not the winner's").arg(where(competition, table));
    // The template covers round 2 up to the final, with one row per match and one per bye. For
    // example, a round 2 with 4 playing and 1 bye needs 3 rows, and a final with 2 playing needs
    // 1, so 4 rows in all.
    int expected = 0;
    for (int i = 1; i + 1 < stored; ++i)   // rounds 2 .. final
        expected += playing[i] / 2 + byes[i];
    if (templateRows != expected)
        problems << QStringLiteral("%1: %2 template rows, the structure needs %3")
                        .arg(where(competition, table)).arg(templateRows).arg(expected);
    int firstRound = 0;
    for (const MatchRow& r : rows)
        if (r.round == 1)
            ++firstRound;
    // Round 1 is not in the template, but its scores rows must count its matches and byes the same
    // way.
    if (firstRound != playing[0] / 2 + byes[0])
        problems << QStringLiteral("%1: round 1 holds %2 rows, its structure %3")
                        .arg(where(competition, table)).arg(firstRound).arg(playing[0] / 2 + byes[0]);
}

// Every decided match (played, or a bye once the table has its structure) of a
// round before the final has its team in the next match of the template.
void checkAdvances(int competition, Table table, const Competition& c, const std::vector<MatchRow>& rows,
                   QStringList& problems)
{
    const int count = c.roundCount(table);
    // With no structure, only the first played match found is reported, and the check stops there.
    if (count == 0) {
        for (const MatchRow& r : rows)
            if (r.played()) {
                problems << QStringLiteral("%1: match %2 played but the table has no round structure")
                                .arg(where(competition, table)).arg(r.match);
                break;
            }
        return;
    }
    const int finalRound = count - 1;
    QHash<int, int> next;   // match -> the template match its winner goes to
    SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2 FROM tirages_zub WHERE concours = ? AND tableau = ?",
                       {competition, TableCode(table)});
    // Each template row names its own match and up to two source matches that feed it; a source of
    // 0 or less feeds nothing. A source named twice is reported, and the later row wins.
    while (q.next()) {
        for (int side = 1; side <= 2; ++side) {
            const int source = q.value(side).toInt();
            if (source <= 0)
                continue;
            if (next.contains(source))
                problems << QStringLiteral("%1: match %2 feeds two template matches")
                                .arg(where(competition, table)).arg(source);
            next.insert(source, q.value(0).toInt());
        }
    }
    QHash<int, const MatchRow*> byMatch;
    for (const MatchRow& r : rows) {
        if (byMatch.contains(r.match))
            problems << QStringLiteral("%1: match number %2 stands twice").arg(where(competition, table)).arg(r.match);
        // These pointers point into rows, which is not changed while byMatch is used.
        byMatch.insert(r.match, &r);
    }
    // A match after the final is reported, and the final itself feeds nothing. A match that is
    // neither played nor a bye has no team to follow yet and is skipped.
    for (const MatchRow& r : rows) {
        if (r.round > finalRound) {
            problems << QStringLiteral("%1: match %2 of round %3 lies after the final (round %4)")
                            .arg(where(competition, table)).arg(r.match).arg(r.round).arg(finalRound);
            continue;
        }
        if (r.round == finalRound)
            continue;
        int team = 0;
        if (r.played())
            team = r.winner();
        else if (r.bye())
            team = r.byeTeam();
        else
            continue;
        const auto n = next.constFind(r.match);
        if (n == next.cend()) {
            problems << QStringLiteral("%1: match %2 has no next match in the template")
                            .arg(where(competition, table)).arg(r.match);
            continue;
        }
        const MatchRow* target = byMatch.value(*n, nullptr);
        // The advancing team may stand on either side of its next match. A next match with no
        // scores row is reported the same way as a missing team.
        if (!target || !target->holds(team))
            problems << QStringLiteral("%1: team %2 of match %3 (round %4) is missing from its next match %5")
                            .arg(where(competition, table)).arg(team).arg(r.match).arg(r.round).arg(*n);
    }
}

// Each team's principal (table A) or complement (table B) is the last round it
// stands in, and a team stands in a drawn table exactly when its value is 1 or more.
void checkEvolution(int competition, Table table, const std::vector<MatchRow>& rows, QStringList& problems)
{
    // lastRound keeps the highest round each real team stands in. perRound counts a team's
    // appearances in each round and reports the team once, when its count reaches 2.
    std::map<int, int> lastRound;
    std::map<std::pair<int, int>, int> perRound;
    for (const MatchRow& r : rows) {
        for (int team : {r.team1, r.team2}) {
            if (team <= 0)
                continue;
            int& last = lastRound[team];
            last = std::max(last, r.round);
            if (++perRound[{team, r.round}] == 2)
                problems << QStringLiteral("%1: team %2 stands twice in round %3")
                                .arg(where(competition, table)).arg(team).arg(r.round);
        }
    }
    // A table counts as drawn as soon as it holds any scores row.
    const bool drawn = !rows.empty();
    SqlRows q = exec(QStringLiteral("SELECT equipe, %1 FROM evolution WHERE concours = ?")
                           .arg(table == Table::A ? "principal" : "complement"), {competition});
    QSet<int> known;
    while (q.next()) {
        const int team = q.value(0).toInt();
        const int value = q.value(1).toInt();
        known.insert(team);
        const auto it = lastRound.find(team);
        // In an undrawn table, values up to 1 pass and only a round beyond 1 is wrong. In a drawn
        // table, a team in no match must hold less than 1, and a team in a match must hold exactly
        // its last round; a team last seen in round 3 needs 3.
        if (!drawn) {
            if (value > 1)
                problems << QStringLiteral("%1: team %2 has reached round %3 of an undrawn table")
                                .arg(where(competition, table)).arg(team).arg(value);
        } else if (it == lastRound.end()) {
            if (value >= 1)
                problems << QStringLiteral("%1: team %2 is entered (%3) but stands in no match")
                                .arg(where(competition, table)).arg(team).arg(value);
        } else if (value != it->second) {
            problems << QStringLiteral("%1: team %2 has evolution %3 but its last match is in round %4")
                            .arg(where(competition, table)).arg(team).arg(value).arg(it->second);
        }
    }
    for (const auto& [team, round] : lastRound)
        if (!known.contains(team))
            problems << QStringLiteral("%1: team %2 stands in a match but has no evolution row")
                            .arg(where(competition, table)).arg(team);
}

void checkCurrentRound(int competition, Table table, const Competition& c, const std::vector<MatchRow>& rows,
                       QStringList& problems)
{
    // Once a table holds rows, the competition's current round for that table must be at least 1.
    if (!rows.empty() && c.currentRound(table) < 1)
        problems << QStringLiteral("%1: drawn but its current round is %2")
                        .arg(where(competition, table)).arg(c.currentRound(table));
}

void checkFigures(int competition, Table table, const std::vector<MatchRow>& rows, QStringList& problems)
{
    for (const MatchRow& r : rows) {
        if (!r.played())
            continue;
        // A played match must read 13 against a figure from -3 to 12. For example, 13-7 and -2-13
        // pass, while 13-13 and 12-10 fail.
        const int high = std::max(r.score1, r.score2), low = std::min(r.score1, r.score2);
        if (high != 13 || low < -3 || low > 12)
            problems << QStringLiteral("%1: match %2 holds the figures %3-%4")
                            .arg(where(competition, table)).arg(r.match).arg(r.score1).arg(r.score2);
    }
}
}

QStringList CheckDatabaseIntegrity()
{
    QStringList problems;
    // SQLite's integrity_check returns the single row "ok" when it finds nothing. Any other rows
    // are joined into one problem.
    SqlRows q = exec("PRAGMA integrity_check");
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString();
    if (lines != QStringList{QStringLiteral("ok")})
        problems << QStringLiteral("integrity_check: %1").arg(lines.join("; "));
    return problems;
}

QStringList CheckCompetitionWhole(int competition)
{
    QStringList problems;
    const Competition c = readCompetition(competition);
    if (!c.exists)
        return {QStringLiteral("competition %1 does not exist").arg(competition)};
    checkTeams(competition, c, problems);
    // Table B is checked even for a competition that plays only A. There its round count of 0
    // allows no structure or template rows.
    for (Table table : {Table::A, Table::B}) {
        const std::vector<MatchRow> rows = readRows(competition, table);
        checkStructure(competition, table, c, rows, problems);
        checkAdvances(competition, table, c, rows, problems);
        checkEvolution(competition, table, rows, problems);
        checkCurrentRound(competition, table, c, rows, problems);
        checkFigures(competition, table, rows, problems);
    }
    return problems;
}

QStringList CheckCrashInvariants()
{
    QStringList problems = CheckDatabaseIntegrity();
    SqlRows q = exec("SELECT concours FROM concours ORDER BY concours");
    QList<int> competitions;
    while (q.next())
        competitions << q.value(0).toInt();
    for (int competition : competitions)
        problems << CheckCompetitionWhole(competition);
    // Rows of a competition that no longer exists (a deletion cut short).
    for (const char* table : {"equipes", "evolution", "scores", "tnequipes", "tirages_zub"}) {
        // Rows with concours 0 are left aside. Every other competition number must exist in
        // concours.
        const int orphans = scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE concours <> 0 AND concours NOT IN "
                                                  "(SELECT concours FROM concours)").arg(table)).toInt();
        if (orphans > 0)
            problems << QStringLiteral("%1 rows of table %2 belong to no competition").arg(orphans).arg(table);
    }
    return problems;
}

TableFinal ReadTableFinal(int competition, Table table)
{
    TableFinal f;
    f.table = table;
    const Competition c = readCompetition(competition);
    const int count = c.roundCount(table);
    // Fewer than two structure rows means there is no final. For example, a count of 4 puts the
    // final in round 3.
    if (count < 2)
        return f;
    f.round = count - 1;
    SqlRows q = exec("SELECT " SCORES_ROW_COLUMNS " FROM scores "
                       "WHERE concours = ? AND tableau = ? AND tour = ?", {competition, TableCode(table), f.round});
    if (!q.next())
        return f;
    const std::optional<ScoresRow> s = ScoresRowOf(q);
    if (!s)
        return f;
    const MatchRow r = matchOf(*s);
    if (q.next())
        return f;   // two rows in the final's round: no single final
    f.match = r.match;
    // winner and finalist are filled in only for a played final. Otherwise played stays false and
    // the two stay as TableFinal starts them.
    if (r.played()) {
        f.played = true;
        f.winner = r.winner();
        f.finalist = r.loser();
    }
    return f;
}

namespace {
// Counts the open matches: two real teams with a score missing, where team 2 is not the bye
// marker. A team or score holding the waiting marker also counts as open.
int openMatches(int competition)
{
    return scalar("SELECT count(*) FROM scores WHERE concours = ? AND ("
                  "(Equipe_1 > 0 AND Equipe_2 <> ? AND (score_1 IS NULL OR score_2 IS NULL))"
                  " OR Equipe_1 = ? OR Equipe_2 = ? OR score_1 = ? OR score_2 = ?)",
                  {competition, ByeTeam, WaitingTeam, WaitingTeam, WaitingTeam, WaitingTeam}).toInt();
}
}

bool CompetitionFinished(int competition)
{
    const Competition c = readCompetition(competition);
    // A missing competition is never finished. Otherwise it is finished once nothing is open and
    // the final of each table it plays has been played.
    if (!c.exists || openMatches(competition) > 0)
        return false;
    for (Table table : c.played())
        if (!ReadTableFinal(competition, table).played)
            return false;
    return true;
}

QStringList CheckFinishedCompetition(int competition)
{
    QStringList problems = CheckCompetitionWhole(competition);
    const Competition c = readCompetition(competition);
    if (!c.exists)
        return problems;
    if (const int open = openMatches(competition); open > 0)
        problems << QStringLiteral("competition %1: %2 matches still to play or waiting for a team")
                        .arg(competition).arg(open);
    // Every real team standing anywhere in table B, used below for the teams that lost in table A.
    QSet<int> inTableB;
    for (const MatchRow& r : readRows(competition, Table::B))
        for (int team : {r.team1, r.team2})
            if (team > 0)
                inTableB.insert(team);
    QSet<int> lostInTableA;
    for (Table table : c.played()) {
        const TableFinal f = ReadTableFinal(competition, table);
        // A table without a final, or with an unplayed final, is reported, and its loss count is
        // skipped.
        if (f.round < 1) {
            problems << QStringLiteral("%1: no round structure").arg(where(competition, table));
            continue;
        }
        if (!f.played) {
            problems << QStringLiteral("%1: the final (round %2) is not played").arg(where(competition, table))
                            .arg(f.round);
            continue;
        }
        // Each real team of the table starts at 0 losses and gains one per played match it lost.
        // In a finished table the winner has 0 and every other team exactly 1.
        std::map<int, int> losses;
        for (const MatchRow& r : readRows(competition, table)) {
            for (int team : {r.team1, r.team2})
                if (team > 0)
                    losses.emplace(team, 0);
            if (r.played()) {
                ++losses[r.loser()];
                if (table == Table::A)
                    lostInTableA.insert(r.loser());
            }
        }
        for (const auto& [team, lost] : losses) {
            const int expected = team == f.winner ? 0 : 1;
            if (lost != expected)
                problems << QStringLiteral("%1: team %2 lost %3 matches (winner %4)")
                                .arg(where(competition, table)).arg(team).arg(lost).arg(f.winner);
        }
    }
    if (c.tables == TablesAAndB || !lostInTableA.isEmpty()) {
        SqlRows q = exec("SELECT equipe, complement FROM evolution WHERE concours = ?", {competition});
        while (q.next()) {
            const int team = q.value(0).toInt();
            const int complement = q.value(1).toInt();
            // A team that lost in table A and stands nowhere in table B must hold complement -1 or
            // 0.
            if (lostInTableA.contains(team) && !inTableB.contains(team) && complement != -1 && complement != 0)
                problems << QStringLiteral("competition %1: team %2 lost in table A, is not in table B, "
                                           "and holds complement %3").arg(competition).arg(team).arg(complement);
        }
    }
    return problems;
}
