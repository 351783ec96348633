#pragma once
// The window "manqres": the matches of tables A and B still waiting for their
// result, beside the result entry window. A click takes a match into the entry
// boxes; B (or a right click on a score column) calls a match or undoes the call;
// a right click sorts a grid by the column under the pointer.
#include "platform/windows.h"

class Grid;
class QLabel;

class MissingResultsWindow : public WorkWindow {
    Q_OBJECT
public:
    MissingResultsWindow();

    // Captions; when the window is visible, both grids refilled and
    // gMissingGridCurrent inverted.
    Q_INVOKABLE void fillGrids();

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

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    Grid* les_resultats[2] = {nullptr, nullptr};
    int competition_ = 0;
};

// Caption and table labels of the missing-results window.
void TranslateMissingResults(QWidget* window);
// Refills the missing-results window when it is open (the score save calls it).
void FillMissingResultsGrids();
