#pragma once
#include "platform/database.h"

// Creates every table, index and default, and the reference data (disciplines,
// categories, language 1 and its texts). Runs inside the creating transaction.
void CreateDatabaseContents();
// Opens the program's database file (creating it when missing).
Database::OpenResult OpenProgramDatabase(QString* error);
