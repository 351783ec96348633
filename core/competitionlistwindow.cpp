#include "core/competitionlistwindow.h"
#include "core/windowids.h"

#include "core/competitions.h"
#include "core/messages.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/twips.h"

CompetitionListWindow::CompetitionListWindow() : WorkWindow(WindowId::CompetitionList)
{
    grid_ = new Grid(this);
    grid_->setObjectName(QStringLiteral("Liste_c"));
    grid_->setRows(1);   // the header row; the competitions follow it
    setTwipsGeometry(grid_, 120, 120, 8055, 2415);
    // The system places the window; only its size is fixed.
    resize(twipsToPixels(8460), twipsToPixels(3390));
    try {
        FillCompetitionList();
    } catch (const DbError& e) {
        ShowDatabaseError(e);   // not left to the guard: the list still opens, empty
    }
}

QString FixedWidthHeader(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

void TranslateCompetitionList(QWidget* w)
{
    w->setWindowTitle(msg(29));
    auto* grid = w->findChild<Grid*>(QStringLiteral("Liste_c"));
    if (!grid)
        return;
    const QStringList headers = {FixedWidthHeader(msg(1), 15), FixedWidthHeader(msg(7), 20),
                                 FixedWidthHeader(msg(8), 55), FixedWidthHeader(msg(10), 30),
                                 FixedWidthHeader(QString::fromUtf8("Catégorie"), 30)};
    grid->setFormatString(headers.join(QStringLiteral("|<")));
}

void CompetitionListWindow::FillCompetitionList()
{
    TranslateCompetitionList(this);
    const std::vector<CompetitionRecord> list = ListCompetitions();
    if (list.empty())
        return;
    std::vector<QStringList> rows;
    std::vector<QVariant> data;
    rows.reserve(list.size());
    data.reserve(list.size());
    for (const CompetitionRecord& c : list) {
        rows.push_back({CompetitionNumberText(c.number), c.date.isValid() ? FormatDate(c.date) : QString(),
                        c.place, c.type, c.category});
        data.push_back(c.number);   // the number itself, beside its padded text
    }
    grid_->setAllRows(rows, data);
    // Each column as wide as its longest text (the blanks that pad the headings left
    // out), and the window as wide as the grid then needs.
    for (int c = 0; c < grid_->cols(); ++c)
        grid_->setColumnWidth(c, grid_->columnTextWidth(c));
    WidenToShowGrid(this, grid_);   // once shown (showEvent)
}

// Shown, the window widens as far as its grid's columns need.
void CompetitionListWindow::showEvent(QShowEvent* e)
{
    WorkWindow::showEvent(e);
    WidenToShowGrid(this, grid_);   // once shown (showEvent)
}

void CompetitionListWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}
