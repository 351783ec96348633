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
#include "platform/dialogs.h"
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
        const QDate birth = DateFromStorage(q.value(5));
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

    mGrid = new Grid(this);
    mGrid->setObjectName(QStringLiteral("Les_équipes"));
    mGrid->setFixedCols(0);
    mGrid->setFixedRows(1);
    setTwipsGeometry(mGrid, 240, 300, 6975, 4695);

    mPrint = new QPushButton(QStringLiteral("Imprimer"), this);
    mPrint->setObjectName(QStringLiteral("imprimer"));
    mPrint->setToolTip(QStringLiteral("Imprimer la sélection"));
    setTwipsGeometry(mPrint, 4200, 5280, 1080, 375);

    connect(mPrint, &QPushButton::clicked, this, [this] { guard([this] { PrintPlayerList(); }); });
    connect(mGrid, &Grid::mousePressed, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int col) {
        if (button == Qt::RightButton)
            guard([this, col] { SortPlayerList(col); });
    });
}

void PlayerListWindow::onActivated() { FillPlayerList(); }

void PlayerListWindow::FillPlayerList()
{
    TranslatePlayerList(this);
    QStringList format;
    for (const QString& h : PlayerListHeaders())
        format << QLatin1Char('<') + h;
    mGrid->clearRows();
    mGrid->setRows(1);
    mGrid->setFormatString(format.join(QLatin1Char('|')));
    QVector<QStringList> rows;
    try {
        rows = PlayerListRows();
    } catch (const DbError& e) {
        ShowDatabaseError(e);
        return;
    }
    mGrid->setAllRows(std::vector<QStringList>(rows.begin(), rows.end()));
    // Each column as wide as its longest name, licence or club, and the window as wide
    // as the grid then needs.
    mGrid->fitColumnsToTexts();
    WidenToShowGrid(this, mGrid);
}

void PlayerListWindow::SortPlayerList(int column)
{
    const int cols = mGrid->cols();
    if (cols == 0 || mGrid->rows() - mGrid->fixedRows() < 2)
        return;
    const int c = column < 0 || column >= cols ? cols - 1 : column;
    mGrid->sort(c, PlayerListSortOrder(mGrid->textMatrix(1, c), mGrid->textMatrix(2, c)));
}

void PlayerListWindow::PrintPlayerList()
{
    // One printout at a time: the printout lets the user interface run between rows.
    if (mPrinting)
        return;
    QVector<QStringList> rows;
    for (int r = 0; r < mGrid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < mGrid->cols(); ++c)
            cells << mGrid->textMatrix(r, c);
        rows.push_back(cells);
    }
    QPointer<PlayerListWindow> self(this);
    mPrinting = true;
    PrintListGrid(rows);
    if (self)
        mPrinting = false;
}

void PlayerListWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}
