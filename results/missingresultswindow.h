#pragma once
// The window "manqres": the matches of tables A and B still waiting for their
// result, beside the result entry window. A click takes a match into the entry
// boxes; B (or a right click on a score column) calls a match or undoes the call;
// a right click sorts a grid by the column under the pointer.
#include "results/resultgridwindow.h"

class MissingResultsWindow : public ResultGridWindow {
    Q_OBJECT
public:
    MissingResultsWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    std::vector<Line> readLines(Table table) const override;
    std::optional<Line> lineOf(const ScoresRow& r) const override;
    bool sortsAfter(const QVariant& row, const ScoresRow& r) const override;
    void sortGrid(int index, int x) override;

private:
    void loadMissingMatch(int index);
    void toggleMatchCalled(int index);
};
