#include "results/recordedresultswindow.h"
#include "core/codes.h"
#include "core/windowids.h"
#include "core/windowplacement.h"

#include "core/messages.h"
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

constexpr int kDesignWidth = 7680;
constexpr int kDesignHeight = 5400;

// What each grid row keeps beside its texts: the match number, then one sort key
// per column (Null where the cell shows no number: the bye text, "attente", the
// special results, an empty score).
enum RowField { kMatch, kKeys };

QVariant numberKey(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

QVariantList rowData(const RecordedResultLine& l)
{
    return {l.match, l.round, numberKey(l.texts[1]), numberKey(l.texts[2]), numberKey(l.texts[3]),
            numberKey(l.texts[4])};
}


// Team columns of 600 and 650 twips, wider where this machine's font needs it for
// their headings, a four-digit team, the bye text or "attente"; score columns as wide
// as the longest special result. Every text a line can show is among these.
void fitRecordedColumns(Grid* g)
{
    auto need = [g](const QStringList& texts) {
        int w = 0;
        for (const QString& t : texts)
            w = std::max(w, g->cellTextWidth(t));
        return w;
    };
    const QString team = QStringLiteral("0000");
    g->setColumnWidth(1, std::max(twipsToPixels(600), need({g->textMatrix(0, 1), team})));
    g->setColumnWidth(2, std::max(twipsToPixels(650), need({g->textMatrix(0, 2), team, msg(42), kWaitingText})));
    const int score = need({msg(43), msg(44), msg(45), QStringLiteral("13")});
    for (int c : {3, 4})
        g->setColumnWidth(c, std::max(g->columnWidth(c), score));
    g->fitColumnsToTexts();
}

} // namespace

void TranslateRecordedResults(QWidget* window) { TranslateTwoTableWindow(window, 40); }

RecordedResultsWindow::RecordedResultsWindow() : WorkWindow(WindowId::RecordedResults)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setTwipsGeometry(this, 0, 0, kDesignWidth, kDesignHeight);
    label1_ = MakeGridTitle(this, "Label1", 120, 0, 2295, 255);
    label2_ = MakeGridTitle(this, "Label2", 3840, 0, 2835, 255);
    // 3735 twips wide, or what the columns beside a scroll bar need; table B's grid
    // and title follow table A's.
    int gridWidth = 3735;
    int left = 0;
    for (int i = 0; i < 2; ++i) {
        Grid* g = MakeResultGrid(this, i, RecordedResultsFormat());
        g->setToolTip(QStringLiteral("clique droit : tri par colonne"));
        fitRecordedColumns(g);
        if (i == 0) {
            gridWidth = std::max(gridWidth, pixelsToTwips(g->widthShowingColumns(0)));
        } else {
            left = gridWidth + 105;
            setTwipsGeometry(label2_, left, 0, 2835, 255);
        }
        setTwipsGeometry(g, left, 360, gridWidth, 4935);
        connect(g, &Grid::mousePressed, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            if (button != Qt::RightButton)
                noclick_ = true;
        });
        connect(g, &Grid::cellClicked, this, [this, i](int row, int) { guard([this, i, row] { loadRecordedResult(i, row); }); });
        lesResultats_[i] = g;
    }
    TranslateRecordedResults(this);
    competition_ = ResultEntryCompetition();
    connect(&ResultEvents::instance(), &ResultEvents::resultSaved, this, [this] { guard([this] { updateGrids(); }); });
}

void RecordedResultsWindow::fillGrids()
{
    TranslateRecordedResults(this);
    if (isVisible()) {
        competition_ = ResultEntryCompetition();
        written_ = ScoresWritePosition();
        ++wholeFills_;
        fillGrid(0);
        fillGrid(1);
    }
}

void RecordedResultsWindow::updateGrids()
{
    if (!isVisible())
        return;
    std::vector<ScoresRow> rows;
    if (!ReadWrittenRowsOf(competition_, ResultEntryCompetition(), &written_, &rows)) {
        fillGrids();
        return;
    }
    for (const ScoresRow& r : rows) {
        const RecordedResultLine l = RecordedLineOf(r);
        // The order of a fill: newest round first, then by team 1.
        auto after = [&l](const QVariant& row) {
            const QVariantList v = row.toList();
            const int round = v.value(1).toInt();
            return round != l.round ? round < l.round : v.value(2).toInt() > l.team1;
        };
        Grid* g = lesResultats_[TableIndex(r.table)];
        const int at = PlaceGridLine(g, &shown_[TableIndex(r.table)], r.match, HasRecordedLine(r) ? &l.texts : nullptr,
                                     rowData(l), after);
        for (int c = 1; at > 0 && c < 5; ++c)
            if (l.colours[c].isValid())
                g->setCellBackColor(at, c, l.colours[c]);
    }
}

void RecordedResultsWindow::fillGrid(int index)
{
    Grid* g = lesResultats_[index];
    g->clearRows();
    g->setFormatString(RecordedResultsFormat());
    fitRecordedColumns(g);
    const std::vector<RecordedResultLine> lines = RecordedResultLines(competition_, TableAtIndex(index));
    std::vector<QStringList> texts;
    std::vector<QVariant> data;
    texts.reserve(lines.size());
    data.reserve(lines.size());
    shown_[index].clear();
    for (const RecordedResultLine& l : lines) {
        texts.push_back(l.texts);
        data.push_back(rowData(l));
        shown_[index].insert(l.match);
    }
    g->setAllRows(texts, data);
    for (size_t k = 0; k < lines.size(); ++k) {
        for (int c = 1; c < 5; ++c) {
            if (lines[k].colours[c].isValid())
                g->setCellBackColor(int(k) + 1, c, lines[k].colours[c]);
        }
    }
    g->show();
}

void RecordedResultsWindow::loadRecordedResult(int index, int clicked)
{
    Grid* g = lesResultats_[index];
    if (clicked < g->fixedRows())
        return;   // the header row
    const int row = g->rowSel();
    if (row < g->fixedRows() || row >= g->rows())
        return;
    g->setRow(row);
    if (!noclick_)
        return;
    const QString second = g->textMatrix(row, 2);
    if (second == msg(42) || second == kWaitingText)
        return;
    ResultEntryWindow* entry = OpenResultEntry();
    if (!entry || entry->competition() != competition_)
        return;
    const int match = g->rowData(row).toList().value(kMatch).toInt();
    if (!entry->showMatch(TableAtIndex(index), match, ResultEntryWindow::ScoreFill::TypedWords))
        return;
    entry->setTeamBoxColours(g->cellBackColor(row, 1), g->cellBackColor(row, 2));
    entry->focusFirstScore();
}

void RecordedResultsWindow::sortRecordedGrid(int index, int x)
{
    Grid* g = lesResultats_[index];
    const int column = std::min(GridColumnAt(g, x), g->cols() - 1);
    g->setCol(column);
    // Ascending by the column's number; cells without a number after the others.
    SortGridRowsBy(g, [column](const QVariant& a, const QVariant& b) {
        const QVariant ka = a.toList().value(kKeys + column);
        const QVariant kb = b.toList().value(kKeys + column);
        if (ka.isNull() || kb.isNull())
            return !ka.isNull() && kb.isNull();
        return ka.toInt() < kb.toInt();
    });
    noclick_ = false;
}

bool RecordedResultsWindow::filterEvent(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < 2; ++i) {
            if (watched == lesResultats_[i]->viewport() && m->button() == Qt::RightButton)
                sortRecordedGrid(i, m->position().toPoint().x());
        }
    }
    return WorkWindow::filterEvent(watched, event);
}

void RecordedResultsWindow::onActivated()
{
    updateGrids();
    placeWindow();
}

void RecordedResultsWindow::placeWindow()
{
    int mainTop = 0;
    if (QWidget* main = findWindow(WindowId::Main))
        mainTop = twipsGeometry(main).top();
    int left = screenWidthTwips() / 2;
    int entryHeight = 0;
    if (ResultEntryWindow* e = OpenResultEntry()) {
        const QRect r = twipsGeometry(e);
        left = r.left() + r.width();
        entryHeight = r.height();
    }
    const int top = entryHeight + mainTop + 1500;
    const int width = std::max(1500, screenWidthTwips() - left);
    const int height = screenHeightTwips() / 2 + 100;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setTwipsGeometry(this, left, top, width, height);
    setFixedSize(size());
    KeepWindowPlaced(this);
}
