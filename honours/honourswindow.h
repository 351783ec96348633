#pragma once
// The honours window: tables A and B side by side, each as the list of its rounds
// with every match, bye, match to play, finalist and winner; prints a selected range.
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

private:
    void buildGrid(Table table);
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
