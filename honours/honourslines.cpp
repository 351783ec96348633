#include "honours/honourslines.h"

#include "core/messages.h"
#include "core/schema.h"
#include "platform/database.h"
#include "platform/rowchanges.h"

#include <QStringBuilder>
#include <algorithm>
#include <cmath>

namespace {
// Pads with blanks or cuts to exactly n characters.
QString fitTo(const QString& text, int n)
{
    return text.left(n).leftJustified(n, QLatin1Char(' '));
}

RowChanges& playersChanges() { return RowChanges::of(QStringLiteral("equipes")); }

// Above this many rows written since the last read, reading the table again costs less.
constexpr size_t kMostReread = 512;

// Changes when another connection commits to the file (the writes of our own are
// told by RowChanges).
qint64 dataVersion() { return scalar(QStringLiteral("PRAGMA data_version")).toLongLong(); }

bool listOrder(const HonoursMatch& a, const HonoursMatch& b)
{
    if (a.round != b.round)
        return a.round < b.round;
    if (a.match != b.match)
        return a.match < b.match;
    return a.rowid < b.rowid;
}

// An integer column as the SQLite driver gives it (a 64-bit integer), read without
// going through QVariant's conversions; any other value converted.
qint64 integerOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong)
        return *static_cast<const qlonglong*>(v.constData());
    return v.toLongLong();
}

// The match of the current row of a statement selecting rowid, tour, rencontre,
// Equipe_1, Equipe_2, score_1, score_2, score_reel.
HonoursMatch matchOf(const SqlRows& q)
{
    HonoursMatch m;
    m.rowid = integerOf(q.value(0));
    m.round = int(integerOf(q.value(1)));
    m.match = int(integerOf(q.value(2)));
    m.team1 = int(integerOf(q.value(3)));
    m.team2 = int(integerOf(q.value(4)));
    const QVariant s1 = q.value(5), s2 = q.value(6);
    m.hasScore1 = !s1.isNull();
    m.hasScore2 = !s2.isNull();
    m.score1 = m.hasScore1 ? int(integerOf(s1)) : 0;
    m.score2 = m.hasScore2 ? int(integerOf(s2)) : 0;
    m.scoreTyped = integerOf(q.value(7)) != 0;
    return m;
}

// The texts every line of a fill shares: the bye text and the score texts, each
// made once.
class LineTexts {
public:
    LineTexts() : bye_(msg(42)) {}
    const QString& bye() const { return bye_; }
    QString score(int first, int second)
    {
        if (first < kLow || first > kHigh || second < kLow || second > kHigh)
            return ScoreCodeToText(first) % QLatin1Char(':') % ScoreCodeToText(second);
        QString& s = scores_[first - kLow][second - kLow];
        if (s.isNull())
            s = ScoreCodeToText(first) % QLatin1Char(':') % ScoreCodeToText(second);
        return s;
    }

private:
    static constexpr int kLow = -3, kHigh = 13;
    QString bye_;
    QString scores_[kHigh - kLow + 1][kHigh - kLow + 1];
};

void buildLine(const HonoursMatch& m, const HonoursSide& side1, const HonoursSide& side2, LineTexts& texts,
               HonoursRow& r)
{
    r.round = m.round;
    r.match = m.match;
    r.scoreTyped = m.scoreTyped;
    if (m.team2 == 0) {
        r.kind = HonoursRowKind::Bye;
        r.first = side1;
        r.line = side1.label % QLatin1Char(' ') % texts.bye();
    } else if (m.hasScore1 && m.hasScore2 && m.score1 != m.score2) {
        // The winner always stands first, with its score first.
        const bool firstWon = m.score1 > m.score2;
        r.kind = HonoursRowKind::Played;
        r.first = firstWon ? side1 : side2;
        r.second = firstWon ? side2 : side1;
        r.firstScore = firstWon ? m.score1 : m.score2;
        r.secondScore = firstWon ? m.score2 : m.score1;
        r.line = r.first.label % QLatin1String(" bat ") % r.second.label;
        if (m.scoreTyped)
            r.score = texts.score(r.firstScore, r.secondScore);
    } else {
        // Not played yet, or a row with no winner (equal scores, one score missing):
        // shown as still to be decided rather than guessing a winner.
        r.kind = HonoursRowKind::Pending;
        r.first = side1;
        r.second = side2;
        r.line = side1.label % QLatin1String(" vs ") % side2.label;
    }
}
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
    const QString number = QString::number(team);
    const QLatin1StringView pad("   ", std::max<qsizetype>(0, 3 - number.size()));
    if (showNames && !name.isEmpty())
        return pad % number % QLatin1Char(' ') % name % QLatin1Char(' ') % QStringView(firstName).left(1);
    return pad % number;
}

HonoursSide MakeHonoursSide(int team, const QString& name, const QString& firstName, const QString& club,
                            bool showNames)
{
    HonoursSide side;
    side.team = team;
    side.designation = TeamDesignation(team, name, firstName, showNames);
    side.club = club;
    side.label = side.designation % QLatin1String(" (") % club % QLatin1String(") ");
    return side;
}

QString HonoursRoundLabel(int round, int teamsEntering)
{
    // The final is named as such in whichever round it falls: round 1 of a table of
    // 2 teams, round 2 of a table of 3 or 4.
    if (teamsEntering == 2)
        return msg(64);
    if (round == 2)
        return QStringLiteral("Cadrage");
    if (round >= 3 && teamsEntering > 2)
        return QStringLiteral("1/") + QString::number(teamsEntering / 2);
    // Round 1, or a round the structure does not describe.
    return QStringLiteral("Tour ") + QString::number(round);
}

bool HonoursLine(const HonoursMatch& m, const HonoursSide& side1, const HonoursSide& side2, HonoursRow* row)
{
    if (m.team1 == WaitingTeam || m.team2 == WaitingTeam)
        return false;
    LineTexts texts;
    *row = HonoursRow();
    buildLine(m, side1, side2, texts, *row);
    return true;
}

QStringList HonoursHeaderTexts()
{
    return {fitTo(CapitaliseFirstLetter(msg(98)), 15), fitTo(msg(2), 20), fitTo(msg(4), 10)};
}

HonoursPlayers::HonoursPlayers(int competition) : competition_(competition)
{
    read();
}

void HonoursPlayers::read()
{
    whole_ = false;   // until every row is in, should a read fail half-way
    ++reads_;
    position_ = playersChanges().position();
    dataVersion_ = dataVersion();
    std::unordered_map<int, Entry> old;
    old.swap(teams_);
    whole_ = competition_ <= 0;
    if (whole_)
        return;
    teams_.reserve(old.empty() ? 1024 : old.size());
    // The first slot of every team in one pass; a team whose slot 0 is missing is
    // looked up on its own when a line names it.
    SqlRows p = exec(QStringLiteral("SELECT equipe, nom, prenom, societe FROM equipes WHERE concours = ? AND doublon = 0"),
                     {competition_});
    while (p.next()) {
        const int team = int(integerOf(p.value(0)));
        Entry e;
        e.looked = e.known = true;
        e.player = Player{p.value(1).toString(), p.value(2).toString(), p.value(3).toString()};
        // A team whose player is as it was keeps the sides already built.
        const auto it = old.find(team);
        if (it != old.end() && it->second.known && it->second.player == e.player)
            e = std::move(it->second);
        teams_.emplace(team, std::move(e));
    }
    whole_ = true;
}

void HonoursPlayers::update()
{
    std::vector<qint64> written;
    // Any player row written: the teams are read again.
    if (whole_ && playersChanges().rowsSince(&position_, 0, &written) && dataVersion() == dataVersion_)
        return;
    read();
}

HonoursPlayers::Entry& HonoursPlayers::entry(int team) const
{
    Entry& e = teams_[team];
    if (!e.looked) {
        // The team's row with the lowest slot, if it has any.
        if (competition_ > 0) {
            SqlRows p = exec(QStringLiteral("SELECT nom, prenom, societe FROM equipes WHERE concours = ? AND equipe = ?"
                                            " ORDER BY doublon LIMIT 1"), {competition_, team});
            if (p.next()) {
                e.known = true;
                e.player = Player{p.value(0).toString(), p.value(1).toString(), p.value(2).toString()};
            }
        }
        e.looked = true;
    }
    return e;
}

const HonoursPlayers::Player* HonoursPlayers::find(int team) const
{
    const Entry& e = entry(team);
    return e.known ? &e.player : nullptr;
}

const HonoursSide& HonoursPlayers::side(int team, bool showNames) const
{
    Entry& e = entry(team);
    const int mode = showNames ? 1 : 0;
    if (!e.built[mode]) {
        e.sides[mode] = MakeHonoursSide(team, e.player.name, e.player.firstName, e.player.club, showNames);
        e.built[mode] = true;
    }
    return e.sides[mode];
}

HonoursMatches::HonoursMatches(int competition, Table table) : competition_(competition), table_(table)
{
    readAll();
    readStructure();
}

void HonoursMatches::readAll()
{
    whole_ = false;   // until every row is in, should a read fail half-way
    position_ = ScoresChanges().position();
    dataVersion_ = dataVersion();
    matches_.clear();
    whole_ = competition_ <= 0;   // competition 0 holds the pre-registered players, not teams
    if (whole_)
        return;
    // In the order of the match numbers' index; the rounds are put in order after.
    SqlRows q = exec(QStringLiteral("SELECT rowid, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2, score_reel"
                                    " FROM scores WHERE concours = ? AND tableau = ? ORDER BY rencontre"),
                     {competition_, TableCode(table_)});
    while (q.next()) {
        HonoursMatch m = matchOf(q);
        if (m.round >= 1)
            matches_.push_back(m);
    }
    if (!std::is_sorted(matches_.begin(), matches_.end(), listOrder))
        std::sort(matches_.begin(), matches_.end(), listOrder);
    whole_ = true;
}

bool HonoursMatches::readStructure()
{
    const QHash<int, int> before = std::move(entering_);
    entering_.clear();
    finalRound_ = 0;
    if (competition_ <= 0)
        return !before.isEmpty();
    SqlRows t = exec(QStringLiteral("SELECT tour, nbequipes FROM tnequipes WHERE concours = ? AND tableau = ?"),
                     {competition_, TableCode(table_)});
    while (t.next()) {
        const int round = t.value(0).toInt();
        const int teams = int(std::lround(t.value(1).toDouble()));
        entering_.insert(round, teams);
        if (teams == 2)
            finalRound_ = std::max(finalRound_, round);
    }
    return entering_ != before;
}

bool HonoursMatches::update()
{
    const bool structure = readStructure();
    std::vector<qint64> written;
    if (!whole_ || !ScoresChanges().rowsSince(&position_, kMostReread, &written) || dataVersion() != dataVersion_) {
        readAll();
        return true;
    }
    if (written.empty())
        return structure;
    whole_ = false;
    // Every row written is taken out, then put back as it stands now when it is
    // still a match of this table.
    matches_.erase(std::remove_if(matches_.begin(), matches_.end(),
                                  [&written](const HonoursMatch& m) {
                                      return std::binary_search(written.begin(), written.end(), m.rowid);
                                  }),
                   matches_.end());
    for (qint64 rowid : written) {
        SqlRows q = exec(QStringLiteral("SELECT rowid, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2,"
                                        " score_reel FROM scores WHERE rowid = ? AND concours = ? AND tableau = ?"),
                         {rowid, competition_, TableCode(table_)});
        if (!q.next())
            continue;   // deleted, or a row of another table
        const HonoursMatch m = matchOf(q);
        if (m.round < 1)
            continue;
        matches_.insert(std::upper_bound(matches_.begin(), matches_.end(), m, listOrder), m);
    }
    whole_ = true;
    return true;
}

std::vector<HonoursRow> FillHonoursRows(int competition, Table table, bool showNames)
{
    return FillHonoursRows(competition, table, showNames, HonoursPlayers(competition));
}

std::vector<HonoursRow> FillHonoursRows(int competition, Table table, bool showNames, const HonoursPlayers& players)
{
    return HonoursRows(HonoursMatches(competition, table), showNames, players);
}

std::vector<HonoursRow> HonoursRows(const HonoursMatches& table, bool showNames, const HonoursPlayers& players)
{
    std::vector<HonoursRow> rows;
    const std::vector<HonoursMatch>& matches = table.matches();
    if (matches.empty() || matches.front().round != 1)
        return rows;

    LineTexts texts;
    const HonoursSide none;
    const int finalRound = table.finalRound();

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
            if (m.team1 == WaitingTeam || m.team2 == WaitingTeam)
                continue;
            buildLine(m, players.side(m.team1, showNames), m.team2 > 0 ? players.side(m.team2, showNames) : none,
                      texts, rows.emplace_back());
        }
        const bool lastRound = i >= matches.size() || matches[i].round != round + 1;
        // The final is the structure's round of 2 teams (whatever its number);
        // without a structure (the progression never ran), a last round of one match.
        // It carries the final's label, and its one match, once decided (figures typed
        // or not), gets the finalist and winner rows.
        const bool isFinal = roundMatches == 1 && (table.hasStructure() ? round == finalRound : lastRound);
        if (rows.size() > firstOfRound)
            rows[firstOfRound].heading = isFinal ? msg(64) : HonoursRoundLabel(round, table.teamsEntering(round));
        if (isFinal)
            addFinalRows(firstOfRound);
    }
    return rows;
}
