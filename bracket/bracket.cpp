#include "bracket/bracket.h"
#include "core/codes.h"
#include "core/competitions.h"
#include "platform/bulkinsert.h"
#include "platform/database.h"
#include "platform/random.h"

#include <algorithm>
#include <limits>

namespace {

// A slot of the round being built that no match has taken yet. It never reaches a row
// (every slot is taken or the round is refused), and it is no value a stored side can
// hold: not a match, not a bye (0), not the waiting code.
constexpr int kFreeSlot = std::numeric_limits<int>::min();

// A match of the previous round as a source of the round being built.
struct Source {
    int match = 0;
    bool lackedOpponent = false;   // had a bye side (or a place still waiting)
};

// Writes the table's structure and its round count (inside the caller's transaction).
void storeStructure(CompetitionState& state, int competition, Table table, const std::vector<RoundRow>& rows)
{
    exec("DELETE FROM tnequipes WHERE concours = ? AND tableau = ?", {competition, TableCode(table)});
    BulkInsert insert("INSERT INTO tnequipes (concours, tableau, tour, bascule, nbequipes, jouent, exempts, cadrage)"
                      " VALUES (?, ?, ?, 1, ?, ?, ?, ?)");
    for (const RoundRow& r : rows)
        insert.add({competition, TableCode(table), r.round, r.entering, r.playing, r.byes, r.cadrage ? 1 : 0});
    insert.finish();
    StoreRoundCount(state, competition, table, int(rows.size()));
}

std::vector<Source> firstRoundSources(int competition, Table table)
{
    std::vector<Source> sources;
    SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2 FROM scores"
                       " WHERE concours = ? AND tableau = ? AND tour = 1 ORDER BY rencontre",
                       {competition, TableCode(table)});
    while (q.next())
        sources.push_back({q.value(0).toInt(), !(q.value(1).toInt() > 0 && q.value(2).toInt() > 0)});
    return sources;
}

std::vector<Source> templateSources(int competition, Table table, int round)
{
    std::vector<Source> sources;
    SqlRows q = exec("SELECT rencontre, Equipe_1, Equipe_2 FROM tirages_zub"
                       " WHERE concours = ? AND tableau = ? AND tour = ? ORDER BY rencontre",
                       {competition, TableCode(table), round});
    while (q.next())
        sources.push_back({q.value(0).toInt(), q.value(1).toInt() == 0 || q.value(2).toInt() == 0});
    return sources;
}

// Places the previous round's matches into the N matches of one round. Returns false
// when they cannot all be placed as the rules want, or would leave a slot empty
// (nothing is drawn then).
bool placeRound(int matchCount, int byes, const std::vector<Source>& sources, std::vector<int>& slotGrid)
{
    const int slotCount = 2 * matchCount;
    int byeSources = 0;
    for (const Source& s : sources)
        byeSources += s.lackedOpponent ? 1 : 0;
    const int others = int(sources.size()) - byeSources;
    // Slots facing an opponent: both sides of each match without a bye. Every slot is
    // taken: a bye, or a match of the previous round.
    if (byes < 0 || byes > matchCount || byeSources > 2 * (matchCount - byes)
        || byeSources + others != slotCount - byes)
        return false;

    slotGrid.assign(size_t(slotCount), kFreeSlot);
    // Byes: a uniformly drawn slot among the matches that have no bye side yet.
    std::vector<int> openMatches(static_cast<size_t>(matchCount));
    for (int m = 0; m < matchCount; ++m)
        openMatches[size_t(m)] = m;
    for (int b = 0; b < byes; ++b) {
        const int m = takeRandomElement(openMatches);
        slotGrid[size_t(2 * m + uniformInt(0, 1))] = 0;
    }
    // Matches that lacked an opponent: a free slot whose other side is not a bye.
    std::vector<int> facing;
    facing.reserve(size_t(2 * openMatches.size()));
    for (int m : openMatches) {
        facing.push_back(2 * m);
        facing.push_back(2 * m + 1);
    }
    for (const Source& s : sources)
        if (s.lackedOpponent)
            slotGrid[size_t(takeRandomElement(facing))] = s.match;
    // The others: any free slot.
    std::vector<int> freeSlots;
    freeSlots.reserve(size_t(slotCount));
    for (int v = 0; v < slotCount; ++v)
        if (slotGrid[size_t(v)] == kFreeSlot)
            freeSlots.push_back(v);
    for (const Source& s : sources)
        if (!s.lackedOpponent)
            slotGrid[size_t(takeRandomElement(freeSlots))] = s.match;
    return true;
}

} // namespace

int CountCadrageTeams(int teams)
{
    if (teams <= 1)
        return 0;
    int p = 1;
    while (p * 2 < teams)
        p *= 2;
    return 2 * (teams - p);
}

std::vector<RoundRow> RoundStructureFromFirstRound(int playing, int byes)
{
    playing = std::max(0, playing);
    byes = std::max(0, byes);
    if (playing % 2 != 0) {   // an odd player cannot play: it passes the round
        --playing;
        ++byes;
    }
    std::vector<RoundRow> rows;
    int entering = playing + byes;
    for (int round = 1;; ++round) {
        rows.push_back({round, entering, playing, byes, round == 2});
        if (playing == 0)
            break;
        entering = playing / 2 + byes;
        playing = round + 1 == 2 ? CountCadrageTeams(entering) : 2 * (entering / 2);
        byes = entering - playing;
    }
    return rows;
}

std::vector<RoundRow> RoundStructureForTeams(int teams)
{
    teams = std::max(0, teams);
    return RoundStructureFromFirstRound(2 * (teams / 2), teams % 2);
}

FirstRoundFigures ReadFirstRoundFigures(int competition, Table table)
{
    FirstRoundFigures f;
    SqlRows q = exec("SELECT count(*), coalesce(sum(CASE WHEN Equipe_1 > 0 AND Equipe_2 > 0 THEN 1 ELSE 0 END), 0)"
                       " FROM scores WHERE concours = ? AND tableau = ? AND tour = 1",
                       {competition, TableCode(table)});
    const int rows = q.next() ? q.value(0).toInt() : 0;
    const int full = rows > 0 ? q.value(1).toInt() : 0;
    if (rows > 0) {
        f.drawn = true;
        f.playing = 2 * full;
        f.byes = rows - full;
        return f;
    }
    int teams = 0;
    if (table == Table::A)
        teams = scalar("SELECT count(DISTINCT equipe) FROM equipes WHERE concours = ? AND engage IN (?, ?)",
                       {competition, EngagedA, EngagedBoth}).toInt();
    else
        teams = scalar("SELECT count(*) FROM evolution WHERE concours = ? AND complement = ?",
                       {competition, EnteredTable}).toInt();
    f.playing = 2 * (teams / 2);
    f.byes = teams % 2;
    return f;
}

std::vector<RoundRow> ComputeTableRounds(CompetitionState& state, int competition, Table table, bool write)
{
    const FirstRoundFigures f = ReadFirstRoundFigures(competition, table);
    std::vector<RoundRow> rows = RoundStructureFromFirstRound(f.playing, f.byes);
    if (write) {
        Transaction t;
        storeStructure(state, competition, table, rows);
        t.commit();
    }
    return rows;
}

std::vector<RoundRow> ComputeMainTableRounds(CompetitionState& state, int competition, bool write)
{
    return ComputeTableRounds(state, competition, Table::A, write);
}

std::vector<RoundRow> ComputeComplementaryTableRounds(CompetitionState& state, int competition, bool write)
{
    return ComputeTableRounds(state, competition, Table::B, write);
}

std::vector<RoundRow> StoredTableRounds(int competition, Table table)
{
    std::vector<RoundRow> rows;
    SqlRows q = exec("SELECT tour, nbequipes, jouent, exempts, cadrage FROM tnequipes"
                       " WHERE concours = ? AND tableau = ? ORDER BY tour",
                       {competition, TableCode(table)});
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                        q.value(4).toBool()});
    return rows;
}

int StoredRoundCount(int competition, Table table)
{
    // The column from the fixed mapping of the tables (core/codes.h).
    return scalar(QStringLiteral("SELECT %1 FROM concours WHERE concours = ?").arg(ColumnsOf(table).roundCount),
                  {competition}).toInt();
}

BracketResult BuildBracketTemplate(CompetitionState& state, int competition, Table table, int startRound, bool write)
{
    BracketResult result;
    startRound = std::max(2, startRound);

    // Everything is read (under the write lock) and drawn first; the rows are written
    // only once every round fits.
    Transaction t;
    std::vector<Source> sources;
    std::vector<RoundRow> structure;
    if (startRound == 2)
        sources = firstRoundSources(competition, table);
    if (write) {
        FirstRoundFigures f;
        if (startRound == 2 && !sources.empty()) {
            // The figures of the round-1 rows just read.
            for (const Source& s : sources) {
                if (s.lackedOpponent)
                    ++f.byes;
                else
                    f.playing += 2;
            }
        } else {
            f = ReadFirstRoundFigures(competition, table);
        }
        structure = RoundStructureFromFirstRound(f.playing, f.byes);
    } else {
        structure = StoredTableRounds(competition, table);
        if (structure.empty()) {
            t.commit();   // nothing written
            result.status = BracketStatus::NoStructure;
            return result;
        }
    }
    result.roundCount = int(structure.size());

    int last = scalar("SELECT coalesce(max(rencontre), 0) FROM tirages_zub WHERE concours = ? AND tableau = ? AND tour < ?",
                      {competition, TableCode(table), startRound}).toInt();
    if (startRound == 2) {
        for (const Source& s : sources)
            last = std::max(last, s.match);
    } else {
        last = std::max(last, scalar("SELECT coalesce(max(rencontre), 0) FROM scores WHERE concours = ? AND tableau = ?"
                                     " AND tour < ?", {competition, TableCode(table), startRound}).toInt());
        sources = templateSources(competition, table, startRound - 1);
    }
    std::vector<int> slotGrid;
    for (const RoundRow& row : structure) {
        if (row.round < startRound)
            continue;
        if (row.entering <= 1 || row.playing == 0)
            break;   // the winner's row
        const int matchCount = row.playing / 2 + row.byes;
        if (!placeRound(matchCount, row.byes, sources, slotGrid)) {
            t.commit();   // nothing written
            result.status = BracketStatus::RoundDoesNotFit;
            result.failedRound = row.round;
            result.matches.clear();
            return result;
        }
        std::vector<Source> next;
        next.reserve(size_t(matchCount));
        for (int i = 0; i < matchCount; ++i) {
            const TemplateMatch m{row.round, last + i + 1, slotGrid[size_t(2 * i)], slotGrid[size_t(2 * i + 1)]};
            result.matches.push_back(m);
            next.push_back({m.match, m.side1 == 0 || m.side2 == 0});
        }
        last += matchCount;
        sources = std::move(next);
    }

    if (scalar("SELECT 1 FROM tirages_zub WHERE concours = ? AND tableau = ? AND tour >= ? LIMIT 1",
               {competition, TableCode(table), startRound}).isValid()) {
        t.rollback();
        result.status = BracketStatus::AlreadyBuilt;
        result.matches.clear();
        return result;
    }
    if (write)
        storeStructure(state, competition, table, structure);
    BulkInsert insert("INSERT INTO tirages_zub (concours, tableau, tour, rencontre, Equipe_1, Equipe_2)"
                      " VALUES (?, ?, ?, ?, ?, ?)");
    for (const TemplateMatch& m : result.matches)
        insert.add({competition, TableCode(table), m.round, m.match, m.side1, m.side2});
    insert.finish();
    t.commit();
    result.status = BracketStatus::Built;
    return result;
}
