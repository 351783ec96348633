#pragma once
#include "platform/database.h"

class RowChanges;

// The indexes that statements name in an INDEXED BY hint, by the names the schema
// gives them. Each is a literal, so that a statement naming one stays a single
// literal that the compiler joins:
//     "SELECT ... FROM scores INDEXED BY " INDEX_SCORES_PENDING " WHERE ..."
// A new hint names its index here and adds it to kHintedIndexes.
#define INDEX_EQUIPES_ENGAGE "equipes_engage"
#define INDEX_SCORES_EQUIPES "scores_Equipes"
#define INDEX_SCORES_EQUIPE2 "scores_Equipe2"
#define INDEX_SCORES_EQUIPEKEY1 "scores_EquipeKey1"
#define INDEX_SCORES_EQUIPEKEY2 "scores_EquipeKey2"
#define INDEX_SCORES_PENDING "scores_pending"

// Every index above: a statement that names one fails when the file lacks it, so
// each must be one that the schema creates.
inline constexpr const char* kHintedIndexes[] = {
    INDEX_EQUIPES_ENGAGE,    INDEX_SCORES_EQUIPES, INDEX_SCORES_EQUIPE2, INDEX_SCORES_EQUIPEKEY1,
    INDEX_SCORES_EQUIPEKEY2, INDEX_SCORES_PENDING,
};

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

// The writes of the scores table as the connection reports them (platform/rowchanges.h):
// the one log that every reader of matches kept up to date follows.
RowChanges& ScoresChanges();
