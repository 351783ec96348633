#include "bracket/advance.h"
#include "bracket/nextmatch.h"
#include "bracket/scoresrow.h"
#include "platform/bulkinsert.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <optional>

namespace {

// ---- One winner ------------------------------------------------------------

// The steps a winner may take: one per round the table has, or a bound that no
// table reaches while its structure is not stored.
int stepBound(int competition, Table table)
{
    const int stored = StoredRoundCount(competition, table);
    return stored > 0 ? stored : 64;
}

// The next match of `from`; a template without it cannot carry the winner on.
NextMatch nextMatchOf(int competition, Table table, int from)
{
    const std::optional<NextMatch> next = ReadNextMatch(competition, table, from);
    if (!next)
        throw ProgressionError(QStringLiteral("La suite de la rencontre %1 manque dans le tableau.").arg(from));
    return *next;
}

// The scores row of a match of the table, when it is stored.
std::optional<ScoresRow> readMatch(int competition, Table table, int match)
{
    SqlRows q = exec("SELECT " SCORES_ROW_COLUMNS " FROM scores WHERE concours = ? AND tableau = ?"
                     " AND rencontre = ? LIMIT 1",
                     {competition, TableCode(table), match});
    if (!q.next())
        return std::nullopt;
    return ScoresRowOf(q);
}

// The row of a next match not stored yet, holding the team: facing a bye, or a
// place waiting for the other qualifier.
void openNextMatch(int competition, Table table, const NextMatch& next, int team)
{
    if (next.facesBye)
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
             " VALUES (?, ?, ?, ?, ?, 0, NULL, NULL)",
             {competition, TableCode(table), next.round, next.match, team});
    else
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
             " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {competition, TableCode(table), next.round, next.match, team, WaitingTeam, WaitingTeam, WaitingTeam});
}

// The team takes the waiting place of a stored row, whose scores are cleared.
void fillWaitingPlace(const ScoresRow& row, int team)
{
    exec("UPDATE scores SET Equipe_2 = ?, score_1 = NULL, score_2 = NULL WHERE rowid = ?", {team, row.rowid});
}

// What the winner does once placed in a next match.
enum class Placed {
    Stays,        // it plays there
    PassesBye,    // the other side is a bye: it goes straight on
};

// Places the team into its next match: opens the row, takes the waiting place, or
// finds it there already. A row already holding two other teams refuses it.
Placed placeInNextMatch(int competition, Table table, const NextMatch& next, int team)
{
    const std::optional<ScoresRow> row = readMatch(competition, table, next.match);
    if (!row) {
        openNextMatch(competition, table, next, team);
        return next.facesBye ? Placed::PassesBye : Placed::Stays;
    }
    if (row->team1 == team || row->team2 == team) {
        // Already there (a bye team moved on before): go on only through its bye.
        return row->team2 == ByeTeam && next.facesBye ? Placed::PassesBye : Placed::Stays;
    }
    if (row->team2 == WaitingTeam && row->team1 > 0 && !next.facesBye) {
        fillWaitingPlace(*row, team);
        return Placed::Stays;
    }
    throw ProgressionError(QStringLiteral("La rencontre %1 est déjà complète : l'équipe %2 ne peut pas y entrer.")
                               .arg(next.match)
                               .arg(team));
}

// The round the team has reached in the table (evolution, the table's column from
// the fixed mapping of the tables, core/codes.h).
void recordRoundReached(int competition, Table table, int team, int round)
{
    exec(QStringLiteral("UPDATE evolution SET %1 = ? WHERE concours = ? AND equipe = ?").arg(ColumnsOf(table).progress),
         {round, competition, team});
}

// ---- The byes of a round ---------------------------------------------------

struct Bye {
    int match = 0;
    int team = 0;
};

// The round's rows with a single real team, in match order. Through the two team
// keys of the round (a row without any team is no bye).
std::vector<Bye> readByes(int competition, Table table, int round)
{
    std::vector<Bye> byes;
    SqlRows q = exec("SELECT " SCORES_ROW_COLUMNS " FROM scores"
                     " WHERE concours = ? AND tableau = ? AND tour = ? AND Equipe_2 = ?"
                     " UNION ALL SELECT " SCORES_ROW_COLUMNS " FROM scores"
                     " WHERE concours = ? AND tableau = ? AND tour = ? AND Equipe_1 = ? AND Equipe_2 <> ?",
                     {competition, TableCode(table), round, ByeTeam, competition, TableCode(table), round, ByeTeam,
                      ByeTeam});
    while (q.next()) {
        const std::optional<ScoresRow> r = ScoresRowOf(q);
        if (!r)
            continue;
        const int team = r->team1 == ByeTeam ? r->team2 : r->team1;
        if (team > 0)
            byes.push_back({r->match, team});
    }
    std::sort(byes.begin(), byes.end(), [](const Bye& a, const Bye& b) { return a.match < b.match; });
    return byes;
}

// A row of the next round, as it stands and as the byes leave it.
struct Place {
    qint64 row = 0;   // 0: a row to insert
    int team1 = 0;
    int team2 = 0;
    bool changed = false;
};

// The next round's rows, by match, and the teams standing in them.
struct NextRound {
    std::map<int, Place> places;
    QSet<int> teams;
};

// The next round's rows as they stand (the first result's winner may be there).
NextRound readNextRound(int competition, Table table, int round)
{
    NextRound next;
    SqlRows q = exec("SELECT " SCORES_ROW_COLUMNS " FROM scores WHERE concours = ? AND tableau = ?"
                     " AND tour = ?", {competition, TableCode(table), round});
    while (q.next()) {
        const std::optional<ScoresRow> r = ScoresRowOf(q);
        if (!r)
            continue;
        next.places[r->match] = {r->rowid, r->team1, r->team2, false};
        next.teams << r->team1 << r->team2;
    }
    return next;
}

// What placing the byes opened and moved.
struct ByesPlaced {
    std::vector<int> opened;   // the matches of the rows to insert, in the order the byes open them
    std::vector<int> moved;    // the teams moved on
};

// Places each bye not moved on yet into its next match (leadsTo, by the bye's match)
// in `next`: a row it opens, or the waiting place of one opened before. False when a
// bye's next match is not as the template promises; `next` is then left part-placed.
bool placeByes(const std::vector<Bye>& byes, const QHash<int, NextMatch>& leadsTo, NextRound* next,
               ByesPlaced* placed)
{
    for (const Bye& b : byes) {
        if (next->teams.contains(b.team))
            continue;   // moved on already
        const auto to = leadsTo.constFind(b.match);
        if (to == leadsTo.cend() || to->facesBye)
            return false;
        auto at = next->places.find(to->match);
        if (at == next->places.end()) {
            next->places[to->match] = {0, b.team, WaitingTeam, true};
            placed->opened.push_back(to->match);
        } else if (at->second.team1 > 0 && at->second.team2 == WaitingTeam) {
            at->second.team2 = b.team;
            at->second.changed = true;
        } else {
            return false;
        }
        next->teams << b.team;
        placed->moved.push_back(b.team);
    }
    return true;
}

// The step-by-step way: each bye not in the next round yet goes through AdvanceWinner.
void advanceOneByOne(int competition, Table table, int round, const std::vector<Bye>& byes)
{
    for (const Bye& b : byes) {
        if (!scalar("SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = ? AND Equipe_1 = ?"
                    " UNION ALL SELECT 1 FROM scores WHERE concours = ? AND tableau = ? AND tour = ?"
                    " AND Equipe_2 = ? LIMIT 1",
                    {competition, TableCode(table), round + 1, b.team, competition, TableCode(table), round + 1, b.team})
                 .isValid())
            AdvanceWinner(competition, table, b.match, b.team);
    }
}

// Writes the next round as the byes leave it: the rows opened, in order, then the
// waiting places they filled.
void storeNextRound(int competition, Table table, int round, const NextRound& next, const std::vector<int>& opened)
{
    BulkInsert insert("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int match : opened) {
        const Place& p = next.places.at(match);
        const QVariant score = p.team2 == WaitingTeam ? QVariant(WaitingTeam) : QVariant();
        insert.add({competition, TableCode(table), round, match, p.team1, p.team2, score, score});
    }
    insert.finish();
    for (const auto& [match, p] : next.places)
        if (p.changed && p.row != 0)
            exec("UPDATE scores SET Equipe_2 = ?, score_1 = NULL, score_2 = NULL WHERE rowid = ?", {p.team2, p.row});
}

// The round the teams have reached in the table, in one statement (the column from
// the fixed mapping of the tables, core/codes.h).
void recordRoundReached(int competition, Table table, const std::vector<int>& teams, int round)
{
    if (teams.empty())
        return;
    QByteArray list = "[";
    for (int team : teams)
        list += (list.size() > 1 ? "," : "") + QByteArray::number(team);
    list += ']';
    exec(QStringLiteral("UPDATE evolution SET %1 = ? WHERE concours = ? AND equipe IN (SELECT value FROM json_each(?))")
             .arg(ColumnsOf(table).progress),
         {round, competition, QString::fromLatin1(list)});
}

} // namespace

void AdvanceWinner(int competition, Table table, int match, int team, int roundCount)
{
    if (team <= 0)
        throw ProgressionError(QStringLiteral("Seule une équipe réelle peut passer au tour suivant."));
    Transaction t;
    const int bound = roundCount > 0 ? roundCount : stepBound(competition, table);
    int from = match;
    NextMatch next;
    for (int step = 0;; ++step) {
        if (step >= bound)
            throw ProgressionError(QStringLiteral("La suite du tableau ne se termine pas (rencontre %1).").arg(match));
        next = nextMatchOf(competition, table, from);
        if (placeInNextMatch(competition, table, next, team) == Placed::Stays)
            break;
        from = next.match;
    }
    recordRoundReached(competition, table, team, next.round);
    t.commit();
}

void AdvanceByes(int competition, Table table, int round, const std::vector<TemplateMatch>& bracket)
{
    Transaction t;
    const std::vector<Bye> byes = readByes(competition, table, round);
    if (!byes.empty()) {
        NextRound next = readNextRound(competition, table, round + 1);
        ByesPlaced placed;
        if (placeByes(byes, NextMatchesFrom(bracket, round), &next, &placed)) {
            storeNextRound(competition, table, round + 1, next, placed.opened);
            recordRoundReached(competition, table, placed.moved, round + 1);
        } else {
            advanceOneByOne(competition, table, round, byes);
        }
    }
    t.commit();
}
