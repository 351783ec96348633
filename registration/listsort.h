#pragma once
// The right-click sorts of the teams and players lists: each click on a column
// reverses the order its first rows show.
#include "platform/grid.h"

#include <QString>
#include <QStringList>

// True when the text reads as a number.
bool ReadsAsNumber(const QString& text);

// Teams list: `first` is row 1's text, `next` the first text below it that differs
// (equal to `first` when every row holds it). Generic order for texts.
Grid::SortOrder TeamListSortOrder(const QString& first, const QString& next);

// Players list: from rows 1 and 2 as they stand, even when equal. Texts ignore case.
Grid::SortOrder PlayerListSortOrder(const QString& first, const QString& second);

// The next value of the teams list's rule, from a column's texts (rows 1, 2, ...).
QString NextDifferentText(const QStringList& column);
