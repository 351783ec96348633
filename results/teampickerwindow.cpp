#include "results/teampickerwindow.h"
#include "core/windowids.h"
#include "core/competitionstate.h"
#include "core/windowplacement.h"

#include "core/messages.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "results/gridsort.h"
#include "results/gridwindowparts.h"
#include "results/resultentrywindow.h"
#include "results/resultgrids.h"

#include <QMouseEvent>

namespace {
}

void TranslateTeamPicker(QWidget* window) { window->setWindowTitle(msg(30)); }

TeamPickerWindow::TeamPickerWindow() : WorkWindow(WindowId::TeamPicker)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    resize(twipsToPixels(4800), twipsToPixels(4500));
    grid_ = new Grid(this);
    grid_->setObjectName(QStringLiteral("Les_équipes"));
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setSelectionKind(Grid::Selection::ByRow);
    setTwipsGeometry(grid_, 150, 240, 4335, 4095);
    grid_->viewport()->installEventFilter(this);
    on(grid_, &Grid::mousePressed, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
        if (button != Qt::RightButton)
            pickOnClick_ = true;
    });
    on(grid_, &Grid::cellClicked, [this](int row, int) {
        if (pickOnClick_)
            pickTeamMatch(row);
    });
    fillTeamPicker();
    // It opens below the main window's toolbar, beside the result entry it feeds.
    QWidget* entry = findWindow(WindowId::ResultEntry);
    PlaceWindow(this, BelowToolbarAt(entry ? RightOfWindow(entry) : -1));
}

void TeamPickerWindow::fillTeamPicker()
{
    TranslateTeamPicker(this);
    grid_->clearRows();
    // Placed in pixels, wider than the window: its right part shows when the
    // operator widens the window.
    grid_->move(10, grid_->y());
    grid_->resize(450, grid_->height());
    grid_->setFormatString(TeamPickerFormat());
    ResultEntryWindow* entry = OpenResultEntry();
    competition_ = entry ? entry->competition() : CompetitionState::instance().competition();
    const std::vector<PickerLine> lines = TeamPickerLines(competition_);
    std::vector<QStringList> texts;
    std::vector<QVariant> data;
    texts.reserve(lines.size());
    data.reserve(lines.size());
    for (const PickerLine& l : lines) {
        texts.push_back({QString::number(l.team), l.name, l.club});
        data.push_back(l.team);
    }
    grid_->setAllRows(texts, data);
    // Each column as wide as its heading, or as its longest name or club in this
    // machine's font; the grid shows them all beside its scroll bar and the window
    // shows the grid, up to the screen's usable width (the grid then scrolls sideways).
    grid_->fitColumnsToTexts();
    const int room = usableScreenWidth(this);
    const int wanted = std::max(width(), grid_->x() + grid_->widthShowingColumns() + 10);
    resize(std::max(width(), std::min(wanted, room)), height());
    grid_->resize(std::max(450, std::min(grid_->widthShowingColumns(), width() - grid_->x() - 10)), grid_->height());
}

void TeamPickerWindow::sortTeamPicker(int x)
{
    const int column = std::min(GridColumnAt(grid_, x, true), grid_->cols() - 1);
    grid_->setCol(column);
    // The current row's cell tells a number column from a text column (the first
    // team's when the cursor is still on the header).
    int row = grid_->row();
    if (row < grid_->fixedRows())
        row = grid_->fixedRows();
    bool numeric = false;
    if (row < grid_->rows())
        grid_->textMatrix(row, column).trimmed().toDouble(&numeric);
    grid_->sort(column, numeric ? Grid::SortOrder::NumericAscending : Grid::SortOrder::StringNoCaseAscending);
    pickOnClick_ = false;
}

void TeamPickerWindow::pickTeamMatch(int row)
{
    if (row < grid_->fixedRows() || row >= grid_->rows())
        return;   // the header row, or a list without teams
    const int team = grid_->rowData(row).toInt();
    ResultEntryWindow* entry = OpenResultEntry();
    if (!entry || entry->competition() != competition_) {
        close();
        return;
    }
    entry->notePickedTeam(team);
    const CompetitionState& state = CompetitionState::instance();
    const auto match = FindPickedTeamMatch(competition_, team, state.currentRound(Table::A), state.currentRound(Table::B));
    if (!match) {
        messageBox(msg(49), Buttons::Ok, Icon::None, msg(1) + QStringLiteral(" - ") + msg(4));
        entry->showNoCurrentMatch();
    } else if (match->team1 == team && match->team2 == 0) {
        entry->showBye(match->table, match->match);
    } else {
        entry->showMatch(match->table, match->match, ResultEntryWindow::ScoreFill::Stored);
        entry->focusFirstScore();
    }
    close();
}

bool TeamPickerWindow::filterEvent(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton)
            sortTeamPicker(m->position().toPoint().x());
    }
    return WorkWindow::filterEvent(watched, event);
}
