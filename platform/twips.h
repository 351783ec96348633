#pragma once
// Window and printout positions are kept in twips; the screen works in pixels.
#include <QRect>
class QWidget;

constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Places a widget with a geometry given in twips (relative to its parent,
// or to the screen for a top-level window; a top-level window's size is its inner size).
void setTwipsGeometry(QWidget* w, int left, int top, int width, int height);
QRect twipsGeometry(const QWidget* w);
