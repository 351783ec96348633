#pragma once
// The competitions list "Listco": every competition, one row each, to look a number up.
#include "platform/windows.h"

class Grid;

class CompetitionListWindow : public WorkWindow {
    Q_OBJECT
public:
    CompetitionListWindow();
    Grid* grid() const { return grid_; }
    // Fills the grid from the database (once, when the window loads).
    void FillCompetitionList();
protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
private:
    Grid* grid_;
};

void TranslateCompetitionList(QWidget* window);
// A header text padded with blanks, or cut, to width characters.
QString FixedWidthHeader(const QString& text, int width);
