/*
 * Chooses the next sort order of a list column from the values it shows first, so each right-click
 * reverses the column: numbers compare by value, other texts in string order.
 */
#include "registration/listsort.h"

bool ReadsAsNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

Grid::SortOrder TeamListSortOrder(const QString& first, const QString& next)
{
    // Values already rising or equal give descending: 2 then 10 gives NumericDescending, and 10
    // then 2 gives NumericAscending.
    if (ReadsAsNumber(first) && ReadsAsNumber(next))
        return next.trimmed().toDouble() >= first.trimmed().toDouble() ? Grid::SortOrder::NumericDescending
                                                                       : Grid::SortOrder::NumericAscending;
    // A first text after the next one gives ascending; equal texts give descending.
    return QString::compare(first, next, Qt::CaseSensitive) > 0 ? Grid::SortOrder::GenericAscending
                                                                : Grid::SortOrder::GenericDescending;
}

Grid::SortOrder PlayerListSortOrder(const QString& first, const QString& second)
{
    if (ReadsAsNumber(first) && ReadsAsNumber(second))
        return second.trimmed().toDouble() >= first.trimmed().toDouble() ? Grid::SortOrder::NumericDescending
                                                                         : Grid::SortOrder::NumericAscending;
    return QString::compare(first, second, Qt::CaseSensitive) > 0 ? Grid::SortOrder::StringNoCaseAscending
                                                                  : Grid::SortOrder::StringNoCaseDescending;
}

QString NextDifferentText(const QStringList& column)
{
    if (column.isEmpty())
        return QString();
    // Returns the first text that differs from the first one, or the first text itself when all
    // are equal.
    for (const QString& t : column)
        if (t != column.first())
            return t;
    return column.first();
}
