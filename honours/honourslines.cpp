#include "honours/honourslines.h"

#include "core/messages.h"
#include "platform/database.h"

#include <QHash>
#include <cmath>

namespace {
// Pads with blanks or cuts to exactly n characters.
QString fitTo(const QString& text, int n)
{
    return text.left(n).leftJustified(n, QLatin1Char(' '));
}

// The side of each team, built once from its first player and shared by every line
// of the table that names the team (a team stands in one line per round it reaches).
class SideCache {
public:
    SideCache(const HonoursPlayers& players, bool showNames) : players_(players), showNames_(showNames) {}
    HonoursSide side(int team)
    {
        auto it = sides_.constFind(team);
        if (it != sides_.constEnd())
            return *it;
        const HonoursPlayers::Player* p = players_.find(team);
        if (!p)   // team deleted after its match was drawn: number only
            return *sides_.insert(team, MakeHonoursSide(team, QString(), QString(), QString(), showNames_));
        return *sides_.insert(team, MakeHonoursSide(team, p->name, p->firstName, p->club, showNames_));
    }
private:
    const HonoursPlayers& players_;
    bool showNames_;
    QHash<int, HonoursSide> sides_;
};
}

QString ScoreCodeToText(int score)
{
    switch (score) {
    case -1: return msg(43);
    case -2: return msg(44);
    case -3: return msg(45);
    default: return QString::number(score);
    }
}

QString CapitaliseFirstLetter(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    result.replace(0, 1, text.left(1).toUpper());
    return result;
}

QString TeamDesignation(int team, const QString& name, const QString& firstName, bool showNames)
{
    // At least 3 characters so that the numbers line up; a longer number stays whole.
    QString text = QString::number(team).rightJustified(3, QLatin1Char(' '));
    if (showNames && !name.isEmpty())
        text += QLatin1Char(' ') + name + QLatin1Char(' ') + firstName.left(1);
    return text;
}

HonoursSide MakeHonoursSide(int team, const QString& name, const QString& firstName, const QString& club,
                            bool showNames)
{
    HonoursSide side;
    side.team = team;
    side.designation = TeamDesignation(team, name, firstName, showNames);
    side.club = club;
    side.label = side.designation + QStringLiteral(" (") + club + QStringLiteral(") ");
    return side;
}

QString HonoursRoundLabel(int round, int teamsEntering)
{
    if (round == 2)
        return QStringLiteral("Cadrage");
    if (round >= 3 && teamsEntering == 2)
        return msg(64);
    if (round >= 3 && teamsEntering > 2)
        return QStringLiteral("1/") + QString::number(teamsEntering / 2);
    // Round 1, or a round the structure does not describe.
    return QStringLiteral("Tour ") + QString::number(round);
}

bool HonoursLine(const HonoursMatch& m, const HonoursSide& side1, const HonoursSide& side2, HonoursRow* row)
{
    if (m.team1 == WaitingTeam || m.team2 == WaitingTeam)
        return false;
    HonoursRow r;
    r.round = m.round;
    r.match = m.match;
    r.scoreTyped = m.scoreTyped;
    if (m.team2 == 0) {
        r.kind = HonoursRowKind::Bye;
        r.first = side1;
        r.line = side1.label + QLatin1Char(' ') + msg(42);
    } else if (m.hasScore1 && m.hasScore2 && m.score1 != m.score2) {
        // The winner always stands first, with its score first.
        const bool firstWon = m.score1 > m.score2;
        r.kind = HonoursRowKind::Played;
        r.first = firstWon ? side1 : side2;
        r.second = firstWon ? side2 : side1;
        r.firstScore = firstWon ? m.score1 : m.score2;
        r.secondScore = firstWon ? m.score2 : m.score1;
        r.line = r.first.label + QStringLiteral(" bat ") + r.second.label;
        if (m.scoreTyped)
            r.score = ScoreCodeToText(r.firstScore) + QLatin1Char(':') + ScoreCodeToText(r.secondScore);
    } else {
        // Not played yet, or a row with no winner (equal scores, one score missing):
        // shown as still to be decided rather than guessing a winner.
        r.kind = HonoursRowKind::Pending;
        r.first = side1;
        r.second = side2;
        r.line = side1.label + QStringLiteral(" vs ") + side2.label;
    }
    *row = r;
    return true;
}

QStringList HonoursHeaderTexts()
{
    return {fitTo(CapitaliseFirstLetter(msg(98)), 15), fitTo(msg(2), 20), fitTo(msg(4), 10)};
}

HonoursPlayers::HonoursPlayers(int competition)
{
    if (competition <= 0)
        return;
    // One row per team: SQLite takes the other columns of a min() group from the
    // row that holds the minimum, here the team's lowest slot.
    SqlRows p = exec(QStringLiteral("SELECT equipe, nom, prenom, societe, min(doublon) FROM equipes"
                                    " WHERE concours = ? GROUP BY equipe"), {competition});
    while (p.next())
        players_.insert(p.value(0).toInt(), Player{p.value(1).toString(), p.value(2).toString(), p.value(3).toString()});
}

const HonoursPlayers::Player* HonoursPlayers::find(int team) const
{
    const auto it = players_.constFind(team);
    return it == players_.constEnd() ? nullptr : &*it;
}

std::vector<HonoursRow> FillHonoursRows(int competition, int table, bool showNames)
{
    return FillHonoursRows(competition, table, showNames, HonoursPlayers(competition));
}

std::vector<HonoursRow> FillHonoursRows(int competition, int table, bool showNames, const HonoursPlayers& players)
{
    std::vector<HonoursRow> rows;
    if (competition <= 0)   // competition 0 holds the pre-registered players, not teams
        return rows;

    // Every match of the table, round by round.
    std::vector<HonoursMatch> matches;
    SqlRows q = exec(QStringLiteral(
        "SELECT tour, rencontre, Equipe_1, Equipe_2, score_1, score_2, score_reel FROM scores"
        " WHERE concours = ? AND tableau = ? AND tour >= 1 ORDER BY tour, rencontre"), {competition, table});
    while (q.next()) {
        HonoursMatch m;
        m.round = q.value(0).toInt();
        m.match = q.value(1).toInt();
        m.team1 = q.value(2).toInt();
        m.team2 = q.value(3).toInt();
        m.hasScore1 = !q.value(4).isNull();
        m.hasScore2 = !q.value(5).isNull();
        m.score1 = q.value(4).toInt();
        m.score2 = q.value(5).toInt();
        m.scoreTyped = q.value(6).toInt() != 0;
        matches.push_back(m);
    }
    if (matches.empty() || matches.front().round != 1)
        return rows;

    SideCache sides(players, showNames);

    // Teams entering each round, as the round structure gives them.
    QHash<int, int> entering;
    int finalRound = 0;
    SqlRows t = exec(QStringLiteral("SELECT tour, nbequipes FROM tnequipes WHERE concours = ? AND tableau = ?"),
                       {competition, table});
    bool hasStructure = false;
    while (t.next()) {
        hasStructure = true;
        const int round = t.value(0).toInt();
        const int teams = int(std::lround(t.value(1).toDouble()));
        entering.insert(round, teams);
        if (teams == 2)
            finalRound = round;
    }

    auto addFinalRows = [&](size_t firstOfRound) {
        if (rows.size() != firstOfRound + 1 || rows.back().kind != HonoursRowKind::Played)
            return;
        const HonoursRow decided = rows.back();
        HonoursRow finalist;
        finalist.kind = HonoursRowKind::Finalist;
        finalist.round = decided.round;
        finalist.match = decided.match;
        finalist.heading = msg(56);
        finalist.first = decided.second;
        finalist.line = decided.second.label;
        rows.push_back(finalist);
        HonoursRow winner = finalist;
        winner.kind = HonoursRowKind::Winner;
        winner.heading = msg(63);
        winner.first = decided.first;
        winner.line = decided.first.label;
        rows.push_back(winner);
    };

    // Every round from round 1 on, up to the first round that has no match.
    rows.reserve(matches.size() + 2);
    size_t i = 0;
    for (int round = 1; i < matches.size() && matches[i].round == round; ++round) {
        const size_t firstOfRound = rows.size();
        int roundMatches = 0;
        for (; i < matches.size() && matches[i].round == round; ++i) {
            ++roundMatches;
            const HonoursMatch& m = matches[i];
            HonoursRow row;
            if (!HonoursLine(m, sides.side(m.team1), m.team2 > 0 ? sides.side(m.team2) : HonoursSide(), &row))
                continue;
            rows.push_back(std::move(row));
        }
        if (rows.size() > firstOfRound)
            rows[firstOfRound].heading = HonoursRoundLabel(round, entering.value(round, 0));
        const bool lastRound = i >= matches.size() || matches[i].round != round + 1;
        // The final is the structure's round of 2 teams (whatever its number);
        // without a structure (the progression never ran), a last round of one match.
        // Its one match, once decided, gets the finalist and winner rows.
        if (roundMatches == 1 && (hasStructure ? round == finalRound : lastRound))
            addFinalRows(firstOfRound);
    }
    return rows;
}
