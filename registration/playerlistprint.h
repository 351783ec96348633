#pragma once
// The printout of the players list: the list's cells as shown (row 0 the column
// headers), on the current printer, without a printer dialog.
#include <QStringList>
#include <QVector>
#include <functional>

class Page;

// The left position of each printed column on a sheet `paperWidth` twips wide.
QVector<int> PlayerListColumnTabs(int paperWidth);

// Prints the rows on the page and ends the document. `beforeRow` runs before each
// row (the window lets the user interface breathe there).
void PrintListGrid(Page& page, const QVector<QStringList>& rows, const std::function<void()>& beforeRow = {});

// Opens the printer and prints the rows.
void PrintListGrid(const QVector<QStringList>& rows);
