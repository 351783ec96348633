#pragma once
// What the missing-results window "manqres" and the recorded-results window
// "valresu" share: two grids beside the result entry, table A's and table B's, each
// under its title; the competition they show, and the scores rows they show as
// written up to a position. A fill reads both grids whole; an update places only the
// lines of the rows written since (results/gridupdate.h). A right click on a grid
// sorts it by the column under the pointer. Each window says which lines it shows,
// in which order, and what a click does.
#include "core/codes.h"
#include "platform/windows.h"

#include <QColor>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class Grid;
class QLabel;
struct ScoresRow;

class ResultGridWindow : public WorkWindow {
    Q_OBJECT
public:
    // Captions; when the window is visible, both grids refilled.
    Q_INVOKABLE void fillGrids();
    // When the window is visible: each line that the rows written since the last fill
    // or update change is removed, replaced or added where a fill puts it (the grids
    // are filled whole when those rows cannot be told, or for another competition).
    // Runs on every announced write (ChangeEvents) and when the window is activated.
    void updateGrids();
    // How many times the grids were filled whole (a fill, or an update that had to).
    int wholeFills() const { return wholeFills_; }

    // The competition the grids show.
    int competition() const { return competition_; }

    // The window's design, in twips, and its place beside the result entry.
    struct Design {
        int width = 0;
        int height = 0;
        QRect titles[2];               // "Label1" over table A's grid, "Label2" over table B's
        int caption = 0;               // the message of the window's caption
        QString (*format)() = nullptr; // the grids' format string
        // From the result entry's right edge to the screen's: the top at the main
        // window's top, or with belowEntry 1500 twips below the entry; half the
        // screen high, and heightExtra.
        bool belowEntry = false;
        int heightExtra = 0;
    };
    // One line of a grid.
    struct Line {
        int match = 0;
        QStringList texts;
        QVariant data;       // what the row keeps beside its texts; its first field is the match
        QColor colours[5];   // of its cells; invalid: the grid's own background
    };

protected:
    ResultGridWindow(const QString& name, const Design& design);

    // Table A's grid (index 0) or table B's (index 1), and the title over it.
    Grid* grid(int index) const { return lesResultats_[index]; }
    QLabel* title(int index) const { return index == 0 ? label1_ : label2_; }

    // One grid line for each of the lines read, in their order.
    template <class Read, class ToLine>
    static std::vector<Line> gridLines(const std::vector<Read>& read, ToLine toLine)
    {
        std::vector<Line> lines;
        lines.reserve(read.size());
        for (const Read& l : read)
            lines.push_back(toLine(l));
        return lines;
    }

    // The grid's columns, once a fill has set its format string.
    virtual void fitColumns(Grid*) {}
    // The lines of the table's grid, in the order of a fill.
    virtual std::vector<Line> readLines(Table table) const = 0;
    // The line a written row gives, if any.
    virtual std::optional<Line> lineOf(const ScoresRow& r) const = 0;
    // The order of a fill: whether the grid row whose value is given comes after the
    // line of the written row.
    virtual bool sortsAfter(const QVariant& row, const ScoresRow& r) const = 0;
    // The right click on the grid, at x on its surface.
    virtual void sortGrid(int index, int x) = 0;
    // While true, an announced write does not update the grids: the window paints
    // its own write where the line stands, and the next update places it.
    bool holdUpdates_ = false;

    void onActivated() override;
    bool filterEvent(QObject* watched, QEvent* event) override;

private:
    void translate();
    void fillGrid(int index);
    void placeWindow();

    Design design_;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    Grid* lesResultats_[2] = {nullptr, nullptr};
    QSet<int> shown_[2];    // the matches each grid has a line for
    int competition_ = 0;
    quint64 written_ = 0;   // the grids show the scores rows as written up to here
    int wholeFills_ = 0;
};
