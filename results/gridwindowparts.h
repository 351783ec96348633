#pragma once
// What the windows beside the result entry (missing and recorded results, team
// picker) share.
class Grid;
class QLabel;
class QObject;
class QString;
class QWidget;
class ResultEntryWindow;

// The open result entry, or nullptr.
ResultEntryWindow* OpenResultEntry();
// The competition the result entry works on (the current one when it is not open).
int ResultEntryCompetition();
// A bold title label over one of the two grids, geometry in twips.
QLabel* MakeGridTitle(QWidget* parent, const char* name, int left, int top, int width, int height);
// The window's caption from a message, and its two grid titles from the table names.
void TranslateTwoTableWindow(QWidget* window, int captionMessage);
// One of the window's two grids (index 0 for table A, 1 for table B): a header row,
// whole rows selected, mouse presses on its surface sent to the window's event filter.
Grid* MakeResultGrid(QWidget* window, int index, const QString& format);
