#pragma once
#include "platform/database.h"

// Creates every table, index and default, and the reference data (disciplines,
// categories, language 1 and its texts). Runs inside the creating transaction.
void CreateDatabaseContents();
// Every table of the program with its columns, as the schema above makes them;
// an existing file is checked against them at open.
QList<Database::TableColumns> ProgramTables();
// The steps that bring a file of an earlier version up to date; they run at
// every open and change nothing on a file that is up to date. They build again
// any index of the schema that the file lacks; a unique one that its rows break
// fails with SQLITE_CONSTRAINT, and the file is refused as damaged.
void UpgradeDatabase();
// Opens the program's database file (creating it when missing): the lock beside
// it, the checks of an existing file, the upgrade steps.
Database::OpenResult OpenProgramDatabase(QString* error);
