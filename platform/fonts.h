#pragma once
#include <QFont>
#include <QString>

class QComboBox;

// Gives an editable combo box the largest point size, up to maxPoints, at which the
// sample text still fits beside its drop-down arrow (the machine's fonts may be wider
// than the ones the window was laid out for).
void FitComboFont(QComboBox* box, QFont font, int maxPoints, const QString& sample, int widthTwips);
