#pragma once
// Text compared with its letters' case and accents folded (É = é = e): the
// collation FOLD and the SQL function fold() on the program's connection, and
// the same folding for comparisons made outside SQL.
#include <QString>

struct sqlite3;

// The text with its letters' case and accents folded, as the FOLD collation compares.
QString foldText(const QString& s);

// Registers the collation FOLD and the function fold() on this SQLite handle;
// false when the handle is null or SQLite refuses either.
bool registerFolding(sqlite3* handle);
