/*
 * Builds the clubs list window and carries a picked club into the registration window held in a
 * shared static pointer. The constructor lays out a search box, reload and delete buttons and a
 * one-column grid, then fills the grid from ClubNames. Keys typed in the grid reach
 * HandleClubListKey through filterEvent, which adds them to the search box; each change of that
 * box runs FindClubByPrefix, which scrolls to and colours the first matching row. A click or Enter
 * runs PickClub, which writes the row's text into the receiving form's "Société" line edit. The
 * free functions place the list beside a registration window and, in EnsureClubExists, offer to
 * create a club typed there that is not stored yet.
 */
#include "registration/clublistwindow.h"
#include "core/windowids.h"
#include "registration/clubs.h"
#include "core/messages.h"
#include "core/resizeform.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
QColor windowBackground() { return QColor(Qt::white); }
QColor highlight() { return QColor(0, 120, 215); }

// The registration window the picked club goes to.
QPointer<QWidget>& receiver()
{
    // A QPointer turns null by itself when its widget is destroyed, and being function-static it
    // is shared by every ClubListWindow.
    static QPointer<QWidget> form;
    return form;
}

}

ClubListWindow::ClubListWindow() : WorkWindow(WindowId::ClubList)
{
    // The list stands beside a registration window, where the operator types: shown, it
    // leaves the activation to that window (a window manager would give it to the newest
    // window), and takes it when clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setTwipsGeometry(this, 60, 360, 6060, 5955);

    auto* label = new QLabel(QStringLiteral("Rechercher"), this);
    label->setObjectName(QStringLiteral("Label1"));
    setTwipsGeometry(label, 120, 120, 1215, 375);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Recherche"));
    setTwipsGeometry(search_, 1320, 120, 1935, 375);
    // Every edit of the box reruns the search, including the edits HandleClubListKey makes and a
    // clear that removes text.
    on(search_, &QLineEdit::textChanged, [this] { FindClubByPrefix(); });

    auto* reload = new QPushButton(QStringLiteral("    MAJ Affichage"), this);
    reload->setObjectName(QStringLiteral("Command2"));
    setTwipsGeometry(reload, 3360, 0, 1695, 495);
    on(reload, &QPushButton::clicked, [this] { ReloadClubList(); });

    auto* del = new QPushButton(QStringLiteral("SUP."), this);
    del->setObjectName(QStringLiteral("Command1"));
    setTwipsGeometry(del, 5160, 0, 735, 495);
    on(del, &QPushButton::clicked, [this] { DeleteClub(); });

    grid_ = new Grid(this);
    grid_->setObjectName(QStringLiteral("Liste_soc"));
    setTwipsGeometry(grid_, 120, 600, 5775, 4935);
    // The window watches the grid's key presses so filterEvent can turn typed characters into
    // search text before the grid handles them.
    grid_->installEventFilter(this);
    on(grid_, &Grid::cellClicked, [this](int row, int) {
        // A click on the header row picks nothing.
        if (row < grid_->fixedRows())
            return;
        grid_->setRow(row);
        PickClub();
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
    // The grid is reset to one fixed header row over one column before the rows are loaded, so a
    // reload never keeps old rows.
    grid_->setRows(1);
    grid_->setCols(1);
    grid_->setFixedCols(0);
    grid_->setFixedRows(1);
    grid_->setFormatString(QStringLiteral("<") + msg(31));
    grid_->setColWidth(0, grid_->gridWidth());
    std::vector<QStringList> rows;
    try {
        for (const QString& club : ClubNames())
            rows.push_back({club});
    } catch (const DbError& e) {
        ShowDatabaseError(e);   // not left to the guard: the list is emptied and sized, not left as it was
    }
    // When ClubNames throws, rows is still empty, so the grid keeps only its header row.
    grid_->setAllRows(rows);
    grid_->setCol(0);
    // The club column fills the grid beside its frame and scroll bar, or takes the
    // width of the longest club.
    grid_->setColumnWidth(0, std::max(grid_->columnTextWidth(0),
                                      grid_->width() - (grid_->widthShowingColumns() - grid_->columnWidth(0))));
    WidenToShowGrid(this, grid_);
}

// A later call replaces the form, and nullptr clears it.
void ClubListWindow::setReceivingForm(QWidget* form) { receiver() = form; }

QWidget* ClubListWindow::receivingForm() { return receiver(); }

void ClubListWindow::releaseReceivingForm(const QWidget* form)
{
    // Clears only when `form` is the current receiver, so a window closing after another took over
    // leaves the newer receiver in place.
    if (receiver() == form)
        receiver() = nullptr;
}

void ClubListWindow::PickClub()
{
    const int r = grid_->row();
    // The header row and a current row past the last one pick nothing.
    if (r < grid_->fixedRows() || r >= grid_->rows())
        return;
    grid_->setRow(r);
    const QString club = grid_->textMatrix(r, 0);
    // Without a receiving form, including one already destroyed, the pick goes nowhere.
    if (!receivingForm())
        return;
    // Only a child line edit named "Société" receives the text, as shown in the grid; a form
    // without one is left unchanged.
    if (auto* box = receivingForm()->findChild<QLineEdit*>(QStringLiteral("Société")))
        box->setText(club);
}

void ClubListWindow::HandleClubListKey(QKeyEvent* e)
{
    const int key = e->key();
    // Enter picks the current row, then also empties the search below.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        PickClub();
    const QString text = e->text();
    // Only typed characters extend the search; Enter, Backspace, Escape and the other
    // control keys empty it; arrows and the other non-printing keys leave it alone.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        // Typed characters are added in capitals: after "C", typing "a" then "b" gives "CA" then
        // "CAB".
        search_->setText(search_->text() + text.toUpper());
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace
               || key == Qt::Key_Escape || key == Qt::Key_Tab || (!text.isEmpty() && text.at(0).unicode() < 32)) {
        search_->clear();
    }
}

void ClubListWindow::FindClubByPrefix()
{
    grid_->setCol(0);
    // Every data row gets the window background back first, so at most one row stays coloured, and
    // none when nothing qualifies.
    for (int r = grid_->fixedRows(); r < grid_->rows(); ++r)
        grid_->setCellBackColor(r, 0, windowBackground());
    QStringList clubs;
    for (int r = grid_->fixedRows(); r < grid_->rows(); ++r)
        clubs << grid_->textMatrix(r, 0);
    // The names are read from the grid as it now stands; the index counts from the first data row,
    // so with one header row index 2 is grid row 3.
    const int i = ::FindClubByPrefix(clubs, search_->text());
    if (i < 0)
        return;
    const int r = i + grid_->fixedRows();
    // Scrolling the match to the top and making it the current row lets Enter or a click pick it.
    grid_->setTopRow(r);
    grid_->setRow(r);
    grid_->setCellBackColor(r, 0, highlight());
}

void ClubListWindow::DeleteClub()
{
    grid_->setCol(0);
    const int r = grid_->row();
    const QString name = grid_->textMatrix(r, 0);
    if (r < grid_->fixedRows() || r >= grid_->rows()) {
        messageBox(QStringLiteral("Impossible de supprimer ") + name);
        return;
    }
    // Nothing is deleted unless the operator confirms.
    if (!confirmDestruction(QStringLiteral("Supprimer ") + name))
        return;
    // DeleteClubNamed receives the name exactly as the grid shows it; the grid is then updated in
    // place without rereading the table.
    DeleteClubNamed(name);
    // The rows below move up by one; the last row goes.
    for (int k = r; k + 1 < grid_->rows(); ++k)
        grid_->setTextMatrix(k, 0, grid_->textMatrix(k + 1, 0));
    // With rows 0 to 4 and r = 2, rows 3 and 4 move to 2 and 3, and the count drops from 5 to 4.
    grid_->setRows(grid_->rows() - 1);
}

void ClubListWindow::ReloadClubList()
{
    // When the search held text, clearing it reruns the search on the old rows before FillClubList
    // rebuilds them.
    search_->clear();
    FillClubList();
}

bool ClubListWindow::filterEvent(QObject* watched, QEvent* e)
{
    // Only key presses in the grid are handled here.
    if (watched == grid_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        HandleClubListKey(k);
        // Enter and typed characters are the list's own; the grid keeps its arrows.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || (!k->text().isEmpty() && k->text().at(0).isPrint()))
            return true;
    }
    // Other events, and the keys not kept above, go on to WorkWindow's filter.
    return WorkWindow::filterEvent(watched, e);
}

void ClubListWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}

void PlaceClubListBeside(QWidget* window)
{
    // findWindow rather than loadWindow: placing never creates the list.
    QWidget* list = findWindow(WindowId::ClubList);
    if (!list || !window)
        return;
    const QRect frame = window->frameGeometry();
    // A window whose frame sits at x 100 and is 600 wide puts the list's left edge at x 700.
    list->move(frame.x() + frame.width(), frame.y());
    list->resize(list->width(), window->height());
}

void ShowClubListBeside(QWidget* window)
{
    // loadWindow creates the list when it is not open yet, and the constructor fills it then.
    QWidget* list = loadWindow(WindowId::ClubList);
    if (!list)
        return;
    PlaceClubListBeside(window);
    list->show();
    list->raise();
    // The list shows without activating itself; activating the window returns the keyboard to the
    // registration window.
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
    // Names that need no row, and names already stored, end the check without a question.
    if (ClubNeedsNoRow(club))
        return;
    if (ClubExists(club))
        return;
    // The list is shown before the question so the operator can compare the typed name with the
    // stored clubs.
    ShowClubListBeside(window);
    processPendingEvents();
    if (messageBox(msg(92), Buttons::YesNo) == Answer::Yes) {
        // CreateClub stores the name normalised, then the focus moves to the first player-name box
        // when it is visible.
        CreateClub(club);
        processPendingEvents();
        QWidget* first = window->findChild<QWidget*>(QStringLiteral("NomJ(0)"));
        if (first && first->isVisible())
            first->setFocus();
        ShowClubListBeside(window);
    } else {
        // On No, the box is emptied and takes the focus back so another club can be typed.
        box->clear();
        box->setFocus();
    }
}
