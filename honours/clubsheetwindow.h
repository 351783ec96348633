#pragma once
// The chooser "Resusoc" of the team or club sheet: the two teams of an honours line
// and their two clubs; its print button prints the sheet of the chosen one.
#include "core/codes.h"
#include "honours/clubsheet.h"
#include "honours/honourslines.h"
#include "honours/honoursprint.h"
#include "platform/windows.h"

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The lines a sheet is printed from, asked when the print button is pressed: those
// of the competition's table A or B as an open window shows them, brought up to date
// with the file, or nullptr when no open window shows them (the list is then read
// again, names shown).
using HonoursRowsSource = std::function<const std::vector<HonoursRow>*(int competition, Table table)>;

class ClubSheetWindow : public WorkWindow {
    Q_OBJECT
public:
    ClubSheetWindow();

    // Fills the chooser with the two teams of a line of the honours list of the
    // competition's table A or B, whose lines rows gives at print time. The options'
    // selection is kept.
    void fill(int competition, Table table, const HonoursSide& first, const HonoursSide& second,
              const CompetitionPrintHeader& header, HonoursRowsSource rows);
    void translate();
    // The subject of the first selected (and enabled) option; false when none.
    bool chosenSubject(SheetSubject* subject) const;
    // The print button: the sheet of the chosen option; nothing when none is chosen.
    void print();

    // The table of the line it was filled from; none before the first fill.
    std::optional<Table> table() const { return table_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitCaptions();

    QLabel* titre_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QRadioButton* options_[4] = {};
    QLineEdit* tableau_ = nullptr;
    QPushButton* imprimer_ = nullptr;
    int competition_ = 0;
    std::optional<Table> table_;
    HonoursSide sides_[2];
    CompetitionPrintHeader header_;
    HonoursRowsSource rows_;
};

// The caption procedure of the chooser (acts on the open chooser, if any).
void TranslateClubResults();
// The chooser, empty until the honours window fills it.
QWidget* CreateClubSheetWindow();
