#pragma once
// The window "valresu": the matches of tables A and B that hold a result or are
// byes, newest round first, winners green and losers red. A click copies a match
// into the entry boxes for a correction; a right click sorts a grid by the column
// under the pointer.
#include "results/resultgridwindow.h"

class RecordedResultsWindow : public ResultGridWindow {
    Q_OBJECT
public:
    RecordedResultsWindow();

protected:
    void fitColumns(Grid* g) override;
    std::vector<Line> readLines(Table table) const override;
    std::optional<Line> lineOf(const ScoresRow& r) const override;
    bool sortsAfter(const QVariant& row, const ScoresRow& r) const override;
    void sortGrid(int index, int x) override;

private:
    void loadRecordedResult(int index, int row);

    bool noclick_ = false;   // false after a right-button sort: the click that comes with it loads nothing
};
