/*
 * Shows the teams of the current competition in a grid with one fixed header row, and writes the
 * export file from the same rows each time the window is activated. Columns grow to fit their
 * text, a right click sorts by the clicked column, and the print button runs the printer
 * registered through setTeamListPrinter. That printer is a function-local static shared by every
 * list window, and it stays empty until it is registered.
 */
#include "registration/teamlistwindow.h"
#include "core/windowids.h"
#include "core/competitionstate.h"
#include "registration/listsort.h"
#include "registration/teamexport.h"
#include "core/messages.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/twips.h"

#include <QFontMetrics>
#include <QPushButton>

namespace {
// Built on first use; empty until setTeamListPrinter is called.
std::function<void()>& teamListPrinter()
{
    static std::function<void()> printer;
    return printer;
}
}

void setTeamListPrinter(std::function<void()> printer) { teamListPrinter() = std::move(printer); }

// A null widget is left alone; the title ends with the current competition's number.
void TranslateTeamList(QWidget* w)
{
    if (w)
        w->setWindowTitle(msg(30) + QStringLiteral(" - ") + msg(1) + QLatin1Char(' ')
                          + ZeroPad(CompetitionState::instance().competition(), 6));
}

TeamListWindow::TeamListWindow() : WorkWindow(WindowId::TeamList)
{
    setWindowTitle(QStringLiteral("liste des équipes"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(twipsToPixels(5670), twipsToPixels(4845));

    grid_ = new Grid(this);
    grid_->setObjectName(QStringLiteral("Les_équipes"));
    grid_->setFixedCols(0);
    grid_->setFixedRows(1);
    setTwipsGeometry(grid_, 240, 300, 5175, 4095);

    print_ = new QPushButton(QStringLiteral("Imprimer"), this);
    print_->setObjectName(QStringLiteral("imprimer"));
    print_->setToolTip(QStringLiteral("Imprimer la sélection"));
    setTwipsGeometry(print_, 2880, 4440, 1080, 375);

    on(print_, &QPushButton::clicked, [this] { PrintTeamList(); });
    on(grid_, &Grid::mousePressed, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int col) {
        if (button == Qt::RightButton)
            SortTeamList(col);
    });
}

void TeamListWindow::onActivated() { FillTeamListAndExport(); }

// The order matters: first the caption, then the header format (each heading prefixed with '<'),
// then the rows, then widths measured from those rows. The export is written last from the same
// rows, so the grid and the file list the same teams.
void TeamListWindow::FillTeamListAndExport()
{
    TranslateTeamList(this);
    QStringList format;
    for (const QString& h : TeamListHeaders())
        format << QLatin1Char('<') + h;
    grid_->clearRows();
    grid_->setRows(1);
    grid_->setFormatString(format.join(QLatin1Char('|')));

    const CompetitionState& state = CompetitionState::instance();
    const QVector<TeamListRow> rows = TeamListRows(state.competition());
    const TeamListHeading heading = TeamListHeadingFor(state.competition(), state.discipline());
    std::vector<QStringList> texts;
    std::vector<QVariant> data;
    texts.reserve(size_t(rows.size()));
    for (const TeamListRow& r : rows) {
        texts.push_back(TeamListCells(r));
        // Each row carries its team number as its data.
        data.push_back(r.team);
    }
    grid_->setAllRows(texts, data);
    // Each column as wide as its widest cell: long names and clubs are shown whole.
    {
        const QFontMetrics fm(grid_->font());
        for (int c = 0; c < grid_->cols(); ++c) {
            int widest = 0;
            for (const QStringList& row : texts)
                widest = std::max(widest, fm.horizontalAdvance(row.value(c)));
            // Widths are kept in twips and compared in pixels; a column only ever grows, to its
            // widest text plus 12 pixels. For example, a 100-pixel name in a 90-pixel column gives
            // a 112-pixel column.
            if (twipsToPixels(grid_->colWidth(c)) < widest + 12)
                grid_->setColWidth(c, pixelsToTwips(widest + 12));
        }
    }
    // Runs after the columns have grown, so the window fits the wider grid.
    WidenToShowGrid(this, grid_);

    QString error;
    // A failed export only warns; the list stays on screen.
    if (!WriteTeamListExport(TeamListExportPath(), TeamListExportLines(heading, rows), &error))
        messageBox(QStringLiteral("Le fichier ") + TeamListExportPath() + QStringLiteral(" n'a pas pu être écrit : ")
                       + error,
                   Buttons::Ok, Icon::Exclamation);
}

// A column out of range (-1, say) sorts the last column.
void TeamListWindow::SortTeamList(int column)
{
    const int cols = grid_->cols();
    if (cols == 0)
        return;
    const int c = column < 0 || column >= cols ? cols - 1 : column;
    // Counts data rows only; with one fixed row, a grid of 2 rows holds a single team and has
    // nothing to sort.
    if (grid_->rows() - grid_->fixedRows() < 2)
        return;
    QStringList values;
    // Row 0 is the header, so the values start at the first team.
    for (int r = 1; r < grid_->rows(); ++r)
        values << grid_->textMatrix(r, c);
    // The direction is chosen from the first value and the next value that differs from it.
    grid_->sort(c, TeamListSortOrder(values.first(), NextDifferentText(values)));
}

void TeamListWindow::PrintTeamList()
{
    if (teamListPrinter())
        teamListPrinter()();
    else
        messageBox(QStringLiteral("L'impression de la liste des équipes n'est pas disponible."));
}

// ResizeForm runs after the base class has taken the new size.
void TeamListWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}
