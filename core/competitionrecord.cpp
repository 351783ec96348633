/*
 * Reads rows of the concours table into CompetitionRecord values and formats two of their fields
 * for display. ReadCompetition and ListCompetitions select the same column list and hand each row
 * to recordFrom, which reads the columns by position, so that list and recordFrom must change
 * together. AllCompetitionNumbers reads only the key column, in the same ascending order as
 * ListCompetitions.
 */
#include "core/competitionrecord.h"

#include "core/codes.h"
#include "core/state.h"
#include "platform/database.h"

namespace {

// The columns recordFrom reads, in its order.
#define COMPETITION_COLUMNS "concours, date, lieu, organisateur, type, categorie, abc, zub, tourpri, tourcom, " \
                            "nbtours_a, nbtours_b, Tour_verser"

// Columns are read by position: 0 is concours and 12 is Tour_verser, matching COMPETITION_COLUMNS,
// so a column added to that list must also be read here at the same index.
CompetitionRecord recordFrom(const SqlRows& q)
{
    CompetitionRecord r;
    r.number = q.value(0).toInt();
    r.date = DateFromStorage(q.value(1));
    r.place = q.value(2).toString();
    r.organiser = q.value(3).toString();
    r.type = q.value(4).toString();
    r.category = q.value(5).toString();
    r.tables = q.value(6).toInt();
    r.zub = q.value(7).toBool();
    r.roundA = q.value(8).toInt();
    r.roundB = q.value(9).toInt();
    r.roundCountA = q.value(10).toInt();
    r.roundCountB = q.value(11).toInt();
    r.transferRound = q.value(12).toInt();
    return r;
}

} // namespace

QString CompetitionRecord::dateText() const { return FormatDate(date); }

QString CompetitionRecord::categoryText() const
{
    // For example, category "Senior" with TablesAAndB gives "Senior AB"; any other tables value,
    // TablesABC included, adds nothing.
    return category + (tables == TableAOnly ? QStringLiteral(" A") : tables == TablesAAndB ? QStringLiteral(" AB") : QString());
}

std::optional<CompetitionRecord> ReadCompetition(int number)
{
    // Numbers of zero or below are answered without a query.
    if (number <= 0)
        return std::nullopt;
    SqlRows q = exec("SELECT " COMPETITION_COLUMNS " FROM concours WHERE concours = ?", {number});
    if (!q.next())
        return std::nullopt;
    return recordFrom(q);
}

std::vector<int> AllCompetitionNumbers()
{
    std::vector<int> numbers;
    SqlRows q = exec("SELECT concours FROM concours ORDER BY concours");
    while (q.next())
        numbers.push_back(q.value(0).toInt());
    return numbers;
}

std::vector<CompetitionRecord> ListCompetitions()
{
    std::vector<CompetitionRecord> list;
    SqlRows q = exec("SELECT " COMPETITION_COLUMNS " FROM concours ORDER BY concours");
    while (q.next())
        list.push_back(recordFrom(q));
    return list;
}
