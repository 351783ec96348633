#include "results/gridwindowparts.h"
#include "core/windowids.h"
#include "core/competitionstate.h"

#include "core/messages.h"
#include "core/state.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "platform/windows.h"
#include "results/resultentrywindow.h"

#include <QLabel>

ResultEntryWindow* OpenResultEntry()
{
    return qobject_cast<ResultEntryWindow*>(findWindow(WindowId::ResultEntry));
}

int ResultEntryCompetition()
{
    if (ResultEntryWindow* e = OpenResultEntry())
        return e->competition();
    return CompetitionState::instance().competition();
}

QLabel* MakeGridTitle(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);   // places and names typed by the operator are never markup
    label->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    label->setFont(f);
    setTwipsGeometry(label, left, top, width, height);
    return label;
}

void TranslateTwoTableWindow(QWidget* window, int captionMessage)
{
    window->setWindowTitle(msg(captionMessage));
    if (auto* l = window->findChild<QLabel*>(QStringLiteral("Label1")))
        l->setText(msg(15));
    if (auto* l = window->findChild<QLabel*>(QStringLiteral("Label2")))
        l->setText(msg(16));
}

Grid* MakeResultGrid(QWidget* window, int index, const QString& format)
{
    Grid* g = new Grid(window);
    g->setObjectName(QStringLiteral("les_resultats"));
    g->setProperty("controlIndex", index);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setSelectionKind(Grid::Selection::ByRow);
    g->setFormatString(format);
    g->viewport()->installEventFilter(window);
    return g;
}
