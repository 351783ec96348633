#pragma once
// Command line of varlune-bench.
#include "core/codes.h"

#include <QString>
#include <QList>
#include <QStringList>

struct BenchOptions {
    int teams = 64;            // the size being played (one of sizes)
    QList<int> sizes{64};      // --teams N[,N...]: the sizes played one after the other
    bool windows = false;      // --windows: results typed into the real windows (offscreen)
    int tables = TablesAAndB;  // the competition's abc code: TableAOnly or TablesAAndB
    bool cadrage = false;      // round 1 of each table drawn with the cadrage option
    unsigned seed = 1;
    QString db;                // the database file; empty: a temporary one, removed at the end
    int repeat = 1;
    bool resume = false;       // --continue: carry on with the last competition of the file
    bool checkOnly = false;    // --check: only check the file, play nothing
    bool quiet = false;        // --quiet: no per-run progress lines
    bool profileSql = false;   // --profile-sql: time spent per SQL statement
    bool plans = false;        // --plans: the query plan of each statement on scores
    bool help = false;
};

// Reads the arguments (without the program name). Returns false with a message
// in *error when they cannot be used.
bool ParseBenchOptions(const QStringList& args, BenchOptions* options, QString* error);
QString BenchUsage();

// The program's database file name: the program always opens <folder>/ConcoursZub.db.
inline constexpr const char* kBenchDatabaseName = "ConcoursZub.db";
