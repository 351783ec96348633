/*
 * Shows the pre-registered players in a grid that is refilled from the database each time the
 * window is activated. A right-click sorts a column, and the print button prints the grid as it
 * stands. PlayerListRows reads the players stored under the PreregisteredPlayers competition, and
 * PlayerListHeaders gives the matching header row; FillPlayerList combines them in the grid.
 * PrintPlayerList copies every grid cell, headers included, and hands them to PrintListGrid.
 */
#include "registration/playerlistwindow.h"
#include "core/codes.h"
#include "core/windowids.h"
#include "registration/listsort.h"
#include "registration/playerlistprint.h"
#include "registration/teamexport.h"
#include "core/messages.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/twips.h"

#include <QPointer>
#include <QPushButton>

QVector<QStringList> PlayerListRows()
{
    QVector<QStringList> rows;
    SqlRows q = exec("SELECT equipe, nom, prenom, licence, societe, ne, sexe FROM equipes"
                       " WHERE concours = ? ORDER BY nom, societe, equipe", {PreregisteredPlayers});
    while (q.next()) {
        // A birth date that cannot be read from storage prints as an empty cell.
        const QDate birth = DateFromStorage(q.value(5));
        // First and last names share one column, which gives six cells per row, matching the six
        // headers.
        rows.push_back({QString::number(q.value(0).toInt()),
                        q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), birth.isValid() ? FormatDate(birth) : QString(),
                        q.value(6).toString()});
    }
    return rows;
}

QStringList PlayerListHeaders()
{
    return {QStringLiteral(" N° "), FixedWidth(msg(19) + QLatin1Char('-') + msg(20), 40), FixedWidth(msg(21), 15),
            FixedWidth(msg(18), 30), QStringLiteral("Date nais.     "), QStringLiteral("Sexe")};
}

void TranslatePlayerList(QWidget* w)
{
    if (w)
        w->setWindowTitle(QStringLiteral("Liste des joueurs Pré-enregistrés"));
}

PlayerListWindow::PlayerListWindow() : WorkWindow(WindowId::PlayerList)
{
    setWindowTitle(QStringLiteral("liste des joueurs"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(twipsToPixels(7275), twipsToPixels(5745));

    grid_ = new Grid(this);
    grid_->setObjectName(QStringLiteral("Les_équipes"));
    grid_->setFixedCols(0);
    grid_->setFixedRows(1);
    setTwipsGeometry(grid_, 240, 300, 6975, 4695);

    print_ = new QPushButton(QStringLiteral("Imprimer"), this);
    print_->setObjectName(QStringLiteral("imprimer"));
    print_->setToolTip(QStringLiteral("Imprimer la sélection"));
    setTwipsGeometry(print_, 4200, 5280, 1080, 375);

    on(print_, &QPushButton::clicked, [this] { PrintPlayerList(); });
    on(grid_, &Grid::mousePressed, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int col) {
        if (button == Qt::RightButton)
            SortPlayerList(col);
    });
}

// Each activation rereads the table, so players added elsewhere appear when the window comes to
// the front.
void PlayerListWindow::onActivated() { FillPlayerList(); }

void PlayerListWindow::FillPlayerList()
{
    TranslatePlayerList(this);
    QStringList format;
    for (const QString& h : PlayerListHeaders())
        format << QLatin1Char('<') + h;
    // The old rows are cleared before the header row and the format string are set.
    grid_->clearRows();
    grid_->setRows(1);
    grid_->setFormatString(format.join(QLatin1Char('|')));
    const QVector<QStringList> rows = PlayerListRows();
    grid_->setAllRows(std::vector<QStringList>(rows.begin(), rows.end()));
    // Each column as wide as its longest name, licence or club, and the window as wide
    // as the grid then needs.
    grid_->fitColumnsToTexts();
    WidenToShowGrid(this, grid_);
}

void PlayerListWindow::SortPlayerList(int column)
{
    const int cols = grid_->cols();
    // Sorting needs at least two data rows, because the order comes from comparing rows 1 and 2.
    if (cols == 0 || grid_->rows() - grid_->fixedRows() < 2)
        return;
    // A column outside the grid sorts the last one: column −1 with 6 columns sorts column 5.
    const int c = column < 0 || column >= cols ? cols - 1 : column;
    grid_->sort(c, PlayerListSortOrder(grid_->textMatrix(1, c), grid_->textMatrix(2, c)));
}

void PlayerListWindow::PrintPlayerList()
{
    // One printout at a time: the printout lets the user interface run between rows.
    if (printing_)
        return;
    QVector<QStringList> rows;
    // Row 0 is copied as well, since PrintListGrid prints it as the header.
    for (int r = 0; r < grid_->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid_->cols(); ++c)
            cells << grid_->textMatrix(r, c);
        rows.push_back(cells);
    }
    // The window may be destroyed while the printout runs events between rows; the QPointer shows
    // whether the flag can still be reset.
    QPointer<PlayerListWindow> self(this);
    printing_ = true;
    PrintListGrid(rows);
    if (self)
        printing_ = false;
}

void PlayerListWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}
