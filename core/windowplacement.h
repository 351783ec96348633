#pragma once
// Where the work windows stand on the screen: each keeps its own placement rule,
// but none covers the main window's menus and toolbar (its top stays below the
// toolbar's bottom edge), and each stays inside the usable area of the screen
// (the screen less its task bars), a small laptop screen included. Positions are
// screen pixels of the window's outer frame.
#include <QPoint>
#include <QRect>

class QWidget;

// The usable area of the screen the main window stands on (of the primary screen
// when there is no main window).
QRect UsableScreenArea();
// The first screen line below the main window's toolbar; the usable area's top
// when there is no main window.
int BelowMainToolbar();
// Moves the window's outer frame to `topLeft`, then corrects the place as said
// above: down to below the toolbar, back inside the usable area. Its size stays
// (each window sizes itself to its texts): one larger than the room keeps its left
// edge on the area's left and its top below the toolbar. A window not on the
// screen yet is placed again once it shows, when its frame is known.
void PlaceWindow(QWidget* w, QPoint topLeft);
// PlaceWindow from where the window stands now.
void KeepWindowPlaced(QWidget* w);
// The place of a window whose own rule leaves it to the system: its top below the
// toolbar, its left at `left` (the main window's left when not given).
QPoint BelowToolbarAt(int left = -1);
// The outer frame's right edge + 1 of a top-level window (its frame's left when
// it has no width yet).
int RightOfWindow(const QWidget* w);
