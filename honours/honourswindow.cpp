#include "honours/honourswindow.h"
#include "core/changeevents.h"
#include "core/codes.h"
#include "core/windowids.h"
#include "core/competitionstate.h"
#include "core/windowplacement.h"

#include "core/messages.h"
#include "honours/clubsheetwindow.h"
#include "honours/detailprint.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <memory>

namespace {
// Places in twips.
constexpr int kWindowHeight = 7410;
constexpr int kGridTop = 800;
constexpr int kGridHeight = 5895;
constexpr int kGridMargin = 300;
// One layout, wide enough for the players' names, whether they are shown or not;
// columns whose texts need more take their width, and the grids with them.
constexpr int kColWidths[3] = {900, 4000, 800};
constexpr int kGridWidth = kHonoursGridWidth;
// Where a grid stands while its table has no line.
struct Place {
    int left, top, width, height;
};
constexpr Place kDesignGrid[2] = {{120, 600, 2895, kGridHeight}, {3600, 720, 2895, kGridHeight}};
constexpr Place kDesignTitle[2] = {{120, 120, 3015, 375}, {3720, 120, 3255, 495}};

const QColor kByeColour(0x00, 0xFF, 0xFF);    // cyan
const QColor kLineColour(0xFF, 0xFF, 0xFF);   // white

// What the honours window read, kept when it closes: opened again on the same
// competition of the same file, it reads only the rows written since.
struct HonoursReading {
    QString file;
    int competition = 0;
    std::unique_ptr<HonoursPlayers> players;
    std::unique_ptr<HonoursMatches> matches[2];
};

HonoursReading& readingOf(int competition)
{
    static HonoursReading reading;
    const QString file = Database::path();
    if (reading.file != file || reading.competition != competition) {
        reading = HonoursReading();
        reading.file = file;
        reading.competition = competition;
    }
    return reading;
}

// Which line of the list a row is, whatever its texts say: the same match, or the
// finalist or winner row of the same final; kind -1 is the grid's header row.
struct LineKey {
    int kind = -1;
    int round = 0, match = 0;
    bool operator==(const LineKey&) const = default;
};

LineKey keyOf(const HonoursRow& r)
{
    return {r.kind == HonoursRowKind::Finalist ? 1 : r.kind == HonoursRowKind::Winner ? 2 : 0, r.round, r.match};
}

LineKey keyOfGridRow(const Grid* grid, const std::vector<HonoursRow>& rows, int gridRow)
{
    bool ok = false;
    const int index = grid->rowData(gridRow).toInt(&ok);
    if (gridRow < grid->fixedRows() || !ok || index < 0 || index >= int(rows.size()))
        return {};
    return keyOf(rows[size_t(index)]);
}

// The grid row of that line among the rows (grid row i + 1 shows rows[i]); -1 when
// the line is gone.
int gridRowOf(const LineKey& key, const std::vector<HonoursRow>& rows)
{
    if (key.kind < 0)
        return 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (keyOf(rows[i]) == key)
            return int(i) + 1;
    return -1;
}

// A grid's selection, by the lines its two ends stand on.
struct LineSelection {
    LineKey row, rowSel;
    int col = 0, colSel = 0;
};

LineSelection selectionOf(const Grid* grid, const std::vector<HonoursRow>& rows)
{
    return {keyOfGridRow(grid, rows, grid->row()), keyOfGridRow(grid, rows, grid->rowSel()), grid->col(),
            grid->colSel()};
}

// The selection back on its lines, or none when one of its ends is gone. (A grid
// filled again keeps its scroll position.)
void restoreSelection(Grid* grid, const LineSelection& v, const std::vector<HonoursRow>& rows)
{
    const int row = gridRowOf(v.row, rows), rowSel = gridRowOf(v.rowSel, rows);
    const bool kept = row >= 0 && rowSel >= 0;
    grid->setRow(kept ? row : 0);
    grid->setCol(kept ? v.col : 0);
    grid->setRowSel(kept ? rowSel : 0);
    grid->setColSel(kept ? v.colSel : 0);
}

Place gridPlace(Table table, bool withLines, int gridWidth)
{
    if (!withLines)
        return kDesignGrid[TableIndex(table)];
    return {gridWidth * TableIndex(table) + kGridMargin, kGridTop, gridWidth, kGridHeight};
}
}

int HonoursWindowWidth(bool tableAHasLines, bool tableBHasLines, int gridWidth)
{
    const Place a = gridPlace(Table::A, tableAHasLines, gridWidth);
    const Place b = gridPlace(Table::B, tableBHasLines, gridWidth);
    // A grid alone in table A's place keeps the margin on its right.
    return std::max(a.left + b.left + b.width, tableAHasLines ? a.left + a.width + kGridMargin : 0);
}

HonoursWindow::HonoursWindow(int competition)
    : WorkWindow(WindowId::Honours), competition_(competition), header_(CompetitionPrintHeaderOf(CompetitionState::instance()))
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    QFont titleFont(QStringLiteral("MS Sans Serif"));
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    for (Table table : {Table::A, Table::B}) {
        QLabel* title = new QLabel(table == Table::A ? QStringLiteral("PRINCIPAL") : QStringLiteral("COMPLEMENTAIRE"), this);
        title->setObjectName(QStringLiteral("TITRE%1").arg(TableCode(table)));
        title->setAlignment(Qt::AlignCenter);
        title->setFont(titleFont);
        const Place& t = kDesignTitle[TableIndex(table)];
        setTwipsGeometry(title, t.left, t.top, t.width, t.height);
        titles_[TableIndex(table)] = title;

        Grid* grid = new Grid(this);
        grid->setObjectName(QStringLiteral("Thonneur%1").arg(TableCode(table)));
        const Place& g = kDesignGrid[TableIndex(table)];
        setTwipsGeometry(grid, g.left, g.top, g.width, g.height);
        grids_[TableIndex(table)] = grid;
        on(grid, &Grid::keyPressed, [this, table](int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Escape)
                clearSelection(table);
        });
        on(grid, &Grid::mousePressed,
           [this, table](Qt::MouseButton button, Qt::KeyboardModifiers mods, int row, int col) {
               onGridMouse(table, button, mods, row, col);
           });
    }

    option1_ = new QRadioButton(QStringLiteral("Impression simplifiée"), this);
    option1_->setObjectName(QStringLiteral("Option1"));
    setTwipsGeometry(option1_, 480, 6720, 2700, 255);
    detail_ = new QRadioButton(QStringLiteral("Impression détaillée"), this);
    detail_->setObjectName(QStringLiteral("detail"));
    setTwipsGeometry(detail_, 480, 7080, 2700, 255);
    typedit_ = new QCheckBox(QStringLiteral("Format paysage"), this);
    typedit_->setObjectName(QStringLiteral("typedit"));
    setTwipsGeometry(typedit_, 3240, 6720, 2175, 255);
    gagnant_ = new QCheckBox(QStringLiteral("Gagnants"), this);
    gagnant_->setObjectName(QStringLiteral("detail_gagnant"));
    setTwipsGeometry(gagnant_, 3240, 7080, 1215, 255);
    perdant_ = new QCheckBox(QStringLiteral("Perdants"), this);
    perdant_->setObjectName(QStringLiteral("detail_perdant"));
    setTwipsGeometry(perdant_, 4560, 7080, 1095, 255);
    imprimer_ = new QPushButton(this);
    imprimer_->setObjectName(QStringLiteral("imprimer"));
    setTwipsGeometry(imprimer_, 6120, 6720, 735, 615);
    const QIcon printIcon = QIcon::fromTheme(QStringLiteral("document-print"));
    if (printIcon.isNull())
        imprimer_->setText(QStringLiteral("Imprimer"));
    else {
        imprimer_->setIcon(printIcon);
        imprimer_->setIconSize(QSize(twipsToPixels(735) - 12, twipsToPixels(615) - 12));
    }
    imprimer_->setToolTip(QStringLiteral("Imprimer la sélection"));

    auto showDetailChoices = [this] {
        gagnant_->setVisible(detail_->isChecked());
        perdant_->setVisible(detail_->isChecked());
    };
    on(option1_, &QRadioButton::clicked, showDetailChoices);
    on(detail_, &QRadioButton::clicked, showDetailChoices);
    on(imprimer_, &QPushButton::clicked, [this] { print(); });

    noLines_ = new QLabel(this);
    noLines_->setTextFormat(Qt::PlainText);
    noLines_->setObjectName(QStringLiteral("vide"));
    QFont big = font();
    big.setPointSize(20);
    noLines_->setFont(big);
    noLines_->hide();

    translate();

    // Both grids and their titles stay hidden until their table has a line.
    for (Table table : {Table::A, Table::B}) {
        grids_[TableIndex(table)]->hide();
        titles_[TableIndex(table)]->hide();
    }
    for (Table table : {Table::A, Table::B})
        buildGrid(table);

    layOut();

    // Every write of the competition may change its lines (a result or its correction,
    // a draw, a cancel, a late entry, a team's players or club): the grids follow, once
    // per action.
    on(&ChangeEvents::instance(), &ChangeEvents::committed, [this](const Changes& changes) {
        if (std::any_of(changes.begin(), changes.end(), [this](const Change& c) { return c.competition == competition_; }))
            followWrites();
    });
}

void HonoursWindow::onActivated()
{
    // What another program wrote to the file meanwhile (its writes are not announced).
    followWrites();
}

QString HonoursWindow::noLinesText() const
{
    return noLines_->isVisibleTo(this) ? noLines_->text() : QString();
}

void HonoursWindow::translate()
{
    setWindowTitle(msg(33));
    titles_[TableIndex(Table::A)]->setText(msg(15));
    titles_[TableIndex(Table::B)]->setText(msg(16));
    imprimer_->setToolTip(msg(34));
    option1_->setVisible(true);
    detail_->setVisible(true);
    gagnant_->setVisible(false);
    perdant_->setVisible(false);
    option1_->setChecked(true);
}

void HonoursWindow::layOut()
{
    const bool hasA = !rows(Table::A).empty(), hasB = !rows(Table::B).empty();
    // Both grids as wide as the wider one needs to show its columns whole (beside its
    // vertical scroll bar when the rows overflow), and the window as wide as they
    // make it, up to the screen's usable width: past that each grid scrolls sideways,
    // and both stay in sight side by side.
    int need = kGridWidth;
    for (Table table : {Table::A, Table::B})
        if (!rows_[TableIndex(table)].empty())
            need = std::max(need, pixelsToTwips(grids_[TableIndex(table)]->widthShowingColumns(twipsToPixels(kGridHeight))));
    const int room = pixelsToTwips(usableScreenWidth(this));
    const int fixedPart = hasB ? HonoursWindowWidth(hasA, true, 0) : 2 * kGridMargin;
    const int across = hasB ? 2 : 1;
    // A names toggle keeps the layout: the grids never narrow while the window is open.
    gridWidth_ = std::max(gridWidth_, std::min(need, (room - fixedPart) / across));
    for (Table table : {Table::A, Table::B}) {
        if (rows_[TableIndex(table)].empty())
            continue;
        placeGrid(table, true);
        // The match column gives up what the others, the frame and the scroll bar take,
        // down to its own texts.
        Grid* g = grids_[TableIndex(table)];
        const int others = g->widthShowingColumns() - g->columnWidth(1);
        g->setColumnWidth(1, std::max(g->columnTextWidth(1), g->width() - others));
    }
    widthTwips_ = HonoursWindowWidth(hasA, hasB, gridWidth_);
    setFixedSize(twipsToPixels(widthTwips_), twipsToPixels(kWindowHeight));
    // The print button stays right of the check boxes and inside the window, however
    // narrow; a caption shown in place of the picture gets the room it needs, or a
    // smaller font.
    {
        constexpr int kRightOfChecks = 5700;
        const int room = std::max(735, widthTwips_ - 60 - kRightOfChecks);
        int buttonWidth = 735;
        if (!imprimer_->text().isEmpty()) {
            QFont f = imprimer_->font();
            auto need = [&f, this] { return pixelsToTwips(QFontMetrics(f).horizontalAdvance(imprimer_->text()) + 12); };
            while (need() > room && f.pointSizeF() > 6)
                f.setPointSizeF(f.pointSizeF() - 0.5);
            imprimer_->setFont(f);
            buttonWidth = std::min(room, std::max(buttonWidth, need()));
        }
        const int left = std::max(kRightOfChecks, std::min(6120, widthTwips_ - 60 - buttonWidth));
        setTwipsGeometry(imprimer_, left, 6720, buttonWidth, 615);
    }

    if (!hasA) {
        noLines_->setText(QStringLiteral("0 ") + msg(106));
        noLines_->adjustSize();
        // From half-way across the window, or centred in the room left of table B's
        // grid when that one stands there, and never past the window's edge.
        const int windowWidth = twipsToPixels(widthTwips_);
        int left = windowWidth / 2;
        if (hasB)
            left = twipsToPixels(gridPlace(Table::B, true, gridWidth_).left) / 2 - noLines_->width() / 2;
        left = std::max(0, std::min(left, windowWidth - noLines_->width() - 8));
        noLines_->move(left, twipsToPixels(kWindowHeight / 2));
        noLines_->show();
    } else {
        noLines_->hide();
    }
}

void HonoursWindow::placeGrid(Table table, bool withLines)
{
    const Place g = gridPlace(table, withLines, gridWidth_);
    setTwipsGeometry(grids_[TableIndex(table)], g.left, g.top, g.width, g.height);
    const Place& t = kDesignTitle[TableIndex(table)];
    if (withLines)
        setTwipsGeometry(titles_[TableIndex(table)], g.left, t.top, g.width, t.height);
}

std::vector<HonoursRow> HonoursWindow::readRows(Table table)
{
    // The players and each table's matches are read once; a later build (a write
    // followed, a names toggle, the window opened again) reads again only what was
    // written since.
    HonoursReading& reading = readingOf(competition_);
    if (!reading.players)
        reading.players = std::make_unique<HonoursPlayers>(competition_);
    else
        reading.players->update();
    std::unique_ptr<HonoursMatches>& matches = reading.matches[TableIndex(table)];
    if (!matches)
        matches = std::make_unique<HonoursMatches>(competition_, table);
    else
        matches->update();
    return rowsRead(table);
}

std::vector<HonoursRow> HonoursWindow::rowsRead(Table table)
{
    const HonoursReading& reading = readingOf(competition_);
    playersRead_[TableIndex(table)] = reading.players->reads();
    return HonoursRows(*reading.matches[TableIndex(table)], showsNames(table), *reading.players);
}

void HonoursWindow::buildGrid(Table table)
{
    showRows(table, readRows(table));
    Grid* grid = grids_[TableIndex(table)];
    grid->setCol(0);
    grid->setColSel(0);
    grid->setRow(0);
    grid->setRowSel(0);
}

void HonoursWindow::followWrites()
{
    // A grid is filled again only when its matches or the players it was filled from
    // may have changed, and its lines did.
    // The players and each table's matches are brought up to date once here.
    HonoursReading& reading = readingOf(competition_);
    if (!reading.players)
        reading.players = std::make_unique<HonoursPlayers>(competition_);
    else
        reading.players->update();
    bool changed = false;
    for (Table table : {Table::A, Table::B}) {
        const int i = TableIndex(table);
        std::unique_ptr<HonoursMatches>& matches = reading.matches[i];
        bool matchesChanged = true;
        if (!matches)
            matches = std::make_unique<HonoursMatches>(competition_, table);
        else
            matchesChanged = matches->update();
        if (!matchesChanged && reading.players->reads() == playersRead_[i])
            continue;
        std::vector<HonoursRow> rows = rowsRead(table);
        if (rows == rows_[i])
            continue;
        Grid* grid = grids_[i];
        const LineSelection selection = selectionOf(grid, rows_[i]);
        showRows(table, std::move(rows));
        restoreSelection(grid, selection, rows_[i]);
        changed = true;
    }
    if (changed)
        layOut();
}

const std::vector<HonoursRow>& HonoursWindow::currentRows(Table table)
{
    followWrites();
    return rows_[TableIndex(table)];
}

// Fills one table's grid with its lines. A table without lines (round 1 has no match)
// hides its grid and title, which go back to their design places.
void HonoursWindow::showRows(Table table, std::vector<HonoursRow> rows)
{
    Grid* grid = grids_[TableIndex(table)];
    ++fills_[TableIndex(table)];
    if (rows.empty()) {
        rows_[TableIndex(table)].clear();
        grid->clearRows();
        grid->hide();
        titles_[TableIndex(table)]->hide();
        placeGrid(table, false);
        const Place& t = kDesignTitle[TableIndex(table)];
        setTwipsGeometry(titles_[TableIndex(table)], t.left, t.top, t.width, t.height);
        return;
    }
    placeGrid(table, true);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setFormatString(QStringLiteral("<|<|<"));
    const QStringList headers = HonoursHeaderTexts();
    for (int c = 0; c < 3; ++c)
        grid->setTextMatrix(0, c, headers[c]);

    std::vector<QStringList> texts;
    std::vector<QVariant> data;
    texts.reserve(rows.size());
    data.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        texts.push_back(rows[i].texts());
        data.push_back(int(i));   // the row's index in rows(table)
    }
    grid->setAllRows(texts, data);
    // Each column as wide as its longest text in this machine's font, and no narrower
    // than the layout's; the score column holds "13:" and the longest special result.
    // The match column takes the room the grid leaves (layOut).
    {
        grid->setColumnWidth(0, std::max(twipsToPixels(kColWidths[0]), grid->columnTextWidth(0)));
        int score = std::max(twipsToPixels(kColWidths[2]), grid->columnTextWidth(2));
        for (int code : {-1, -2, -3})
            score = std::max(score, grid->cellTextWidth(QStringLiteral("13:") + ScoreCodeToText(code)));
        grid->setColumnWidth(2, score);
        grid->setColumnWidth(1, grid->columnTextWidth(1));
    }
    // Match lines cyan on a bye, white otherwise; the finalist and winner rows keep the
    // grid's colours.
    std::vector<QColor> colours;
    colours.reserve(rows.size());
    for (const HonoursRow& r : rows)
        colours.push_back(r.kind == HonoursRowKind::Finalist || r.kind == HonoursRowKind::Winner ? QColor()
                          : r.kind == HonoursRowKind::Bye                                        ? kByeColour
                                                                                                 : kLineColour);
    grid->setColumnBackColors(1, colours);
    rows_[TableIndex(table)] = std::move(rows);
    grid->show();
    titles_[TableIndex(table)]->show();
}

void HonoursWindow::clearSelection(Table table)
{
    Grid* grid = grids_[TableIndex(table)];
    grid->setRowSel(0);
    grid->setRow(0);
    grid->setCol(0);
}

void HonoursWindow::toggleNames(Table table)
{
    bool& shown = showNames_[TableIndex(table)];
    shown = !shown;
    buildGrid(table);
    layOut();
}

void HonoursWindow::onGridMouse(Table table, Qt::MouseButton button, Qt::KeyboardModifiers mods, int row, int col)
{
    if (mods == Qt::ControlModifier && grids_[TableIndex(table)]->rowSel() > 0) {
        // Ctrl and a click opens the team or club sheet chooser for the line clicked.
        showSheetChooser(table, row, col);
        return;
    }
    if (button == Qt::RightButton)
        toggleNames(table);
}

void HonoursWindow::print()
{
    // The lines as the file holds them now, the selection kept on them.
    followWrites();
    std::optional<Table> selected;
    for (Table table : {Table::A, Table::B}) {
        if (grid(table)->isVisibleTo(this) && grid(table)->rowSel() > 0) {
            selected = table;
            break;
        }
    }
    if (!selected) {
        messageBox(QStringLiteral("Vous devez sélectionner la zone à imprimer"), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const Table table = *selected;
    Grid* grid = grids_[TableIndex(table)];
    if (detail_->isChecked())
        printDetailed(table);
    else
        PrintHonoursListSimple(table, rows_[TableIndex(table)], grid->row(), grid->rowSel(), typedit_->isChecked(),
                               header_);
    grid->setRow(0);
    grid->setCol(0);
    grid->setRowSel(0);
}

HonoursPrintOutcome HonoursWindow::printDetailed(Table table)
{
    followWrites();
    if (rows_[TableIndex(table)].empty())
        return HonoursPrintOutcome::NothingToPrint;
    const Grid* grid = grids_[TableIndex(table)];
    DetailedPrintOptions options;
    options.landscape = typedit_->isChecked();
    options.winners = gagnant_->isChecked();
    options.losers = perdant_->isChecked();
    return PrintDetailedHonours(competition_, table, rows_[TableIndex(table)], grid->row(), grid->rowSel(), options,
                                header_);
}

// Fills the team or club sheet chooser with the two teams of the selected match line
// and shows it. Other cells (byes, finalist and winner rows, headings, scores) do not
// open it.
void HonoursWindow::showSheetChooser(Table table, int row, int col)
{
    Grid* grid = grids_[TableIndex(table)];
    if (row < grid->fixedRows() || row >= grid->rows() || col < 0)
        return;   // a header, or outside the lines
    grid->setRow(row);
    grid->setCol(col);
    const int r = row;
    if (col != 1)
        return;
    bool ok = false;
    const int index = grid->rowData(r).toInt(&ok);
    if (!ok || index < 0 || index >= int(rows_[TableIndex(table)].size()))
        return;
    const HonoursRow& line = rows_[TableIndex(table)][size_t(index)];
    if (line.kind != HonoursRowKind::Played && line.kind != HonoursRowKind::Pending)
        return;
    const bool opening = findWindow(WindowId::SheetChooser) == nullptr;
    auto* chooser = qobject_cast<ClubSheetWindow*>(loadWindow(WindowId::SheetChooser));
    if (!chooser)
        return;
    // It opens beside the honours list, below the main window's toolbar.
    if (opening)
        PlaceWindow(chooser, BelowToolbarAt(RightOfWindow(this)));
    // The open honours window's lines as the file holds them at each print: the window
    // may have been built again (names toggled), closed, or opened again since.
    chooser->fill(competition_, table, line.first, line.second, header_,
                  [](int competition, Table table) -> const std::vector<HonoursRow>* {
                      auto* honours = qobject_cast<HonoursWindow*>(findWindow(WindowId::Honours));
                      return honours && honours->competition() == competition ? &honours->currentRows(table) : nullptr;
                  });
    showWindow(WindowId::SheetChooser);
}

void TranslateHonoursList()
{
    if (auto* w = qobject_cast<HonoursWindow*>(findWindow(WindowId::Honours)))
        w->translate();
}

QWidget* CreateHonoursWindow()
{
    const int competition = CompetitionState::instance().competition();
    if (competition <= 0 || !CompetitionExists(competition))
        return nullptr;
    auto* w = new HonoursWindow(competition);
    // It opens below the main window's toolbar, at the main window's left.
    PlaceWindow(w, BelowToolbarAt());
    return w;
}
