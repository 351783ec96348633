#pragma once
// Proportional resizing of a window's controls.
//
// A window calls ResizeForm(this) from its resizeEvent. At the first resize of a
// window (by name, for the whole run) its inner size and the place and size of
// each of its controls are recorded; every resize then moves and scales the
// controls by the ratio of the current inner size to the recorded one, in whole
// percent (fraction dropped). Combo boxes keep their own height. A control parked
// out of sight (75000 twips to the left of its place) stays parked. A window whose
// top is 30000 twips or more is left alone. Lines (QFrame HLine / VLine) scale
// their end points and keep their thickness.
//
// A control is recorded under its object name and its "controlIndex" dynamic
// property (0 when absent); unnamed controls are recorded by their order.
class Grid;
class QWidget;

void ResizeForm(QWidget* form);

// Widens a shown window that resizes its controls with ResizeForm until the grid in
// it shows its columns whole beside its scroll bar, up to the screen's usable width
// (the grid then scrolls sideways). Never narrows the window.
void WidenToShowGrid(QWidget* form, Grid* grid);

// Offset of a parked control, in twips.
constexpr int kParkOffsetTwips = 75000;

// Inner helpers, exposed for tests.
int NormaliseLeft(int x);
// Current inner width / height of the window in whole percent of the recorded
// ones (registering the window first when it has none); 100 when nothing usable.
int WidthPercent(QWidget* form);
int HeightPercent(QWidget* form);
// Forgets every record (tests only: the records normally live for the whole run).
void ResetResizeRecords();
