/*
 * Supplies the fixed page footer text and copies a competition state's date, place, discipline and
 * category into a page header.
 */
#include "core/printing.h"
#include "core/competitionstate.h"
#include "core/state.h"

QString PrintFooterText()
{
    return QStringLiteral("Varlune - gestion de concours de pétanque");
}

CompetitionPrintHeader CompetitionPrintHeaderOf(const CompetitionState& state)
{
    return {state.date(), state.place(), state.discipline(), state.categoryText()};
}
