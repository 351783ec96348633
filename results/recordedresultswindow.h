#pragma once
// The window "valresu": the matches of tables A and B that hold a result or are
// byes, newest round first, winners green and losers red. A click copies a match
// into the entry boxes for a correction; a right click sorts a grid by the column
// under the pointer.
#include "platform/windows.h"

#include <QSet>

class Grid;
class QLabel;

class RecordedResultsWindow : public WorkWindow {
    Q_OBJECT
public:
    RecordedResultsWindow();

    // Captions; when the window is visible, both grids refilled.
    Q_INVOKABLE void fillGrids();
    // When the window is visible: each line that the rows written since the last fill
    // or update change is removed, replaced or added where a fill puts it (the grids
    // are filled whole when those rows cannot be told, or for another competition).
    // Runs on every announced result (ResultEvents) and when the window is activated.
    void updateGrids();
    // How many times the grids were filled whole (a fill, or an update that had to).
    int wholeFills() const { return wholeFills_; }

    int competition() const { return competition_; }

protected:
    void onActivated() override;
    bool filterEvent(QObject* watched, QEvent* event) override;

private:
    void fillGrid(int index);
    void loadRecordedResult(int index, int row);
    void sortRecordedGrid(int index, int x);
    void placeWindow();

    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    Grid* lesResultats_[2] = {nullptr, nullptr};
    QSet<int> shown_[2];    // the matches each grid has a line for
    bool noclick_ = false;   // false after a right-button sort: the click that comes with it loads nothing
    int competition_ = 0;
    quint64 written_ = 0;   // the grids show the scores rows as written up to here
    int wholeFills_ = 0;
};

// Caption and table labels of the recorded-results window.
void TranslateRecordedResults(QWidget* window);
