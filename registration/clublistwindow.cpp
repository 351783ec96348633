#include "registration/clublistwindow.h"
#include "core/windowids.h"
#include "registration/clubs.h"
#include "registration/registrationstate.h"
#include "core/messages.h"
#include "core/resizeform.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QColor windowBackground() { return QColor(Qt::white); }
QColor highlight() { return QColor(0, 120, 215); }

}

ClubListWindow::ClubListWindow() : WorkWindow(WindowId::ClubList)
{
    setTwipsGeometry(this, 60, 360, 6060, 5955);

    auto* label = new QLabel(QStringLiteral("Rechercher"), this);
    label->setObjectName(QStringLiteral("Label1"));
    setTwipsGeometry(label, 120, 120, 1215, 375);

    mSearch = new QLineEdit(this);
    mSearch->setObjectName(QStringLiteral("Recherche"));
    setTwipsGeometry(mSearch, 1320, 120, 1935, 375);
    connect(mSearch, &QLineEdit::textChanged, this, [this] { guard([this] { FindClubByPrefix(); }); });

    auto* reload = new QPushButton(QStringLiteral("    MAJ Affichage"), this);
    reload->setObjectName(QStringLiteral("Command2"));
    setTwipsGeometry(reload, 3360, 0, 1695, 495);
    connect(reload, &QPushButton::clicked, this, [this] { guard([this] { ReloadClubList(); }); });

    auto* del = new QPushButton(QStringLiteral("SUP."), this);
    del->setObjectName(QStringLiteral("Command1"));
    setTwipsGeometry(del, 5160, 0, 735, 495);
    connect(del, &QPushButton::clicked, this, [this] { guard([this] { DeleteClub(); }); });

    mGrid = new Grid(this);
    mGrid->setObjectName(QStringLiteral("Liste_soc"));
    setTwipsGeometry(mGrid, 120, 600, 5775, 4935);
    mGrid->installEventFilter(this);
    connect(mGrid, &Grid::cellClicked, this, [this](int row, int) {
        if (row < mGrid->fixedRows())
            return;
        mGrid->setRow(row);
        guard([this] { PickClub(); });
    });

    FillClubList();
}

void TranslateClubList(QWidget* list)
{
    if (list)
        list->setWindowTitle(msg(31));
}

void ClubListWindow::FillClubList()
{
    TranslateClubList(this);
    mGrid->setRows(1);
    mGrid->setCols(1);
    mGrid->setFixedCols(0);
    mGrid->setFixedRows(1);
    mGrid->setFormatString(QStringLiteral("<") + msg(31));
    mGrid->setColWidth(0, mGrid->gridWidth());
    std::vector<QStringList> rows;
    try {
        for (const QString& club : ClubNames())
            rows.push_back({club});
    } catch (const DbError& e) {
        ShowDatabaseError(e);
    }
    mGrid->setAllRows(rows);
    mGrid->setCol(0);
    // The club column fills the grid beside its frame and scroll bar, or takes the
    // width of the longest club.
    mGrid->setColumnWidth(0, std::max(mGrid->columnTextWidth(0),
                                      mGrid->width() - (mGrid->widthShowingColumns() - mGrid->columnWidth(0))));
    WidenToShowGrid(this, mGrid);
}

void ClubListWindow::PickClub()
{
    const int r = mGrid->row();
    if (r < mGrid->fixedRows() || r >= mGrid->rows())
        return;
    mGrid->setRow(r);
    const QString club = mGrid->textMatrix(r, 0);
    if (!gRegistrationForm)
        return;
    if (auto* box = gRegistrationForm->findChild<QLineEdit*>(QStringLiteral("Société")))
        box->setText(club);
}

void ClubListWindow::HandleClubListKey(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        PickClub();
    const QString text = e->text();
    // Only typed characters extend the search; Enter, Backspace, Escape and the other
    // control keys empty it; arrows and the other non-printing keys leave it alone.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        mSearch->setText(mSearch->text() + text.toUpper());
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace
               || key == Qt::Key_Escape || key == Qt::Key_Tab || (!text.isEmpty() && text.at(0).unicode() < 32)) {
        mSearch->clear();
    }
}

void ClubListWindow::FindClubByPrefix()
{
    mGrid->setCol(0);
    for (int r = mGrid->fixedRows(); r < mGrid->rows(); ++r)
        mGrid->setCellBackColor(r, 0, windowBackground());
    QStringList clubs;
    for (int r = mGrid->fixedRows(); r < mGrid->rows(); ++r)
        clubs << mGrid->textMatrix(r, 0);
    const int i = ::FindClubByPrefix(clubs, mSearch->text());
    if (i < 0)
        return;
    const int r = i + mGrid->fixedRows();
    mGrid->setTopRow(r);
    mGrid->setRow(r);
    mGrid->setCellBackColor(r, 0, highlight());
}

void ClubListWindow::DeleteClub()
{
    mGrid->setCol(0);
    const int r = mGrid->row();
    const QString name = mGrid->textMatrix(r, 0);
    if (r < mGrid->fixedRows() || r >= mGrid->rows()) {
        messageBox(QStringLiteral("Impossible de supprimer ") + name);
        return;
    }
    if (messageBox(QStringLiteral("Supprimer ") + name, Buttons::YesNo) != Answer::Yes)
        return;
    try {
        DeleteClubNamed(name);
    } catch (const DbError& e) {
        ShowDatabaseError(e);
        return;
    }
    // The rows below move up by one; the last row goes.
    for (int k = r; k + 1 < mGrid->rows(); ++k)
        mGrid->setTextMatrix(k, 0, mGrid->textMatrix(k + 1, 0));
    mGrid->setRows(mGrid->rows() - 1);
}

void ClubListWindow::ReloadClubList()
{
    mSearch->clear();
    FillClubList();
}

bool ClubListWindow::filterEvent(QObject* watched, QEvent* e)
{
    if (watched == mGrid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        HandleClubListKey(k);
        // Enter and typed characters are the list's own; the grid keeps its arrows.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || (!k->text().isEmpty() && k->text().at(0).isPrint()))
            return true;
    }
    return WorkWindow::filterEvent(watched, e);
}

void ClubListWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}

void PlaceClubListBeside(QWidget* window)
{
    QWidget* list = findWindow(WindowId::ClubList);
    if (!list || !window)
        return;
    const QRect frame = window->frameGeometry();
    list->move(frame.x() + frame.width(), frame.y());
    list->resize(list->width(), window->height());
}

void ShowClubListBeside(QWidget* window)
{
    QWidget* list = loadWindow(WindowId::ClubList);
    if (!list)
        return;
    PlaceClubListBeside(window);
    list->show();
    list->raise();
    if (window)
        window->activateWindow();
}

void EnsureClubExists(QWidget* window)
{
    if (!window)
        return;
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("Société"));
    if (!box)
        return;
    const QString club = NormaliseClubName(box->text());
    if (ClubNeedsNoRow(club))
        return;
    try {
        if (ClubExists(club))
            return;
        ShowClubListBeside(window);
        processPendingEvents();
        if (messageBox(msg(92), Buttons::YesNo) == Answer::Yes) {
            CreateClub(club);
            processPendingEvents();
            QWidget* first = window->findChild<QWidget*>(QStringLiteral("NomJ(0)"));
            if (first && first->isVisible())
                first->setFocus();
            ShowClubListBeside(window);
        } else {
            box->clear();
            box->setFocus();
        }
    } catch (const DbError& e) {
        ShowDatabaseError(e);
    }
}
