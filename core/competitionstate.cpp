/*
 * Keeps the program's current competition as one Fields value. load() fills it from the
 * competition's row, clear() empties it, and the two setters change one round figure each. Every
 * change calls keepForRollback() first, so that inside a Transaction the fields as they stood
 * before that transaction's first change come back on rollback. load() and clear() then go through
 * announceIfChanged(). Outside a transaction it emits competitionChanged() at once; inside one it
 * registers a single commit check per transaction against the starting number.
 */
#include "core/competitionstate.h"
#include "core/codes.h"
#include "core/competitionrecord.h"
#include "core/state.h"
#include "platform/database.h"

CompetitionState& CompetitionState::instance()
{
    // A function-local static: built on the first call and shared by every caller after it.
    static CompetitionState state;
    return state;
}

int CompetitionState::currentRound(Table table) const
{
    return table == Table::A ? f_.roundA : f_.roundB;
}

int CompetitionState::roundCount(Table table) const
{
    return table == Table::A ? f_.roundCountA : f_.roundCountB;
}

int CompetitionState::load(int number)
{
    // 0 stands for the last entry of AllCompetitionNumbers(). With no competition at all, -1 comes
    // back and f_ is not touched.
    if (number == 0) {
        const std::vector<int> numbers = AllCompetitionNumbers();
        if (numbers.empty())
            return -1;
        number = numbers.back();
    }
    const std::optional<CompetitionRecord> r = ReadCompetition(number);
    if (!r)
        return -1;
    Fields f;
    f.competition = r->number;
    f.date = r->dateText();
    f.place = r->place;
    f.categoryText = r->categoryText();
    f.roundA = r->roundA;
    f.roundB = r->roundB;
    f.zub = r->zub;
    f.tables = r->tables;
    f.roundCountA = r->roundCountA;
    f.roundCountB = r->roundCountB;
    f.transferRound = r->transferRound;
    f.discipline = PlayersPerTeam(r->type);
    // The number before the change is read, and the restore registered, before f_ is replaced, so
    // a rollback brings the previous competition back.
    const int before = f_.competition;
    keepForRollback();
    f_ = f;
    announceIfChanged(before);
    return number;
}

void CompetitionState::clear()
{
    const int before = f_.competition;
    keepForRollback();
    f_ = Fields();
    announceIfChanged(before);
}

void CompetitionState::setCurrentRound(Table table, int round)
{
    keepForRollback();
    (table == Table::A ? f_.roundA : f_.roundB) = round;
}

void CompetitionState::setRoundCount(Table table, int count)
{
    keepForRollback();
    (table == Table::A ? f_.roundCountA : f_.roundCountB) = count;
}

void CompetitionState::keepForRollback()
{
    const quint64 t = Transaction::id();
    // Id 0 means no transaction is running, so there is nothing to restore. A second change in the
    // same transaction keeps the first copy, so the rollback goes back to the start of the
    // transaction.
    if (t == 0 || t == keptFor_)
        return;
    keptFor_ = t;
    Transaction::onRollback([this, before = f_] {
        // Resetting keptFor_ lets the next transaction register its own copy.
        keptFor_ = 0;
        f_ = before;
    });
}

void CompetitionState::announceIfChanged(int before)
{
    if (f_.competition == before)
        return;
    if (!Transaction::active()) {
        emit competitionChanged(f_.competition);
        return;
    }
    // Once per transaction, against the number it started from: a competition chosen
    // and then put back inside it announces nothing.
    const quint64 t = Transaction::id();
    if (t == announcingFor_)
        return;
    announcingFor_ = t;
    Transaction::onCommit([this, before] {
        announcingFor_ = 0;
        if (f_.competition != before)
            emit competitionChanged(f_.competition);
    });
    Transaction::onRollback([this] { announcingFor_ = 0; });
}
