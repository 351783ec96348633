#include "core/competitionstate.h"
#include "core/codes.h"
#include "core/state.h"
#include "platform/database.h"

CompetitionState& CompetitionState::instance()
{
    static CompetitionState state;
    return state;
}

int CompetitionState::currentRound(int table) const
{
    return table == TableA ? f_.roundA : table == TableB ? f_.roundB : 0;
}

int CompetitionState::roundCount(int table) const
{
    return table == TableA ? f_.roundCountA : table == TableB ? f_.roundCountB : 0;
}

int CompetitionState::load(int number)
{
    if (number == 0) {
        const QVariant top = scalar("SELECT max(concours) FROM concours");
        if (top.isNull())
            return -1;
        number = top.toInt();
    }
    if (number <= 0)
        return -1;
    SqlRows q = exec("SELECT date, lieu, categorie, tourpri, tourcom, zub, abc, nbtours_a, nbtours_b, "
                     "Tour_verser, type FROM concours WHERE concours = ?", {number});
    if (!q.next())
        return -1;
    Fields f;
    f.competition = number;
    f.date = FormatDate(DateFromStorage(q.value(0)));
    f.place = q.value(1).toString();
    f.categoryText = q.value(2).toString();
    f.roundA = q.value(3).toInt();
    f.roundB = q.value(4).toInt();
    f.zub = q.value(5).toBool();
    f.tables = q.value(6).toInt();
    f.roundCountA = q.value(7).toInt();
    f.roundCountB = q.value(8).toInt();
    f.transferRound = q.value(9).toInt();
    if (f.tables == 1)
        f.categoryText += " A";
    else if (f.tables == 2)
        f.categoryText += " AB";
    f.discipline = PlayersPerTeam(q.value(10).toString());
    keepForRollback();
    replace(f);
    return number;
}

void CompetitionState::clear()
{
    keepForRollback();
    replace(Fields());
}

void CompetitionState::setCurrentRound(int table, int round)
{
    if (table != TableA && table != TableB)
        return;
    keepForRollback();
    (table == TableA ? f_.roundA : f_.roundB) = round;
}

void CompetitionState::setRoundCount(int table, int count)
{
    if (table != TableA && table != TableB)
        return;
    keepForRollback();
    (table == TableA ? f_.roundCountA : f_.roundCountB) = count;
}

void CompetitionState::keepForRollback()
{
    const quint64 t = Transaction::id();
    if (t == 0 || t == keptFor_)
        return;
    keptFor_ = t;
    Transaction::onRollback([this, before = f_] {
        keptFor_ = 0;
        replace(before);
    });
}

void CompetitionState::replace(const Fields& f)
{
    const bool other = f.competition != f_.competition;
    f_ = f;
    if (other)
        emit currentChanged(f_.competition);
}
