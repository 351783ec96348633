/*
 * Draws round 1 of one table and writes it to scores. DrawFirstRound checks inside one transaction
 * that round 1 is empty, reads the teams through ReadTableTeams and has DrawFirstRoundRows build
 * the rows. DrawFirstRoundRows first places each team into a random slot, then picks playing slots
 * at random two by two into pairs, then runs SeparateClubs. SeparateClubs relies on that pair
 * layout: the full pairs come first and at most one half-filled pair comes last. The mixed-club
 * key is folded once and shared by SameClub and SeparateClubs.
 */
#include "draws/firstround.h"
#include "core/codes.h"
#include "core/competitions.h"
#include "core/competitionstate.h"
#include "platform/bulkinsert.h"
#include "platform/database.h"
#include "platform/textfold.h"
#include "platform/random.h"

#include <QHash>

namespace {

const QString& mixedClubKey()
{
    // Folded on the first call only, then reused by every comparison.
    static const QString key = foldText(QStringLiteral("*Panachée"));
    return key;
}

} // namespace

int RandomBetween(int low, int high)
{
    if (high < 0) {
        low = 0;
        high = 9;
    } else if (low > high) {
        // Example: RandomBetween(5, 3) draws from 0 to 3.
        low = 0;
    }
    return uniformInt(low, high);
}

// Example: 13 teams with cadrage: p grows 1, 2, 4, 8 and stops because 16 is not below 13, so 2 ×
// (13 − 8) = 10 play and 3 wait. With 16 teams p is 8, 16 is a power of two and all 16 play. With
// 0 or fewer teams the result is 0.
int FirstRoundPlayers(int teams, bool cadrage)
{
    if (teams <= 1)
        return std::max(0, teams);
    int p = 1;
    while (p * 2 < teams)
        p *= 2;
    const bool powerOfTwo = p * 2 == teams;
    if (!cadrage || powerOfTwo)
        return teams;
    return 2 * (teams - p);
}

bool SameClub(const QString& a, const QString& b)
{
    const QString fa = foldText(a);
    // Comparing only fa with the mixed key is enough, since b must fold to the same text; two
    // mixed-club teams thus never count as one club.
    return fa == foldText(b) && fa != mixedClubKey();
}

void SeparateClubs(std::vector<DrawPair>& pairs, const std::vector<DrawTeam>& teams)
{
    // One key per club, folded once: the mixed-club key matches no club, itself included.
    // Each club's text is folded once, however many teams it has.
    constexpr int kMixed = -1;
    std::vector<int> key(teams.size());
    QHash<QString, int> ids;        // folded text -> key
    QHash<QString, int> asTyped;    // text as read -> key
    for (size_t i = 0; i < teams.size(); ++i) {
        // Teams with the same club text as typed reuse its key without folding again; a mixed club
        // gets kMixed.
        auto typed = asTyped.constFind(teams[i].club);
        if (typed != asTyped.cend()) {
            key[i] = typed.value();
            continue;
        }
        const QString folded = foldText(teams[i].club);
        int k = kMixed;
        if (folded != mixedClubKey()) {
            auto it = ids.constFind(folded);
            if (it == ids.cend())
                it = ids.insert(folded, int(ids.size()));
            k = it.value();
        }
        asTyped.insert(teams[i].club, k);
        key[i] = k;
    }
    // An empty side (-1) maps to -2, which equals neither kMixed nor any club key (0 upward), so
    // it never matches a club.
    auto keyOf = [&](int team) { return team < 0 ? -2 : key[size_t(team)]; };

    // Counts the leading pairs with both sides filled; any later pair is the odd team's pair.
    size_t full = 0;
    while (full < pairs.size() && pairs[full].side1 >= 0 && pairs[full].side2 >= 0)
        ++full;
    const bool oddPair = full < pairs.size();

    for (int side = 1; side <= 2; ++side) {
        auto at = [side](DrawPair& p) -> int& { return side == 1 ? p.side1 : p.side2; };
        auto opposite = [side](DrawPair& p) -> int& { return side == 1 ? p.side2 : p.side1; };
        // Only the side-1 pass admits the odd pair: its side 2 is empty, so the side-2 pass has
        // nothing there to exchange.
        const size_t candidates = side == 1 && oddPair ? full + 1 : full;
        for (size_t k = 0; k < full; ++k) {
            const int club = keyOf(at(pairs[k]));
            if (club == kMixed || club != keyOf(opposite(pairs[k])))
                continue;
            for (size_t m = 0; m < candidates; ++m) {
                if (m == k)
                    continue;
                // Both teams of the candidate are checked, so the moved team does not create a new
                // same-club pair at m.
                if (keyOf(at(pairs[m])) != club && keyOf(opposite(pairs[m])) != club) {
                    std::swap(at(pairs[k]), at(pairs[m]));
                    break;
                }
            }
        }
    }
}

std::vector<FirstRoundRow> DrawFirstRoundRows(const std::vector<DrawTeam>& teams, bool cadrage)
{
    const int n = int(teams.size());
    std::vector<FirstRoundRow> rows;
    if (n <= 1)
        return rows;

    // Placement: every team into a free slot drawn at random.
    std::vector<int> slotTeam(size_t(n), -1);
    std::vector<int> open(static_cast<size_t>(n));
    for (int s = 0; s < n; ++s)
        open[size_t(s)] = s;
    for (int t = 0; t < n; ++t)
        slotTeam[size_t(takeRandomElement(open))] = t;

    // Pairing: the playing teams are picked one by one among the slots not picked yet.
    const int playing = FirstRoundPlayers(n, cadrage);
    // Half the players rounded up: 5 players without cadrage give 3 pairs, the last with side 2
    // left at -1. With cadrage the count 2 × (n − P) is even.
    std::vector<DrawPair> pairs(size_t(playing / 2 + playing % 2));
    std::vector<char> picked(size_t(n), 0);
    for (int s = 0; s < n; ++s)
        open.push_back(s);
    // Even picks fill side 1 and odd picks side 2, so an odd last team lands on side 1 of the last
    // pair.
    for (int k = 0; k < playing; ++k) {
        const int slot = takeRandomElement(open);
        picked[size_t(slot)] = 1;
        DrawPair& p = pairs[size_t(k / 2)];
        (k % 2 == 0 ? p.side1 : p.side2) = slotTeam[size_t(slot)];
    }

    SeparateClubs(pairs, teams);

    // Numbers run on without a gap: with 13 teams and cadrage, matches 1 to 5, then cadrage-bye
    // rows 6 to 8 in slot order.
    int match = 0;
    for (const DrawPair& p : pairs)
        rows.push_back({++match, teams[size_t(p.side1)].team, p.side2 >= 0 ? teams[size_t(p.side2)].team : 0,
                        false});
    for (int s = 0; s < n; ++s)
        if (!picked[size_t(s)])
            rows.push_back({++match, teams[size_t(slotTeam[size_t(s)])].team, 0, true});
    return rows;
}

std::vector<DrawTeam> ReadTableTeams(int competition, Table table)
{
    std::vector<DrawTeam> teams;
    // One pass over the teams in number order; beside each, the club of its own
    // player row with the lowest slot, found through the players' key. A team without
    // a player row has no club. The column from the fixed mapping of the tables.
    const QString sql = QStringLiteral("SELECT v.equipe, (SELECT e.societe FROM equipes e WHERE e.concours = v.concours"
                                       " AND e.equipe = v.equipe ORDER BY e.doublon LIMIT 1)"
                                       " FROM evolution v WHERE v.concours = ? AND v.%1 >= ? ORDER BY v.equipe")
                            .arg(ColumnsOf(table).progress);
    SqlRows q = exec(sql, {competition, EnteredTable});
    while (q.next())
        teams.push_back({q.value(0).toInt(), q.value(1).toString()});
    return teams;
}

FirstRoundResult DrawFirstRound(CompetitionState& state, int competition, Table table, bool cadrage)
{
    FirstRoundResult result;
    // What the draw depends on is read under the write lock.
    Transaction t;
    if (scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 LIMIT 1",
               {competition, TableCode(table)}).isValid()) {
        result.status = FirstRoundStatus::AlreadyDrawn;
        t.commit();   // nothing written
        return result;
    }
    const std::vector<DrawTeam> teams = ReadTableTeams(competition, table);
    result.teams = int(teams.size());
    if (teams.size() <= 1) {
        result.status = FirstRoundStatus::TooFewTeams;
        t.commit();   // nothing written
        return result;
    }
    result.rows = DrawFirstRoundRows(teams, cadrage);

    BulkInsert insert("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Only cadrage byes get score_1 = 0; the odd team's bye keeps team2 = 0 with both scores null.
    for (const FirstRoundRow& r : result.rows)
        insert.add({competition, TableCode(table), 1, r.match, r.team1, r.team2, r.cadrageBye ? QVariant(0) : QVariant(),
                    QVariant()});
    insert.finish();
    // Set after the rows are queued and before commit, so the round and its rows are committed
    // together.
    StoreCurrentRound(state, competition, table, 1);
    t.commit();
    result.status = FirstRoundStatus::Drawn;
    return result;
}
