#pragma once
// The honours window: tables A and B side by side, each as the list of its rounds
// with every match, bye, match to play, finalist and winner; prints a selected range.
// While open it follows the writes of its competition.
#include "core/codes.h"
#include "honours/honourslines.h"
#include "honours/honoursprint.h"
#include "platform/windows.h"

#include <vector>

class Grid;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The width in twips of the honours grids of the layout.
constexpr int kHonoursGridWidth = 900 + 4000 + 800 + 10;
// Width in twips of the honours window for the tables that have lines, with grids of
// that width.
int HonoursWindowWidth(bool tableAHasLines, bool tableBHasLines, int gridWidth = kHonoursGridWidth);

class HonoursWindow : public WorkWindow {
    Q_OBJECT
public:
    // Builds the window for the competition (the current one when it opens).
    explicit HonoursWindow(int competition);

    int competition() const { return competition_; }
    int widthTwips() const { return widthTwips_; }
    Grid* grid(Table table) const { return grids_[TableIndex(table)]; }
    const std::vector<HonoursRow>& rows(Table table) const { return rows_[TableIndex(table)]; }
    // Whether the table's grid shows the first player's name in each team (toggled
    // by a right click; both shown when the window opens).
    bool showsNames(Table table) const { return showNames_[TableIndex(table)]; }
    // The text shown when table A has no line ("" when it has).
    QString noLinesText() const;

    // Caption, titles, tooltips and the defaults of the print options.
    void translate();
    // The detailed printout of the selection of table A or B (with the printer dialog),
    // with the players that the "Gagnants" and "Perdants" boxes ask for.
    HonoursPrintOutcome printDetailed(Table table);

    // Brings both grids up to date with what the file holds: a grid whose lines changed
    // since it was filled is filled again, with the same names shown, its selection
    // kept where its lines still are and its scroll position. Runs once per action
    // committed on the competition (ChangeEvents), when the window is activated, and
    // before a print.
    void followWrites();
    // The table's lines as the file holds them now (the grids brought up to date first):
    // what a printout or a sheet started from the window prints.
    const std::vector<HonoursRow>& currentRows(Table table);
    // How many times the table's grid was filled: at the opening, by each names toggle
    // and each time its lines changed.
    int fills(Table table) const { return fills_[TableIndex(table)]; }

protected:
    void onActivated() override;

private:
    // Reads the table's lines (the rows written since the last read) and fills its
    // grid, its selection cleared.
    void buildGrid(Table table);
    // The table's lines as the file holds them, the reading brought up to date.
    std::vector<HonoursRow> readRows(Table table);
    // The table's lines from the players and matches as last brought up to date.
    std::vector<HonoursRow> rowsRead(Table table);
    // Fills the table's grid with the lines; a table without lines hides its grid.
    void showRows(Table table, std::vector<HonoursRow> rows);
    // Places the grids, the window's width and what follows it from the grids' texts.
    void layOut();
    void placeGrid(Table table, bool withLines);
    void toggleNames(Table table);
    void print();
    void onGridMouse(Table table, Qt::MouseButton button, Qt::KeyboardModifiers mods, int row, int col);
    void showSheetChooser(Table table, int row, int col);
    void clearSelection(Table table);

    int competition_;
    CompetitionPrintHeader header_;
    int widthTwips_ = 0;
    int gridWidth_ = kHonoursGridWidth;   // twips, both grids
    Grid* grids_[2] = {};
    QLabel* titles_[2] = {};
    std::vector<HonoursRow> rows_[2];
    bool showNames_[2] = {true, true};
    int fills_[2] = {0, 0};
    quint64 playersRead_[2] = {0, 0};   // the players' reading each grid was filled from
    QRadioButton* option1_ = nullptr;
    QRadioButton* detail_ = nullptr;
    QCheckBox* typedit_ = nullptr;
    QCheckBox* gagnant_ = nullptr;
    QCheckBox* perdant_ = nullptr;
    QPushButton* imprimer_ = nullptr;
    QLabel* noLines_ = nullptr;
};

// The caption procedure of the honours window (acts on the open window, if any).
void TranslateHonoursList();
// Makes the honours window for the current competition; nullptr when none is chosen.
QWidget* CreateHonoursWindow();
