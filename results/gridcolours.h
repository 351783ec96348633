#pragma once
// The cell colours of the result grids, as the windows paint them.
#include "results/resultgrids.h"

#include <QColor>

inline const QColor kWinnerColour(0x00, 0xFF, 0x00);   // green
inline const QColor kLoserColour(0xFF, 0x00, 0x00);    // red
inline const QColor kWaitingColour(0x00, 0xFF, 0xFF);  // cyan
inline const QColor kCalledColour(0xFF, 0xFF, 0xFF);   // white: the match has been called
inline const QColor kNotCalledColour = kLoserColour;   // red: not called yet

// The colour of a recorded-results cell; invalid for the grid's own background.
inline QColor CellBackColour(CellColour c)
{
    switch (c) {
    case CellColour::Grid:
        return QColor();
    case CellColour::Winner:
        return kWinnerColour;
    case CellColour::Loser:
        return kLoserColour;
    case CellColour::Waiting:
        return kWaitingColour;
    }
    return QColor();
}
