/*
 * Builds a competition dated today for the bench and saves it through SaveCompetition on the
 * shared competition state. A refused save returns 0 and puts the save's message in *error.
 */
#include "bench/benchactions.h"
#include "core/codes.h"
#include "core/competitionstate.h"

#include "core/competitions.h"
#include "core/state.h"

#include <QDate>

int CreateBenchCompetition(int tables, QString* error)
{
    CompetitionInput in;
    const QDate today = QDate::currentDate();
    in.date = FormatDate(today);
    in.place = QStringLiteral("Banc d'essai");
    in.organiser = QStringLiteral("varlune-bench");
    const QStringList disciplines = DisciplineChoices();
    // This text is the fallback. The loop then takes the last listed choice that starts with "1 -
    // ", so a listed text replaces it whenever one exists.
    in.discipline = QStringLiteral("1 - Doublettes");
    for (const QString& d : disciplines)
        if (d.startsWith(QLatin1String("1 - ")))
            in.discipline = d;
    in.category = QStringLiteral("Open");
    // At most one flag is set: tableA for TableAOnly, tableAB for TablesAAndB. Any other code
    // leaves both false.
    in.tableA = tables == TableAOnly;
    in.tableAB = tables == TablesAAndB;
    const CompetitionSaveOutcome out = SaveCompetition(CompetitionState::instance(), in, today);
    if (out.status != CompetitionSaveOutcome::Status::Created) {
        if (error)
            *error = QStringLiteral("competition not created: %1").arg(out.message);
        return 0;
    }
    return out.number;
}
