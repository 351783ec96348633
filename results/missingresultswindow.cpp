#include "results/missingresultswindow.h"
#include "core/codes.h"
#include "core/windowids.h"
#include "core/windowplacement.h"

#include "core/messages.h"
#include "core/resizeform.h"
#include "core/resultevents.h"
#include "core/state.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "results/gridsort.h"
#include "results/gridupdate.h"
#include "results/gridwindowparts.h"
#include "results/resultentrywindow.h"
#include "results/resultgrids.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kDesignWidth = 6675;
constexpr int kDesignHeight = 5250;

// What each grid row keeps beside its texts.
enum RowField { kMatch, kRound, kTeam1, kTeam2, kCalled };

int field(const QVariant& data, RowField f) { return data.toList().value(f).toInt(); }

QStringList lineTexts(const MissingLine& l)
{
    return {RoundLabel(l.round), QString::number(l.team1), QString::number(l.team2), QString(), QString()};
}
QVariant lineData(const MissingLine& l) { return QVariantList{l.match, l.round, l.team1, l.team2, l.called ? 1 : 0}; }

// The order of a fill: the matches not called yet first, then by round, then by team 1.
bool sortsAfter(const QVariant& row, const MissingLine& l)
{
    const int called = field(row, kCalled), round = field(row, kRound);
    if (called != (l.called ? 1 : 0))
        return called > (l.called ? 1 : 0);
    if (round != l.round)
        return round > l.round;
    return field(row, kTeam1) > l.team1;
}


} // namespace

void TranslateMissingResults(QWidget* window) { TranslateTwoTableWindow(window, 32); }

MissingResultsWindow::MissingResultsWindow() : WorkWindow(WindowId::MissingResults)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setTwipsGeometry(this, 0, 0, kDesignWidth, kDesignHeight);
    label1_ = MakeGridTitle(this, "Label1", 169, 240, 2415, 255);
    label2_ = MakeGridTitle(this, "Label2", 3039, 240, 2608, 255);
    const int lefts[2] = {120, 3360};
    for (int i = 0; i < 2; ++i) {
        Grid* g = MakeResultGrid(this, i, MissingResultsFormat());
        setTwipsGeometry(g, lefts[i], 600, 3165, 4575);
        connect(g, &Grid::cellClicked, this, [this, i](int row, int) {
            if (row >= lesResultats_[i]->fixedRows())
                guard([this, i] { loadMissingMatch(i); });
        });
        connect(g, &Grid::keyPressed, this, [this, i](int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_B)
                guard([this, i] { toggleMatchCalled(i); });
        });
        lesResultats_[i] = g;
    }
    TranslateMissingResults(this);
    competition_ = ResultEntryCompetition();
    connect(&ResultEvents::instance(), &ResultEvents::resultSaved, this, [this] { guard([this] { updateGrids(); }); });
}

void MissingResultsWindow::fillGrids()
{
    TranslateMissingResults(this);
    if (!isVisible())
        return;
    competition_ = ResultEntryCompetition();
    written_ = ScoresWritePosition();
    ++wholeFills_;
    fillGrid(0);
    fillGrid(1);
}

void MissingResultsWindow::updateGrids()
{
    if (!isVisible())
        return;
    std::vector<ScoresRow> rows;
    if (!ReadWrittenRowsOf(competition_, ResultEntryCompetition(), &written_, &rows)) {
        fillGrids();
        return;
    }
    for (const ScoresRow& r : rows) {
        Grid* g = lesResultats_[TableIndex(r.table)];
        const MissingLine l = MissingLineOf(r);
        const bool shown = HasMissingLine(r);
        const QStringList texts = lineTexts(l);
        const int at = PlaceGridLine(g, &shown_[TableIndex(r.table)], r.match, shown ? &texts : nullptr, lineData(l),
                                     [&l](const QVariant& row) { return sortsAfter(row, l); });
        if (at > 0) {
            const QColor c = l.called ? kCalledColour : kNotCalledColour;
            g->setCellBackColor(at, 3, c);
            g->setCellBackColor(at, 4, c);
        }
    }
}

void MissingResultsWindow::fillGrid(int index)
{
    Grid* g = lesResultats_[index];
    g->clearRows();
    g->setFormatString(MissingResultsFormat());
    const std::vector<MissingLine> lines = MissingResultLines(competition_, TableAtIndex(index));
    std::vector<QStringList> texts;
    std::vector<QVariant> data;
    texts.reserve(lines.size());
    data.reserve(lines.size());
    shown_[index].clear();
    for (const MissingLine& l : lines) {
        texts.push_back(lineTexts(l));
        data.push_back(lineData(l));
        shown_[index].insert(l.match);
    }
    g->setAllRows(texts, data);
    for (size_t k = 0; k < lines.size(); ++k) {
        const QColor c = lines[k].called ? kCalledColour : kNotCalledColour;
        g->setCellBackColor(int(k) + 1, 3, c);
        g->setCellBackColor(int(k) + 1, 4, c);
    }
    g->show();
}

void MissingResultsWindow::loadMissingMatch(int index)
{
    Grid* g = lesResultats_[index];
    const int row = g->rowSel();
    if (row < g->fixedRows() || row >= g->rows())
        return;
    g->setRow(row);
    ResultEntryWindow* entry = OpenResultEntry();
    if (!entry || entry->competition() != competition_)
        return;
    if (!entry->showMatch(TableAtIndex(index), field(g->rowData(row), kMatch), ResultEntryWindow::ScoreFill::Empty))
        return;
    entry->setTeamBoxColours(Qt::white, Qt::white);
    entry->repaint();
}

void MissingResultsWindow::toggleMatchCalled(int index)
{
    Grid* g = lesResultats_[index];
    const int row = g->rowSel();
    if (row < g->fixedRows() || row >= g->rows())
        return;
    g->setRow(row);
    const QVariant data = g->rowData(row);
    if (ToggleMatchCalled(competition_, TableAtIndex(index), field(data, kTeam1), field(data, kTeam2)) == 0)
        return;
    const QColor c = g->cellBackColor(row, 3) == kNotCalledColour ? kCalledColour : kNotCalledColour;
    g->setCellBackColor(row, 3, c);
    g->setCellBackColor(row, 4, c);
}

void MissingResultsWindow::sortMissingGrid(int index, int x)
{
    Grid* g = lesResultats_[index];
    int column = GridColumnAt(g, x);
    if (column >= 3) {
        toggleMatchCalled(index);
        column = 4;
    }
    g->setCol(std::min(column, g->cols() - 1));
    if (column == 0) {
        // Highest round first; the cadrage round "C" stands between rounds 1 and 3.
        SortGridRowsBy(g, [](const QVariant& a, const QVariant& b) { return field(a, kRound) > field(b, kRound); });
        return;
    }
    g->sort(column, Grid::SortOrder::NumericAscending);
}

bool MissingResultsWindow::filterEvent(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < 2; ++i) {
            if (watched == lesResultats_[i]->viewport() && m->button() == Qt::RightButton)
                sortMissingGrid(i, m->position().toPoint().x());
        }
    }
    return WorkWindow::filterEvent(watched, event);
}

void MissingResultsWindow::onActivated()
{
    updateGrids();
    placeWindow();
}

void MissingResultsWindow::placeWindow()
{
    int top = 0;
    if (QWidget* main = findWindow(WindowId::Main))
        top = twipsGeometry(main).top();
    int left = screenWidthTwips() / 2;
    if (ResultEntryWindow* e = OpenResultEntry()) {
        const QRect r = twipsGeometry(e);
        left = r.left() + r.width();
    }
    const int width = std::max(1500, screenWidthTwips() - left);
    const int height = screenHeightTwips() / 2 + 200;
    // The operator cannot resize the window; its placement does.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setTwipsGeometry(this, left, top, width, height);
    setFixedSize(size());
    KeepWindowPlaced(this);
}

void MissingResultsWindow::resizeEvent(QResizeEvent* event)
{
    WorkWindow::resizeEvent(event);
    ResizeForm(this);
}
