#pragma once
// The labels of the registration windows (teams and players), geometry in twips.
#include <QString>

class QLabel;
class QWidget;

// A caption label: bold 8.25 pt in the highlighted-text colour, or, with
// normalFont, the window's font in pale yellow (the competition's details).
QLabel* MakeFormLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                      int height, bool normalFont = false);
