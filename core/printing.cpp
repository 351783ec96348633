#include "core/printing.h"

QString PrintFooterText()
{
    return QStringLiteral("Varlune - gestion de concours de pétanque");
}
