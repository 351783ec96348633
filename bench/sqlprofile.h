#pragma once
// Time spent in each SQL statement text on the program's connection, for
// finding which statement makes an operation slow (--profile-sql).
#include <QStringList>

// Starts counting (sqlite3_trace_v2 on the open connection). False when the
// connection's handle cannot be reached.
bool StartSqlProfile();
// The statements by total time, the first `top` of them, one line each:
// total ms, count, mean µs, statement text.
QStringList SqlProfileLines(int top);
// Every statement counted that names the table (a word of its text), one line
// each: how its plan reads the table, each reading as the index it uses, "rowid"
// or SCAN (every row), comma-separated ("-" when it never reads it, an insert
// say), then " | " and the statement (--plans).
QStringList SqlPlanLines(const QString& table);
