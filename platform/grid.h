#pragma once
// The list grid of the program's windows: fixed header rows/columns, a text per cell,
// a value kept beside each row (so numbers shown padded or cut are never read back
// from their text), cell colours and sorts. Built on a table model, one vector of
// texts per row, so that filling 10,000 rows takes milliseconds.
#include <QColor>
#include <QPair>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <memory>

class GridModel;

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    int rows() const;
    void setRows(int n);          // keeps the texts of the rows that remain
    int cols() const;
    void setCols(int n);
    int fixedRows() const;
    void setFixedRows(int n);     // default 1
    int fixedCols() const;
    void setFixedCols(int n);     // default 1

    // Current cell and selection (row, col: the current cell, where the mouse went
    // down; rowSel/colSel: the other corner of the selected range, where the mouse or
    // Shift+arrows moved to, so rowSel < row when drawn upwards). Setting Row or Col
    // makes the selection the current cell alone; set RowSel/ColSel after them.
    // Mouse and keys keep the cursor on non-fixed cells; the setters accept any cell.
    int row() const;
    void setRow(int r);
    int col() const;
    void setCol(int c);
    int rowSel() const;
    void setRowSel(int r);
    int colSel() const;
    void setColSel(int c);
    int topRow() const;           // the first non-fixed row shown at the top
    void setTopRow(int r);

    // How a click selects: a cell range (default), whole rows, whole columns.
    // By rows: Col stays the clicked column (so text() is the clicked cell), ColSel
    // becomes the last column.
    enum class Selection { Free, ByRow, ByColumn };
    void setSelectionKind(Selection s);
    Selection selectionKind() const { return selection_; }
    // Whether the selected range is painted in the highlight colour.
    enum class Highlight { Never, Always, WithFocus };
    void setHighlight(Highlight h);
    Highlight highlight() const { return highlight_; }

    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    QString textArray(int index) const;            // index = row * cols + col
    void setTextArray(int index, const QString& text);
    // The text of the current cell.
    QString text() const;
    void setText(const QString& text);

    // A value kept with the row (moves with it when sorting).
    QVariant rowData(int r) const;
    void setRowData(int r, const QVariant& v);
    // The same value read in place (an empty value outside the grid), and the first
    // non-fixed row whose value `matches` accepts (-1 when none): a search of a long
    // grid copies no value.
    const QVariant& rowValue(int r) const;
    int findRow(const std::function<bool(const QVariant& value)>& matches) const;

    // "<Header|^Header|>Header" with ';' before the row headers: '<' left, '^' centred,
    // '>' right. Sets the columns, the first row's texts and their alignments;
    // column widths follow the header texts.
    void setFormatString(const QString& format);
    QString formatString() const;

    int colWidth(int c) const;                     // twips
    void setColWidth(int c, int twips);
    int rowHeight(int r) const;                    // twips (hides QTableView's, which is in pixels)
    QColor cellBackColor(int r, int c) const;
    void setCellBackColor(int r, int c, const QColor& color);
    // The colour of the current cell (Row, Col), as the window's code sets it.
    void setCellBackColor(const QColor& color) { setCellBackColor(row(), col(), color); }
    // The background of column c on the non-fixed rows, one colour per row from the first
    // non-fixed one (an invalid colour leaves that cell as it is), in one update.
    void setColumnBackColors(int c, const std::vector<QColor>& colors);
    QColor cellForeColor(int r, int c) const;
    void setCellForeColor(int r, int c, const QColor& color);
    void setCellBold(int r, int c, bool bold);
    bool cellBold(int r, int c) const;

    // Widths in pixels that show texts whole, in the grid's font (bold where the cell
    // is bold), with the margins a cell keeps around its text and its grid line.
    int cellTextWidth(const QString& text, bool bold = false) const;
    // The width column c needs for its longest text, its header rows included (the
    // blanks that pad a text at its end are left out); 0 for an empty column.
    int columnTextWidth(int c) const;
    // Each column widened to its longest text; a column already wider keeps its width.
    void fitColumnsToTexts();
    // Whether the rows overflow a grid of that height in pixels (its vertical scroll
    // bar then shows), the grid's own height when none is given.
    bool rowsOverflow(int height = -1) const;
    // The grid's width in pixels that shows every column whole beside the vertical
    // scroll bar when the rows overflow that height (a height of 0 counts the bar
    // whatever the rows).
    int widthShowingColumns(int height = -1) const;

    // Geometry in twips.
    int gridLeft() const;
    void setGridLeft(int twips);
    int gridWidth() const;
    void setGridWidth(int twips);

    enum class SortOrder { GenericAscending, GenericDescending, NumericAscending, NumericDescending,
                           StringNoCaseAscending, StringNoCaseDescending, StringAscending, StringDescending };
    // Sorts the non-fixed rows by column c (stable). Generic: two numeric texts compare
    // as numbers, otherwise as texts; numeric: texts read as numbers (the leading number,
    // 0 when none); no-case: case and accents ignored. Colours and row data move with
    // their rows; the current cell keeps its row number.
    void sort(int c, SortOrder order);

    // Removes every non-fixed row and their colours and data.
    void clearRows();
    // Fills many rows at once: rows beyond the fixed ones are replaced by these.
    void setAllRows(const std::vector<QStringList>& texts, const std::vector<QVariant>& data = {});
    // One row inserted before row r (r = rows() appends), with its texts and value;
    // and one row removed. The current cell stays on its row number, kept inside the grid.
    void insertRow(int r, const QStringList& texts, const QVariant& data = {});
    void removeRow(int r);

signals:
    // Clicks on fixed cells are reported too (row or col below fixedRows/fixedCols);
    // they do not move the current cell. cellClicked comes on release, with the cell
    // where the button went down.
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void cellRightClicked(int row, int col);       // col is the column under the mouse
    void headerRightClicked(int col);              // after cellRightClicked, on a fixed row
    void currentCellChanged(int row, int col);
    void keyPressed(int key, Qt::KeyboardModifiers mods);   // before the grid moves its cell
    // Any button pressed over the grid; row/col are the cell under the mouse (-1
    // outside the cells). A left press on a body cell has already moved the current
    // cell and the selection there; other buttons leave them.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, int row, int col);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void updateGeometries() override;

public:
    // Lays the rows out again; repaints nothing when the only changes since the last
    // layout were rows inserted or removed out of view.
    void doItemsLayout() override;

private:
    friend class GridDelegate;
    bool isHighlighted(int r, int c) const;
    void moveCurrent(int r, int c, bool extend);
    void clampCursor();
    // The cell under a viewport position, header rows included (-1, -1 outside).
    QPair<int, int> cellAt(const QPoint& pos) const;
    int frozenHeight() const;
    void placeFrozenRows();
    void showRow(int r, int c);
    bool rowChangeShows(int r) const;
    bool followRowCount();

    GridModel* model_;
    QTableView* frozen_;   // the fixed rows, kept in view above the scrolling body
    int row_ = 1, col_ = 1;
    int rowSel_ = 1, colSel_ = 1;
    Selection selection_ = Selection::Free;
    Highlight highlight_ = Highlight::Always;
    bool pressed_ = false;
    int pressRow_ = -1, pressCol_ = -1;
    QString format_;
    int shapeChanges_ = 0;    // changes of the model's shape since the last layout
    int unseenChanges_ = 0;   // of them, rows inserted or removed out of view
};
