#include "core/printing.h"
#include "core/state.h"

QString PrintFooterText()
{
    return QStringLiteral("Varlune - gestion de concours de pétanque");
}

CompetitionPrintHeader CurrentCompetitionPrintHeader()
{
    return {gCompetitionDate, gCompetitionPlace, gDiscipline, gCategoryText};
}
