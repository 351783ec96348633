#pragma once
// The window "manqres": the matches of tables A and B still waiting for their
// result, beside the result entry window. A click takes a match into the entry
// boxes; B (or a right click on a score column) calls a match or undoes the call;
// a right click sorts a grid by the column under the pointer.
#include "platform/windows.h"

#include <QSet>

class Grid;
class QLabel;

class MissingResultsWindow : public WorkWindow {
    Q_OBJECT
public:
    MissingResultsWindow();

    // Captions; when the window is visible, both grids refilled.
    Q_INVOKABLE void fillGrids();
    // When the window is visible: each line that the rows written since the last fill
    // or update change is removed, replaced or added where a fill puts it (the grids
    // are filled whole when those rows cannot be told, or for another competition).
    // Runs on every announced result (ResultEvents) and when the window is activated.
    void updateGrids();
    // How many times the grids were filled whole (a fill, or an update that had to).
    int wholeFills() const { return wholeFills_; }

    // The competition the grids show.
    int competition() const { return competition_; }

protected:
    void onActivated() override;
    void resizeEvent(QResizeEvent* event) override;
    bool filterEvent(QObject* watched, QEvent* event) override;

private:
    void fillGrid(int index);
    void loadMissingMatch(int index);
    void toggleMatchCalled(int index);
    void sortMissingGrid(int index, int x);
    void placeWindow();

    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    Grid* lesResultats_[2] = {nullptr, nullptr};
    QSet<int> shown_[2];    // the matches each grid has a line for
    int competition_ = 0;
    quint64 written_ = 0;   // the grids show the scores rows as written up to here
    int wholeFills_ = 0;
};

// Caption and table labels of the missing-results window.
void TranslateMissingResults(QWidget* window);
