#pragma once
// Where the benchmark's database lives, and opening it as the program does.
#include <QString>

// True when the folder lies on a memory file system (tmpfs, ramfs), where a
// durable commit costs nothing and the figures would mean nothing.
bool IsMemoryFileSystem(const QString& folder);
// The name of the file system that holds the path (from /proc/self/mounts),
// e.g. "ext4"; "" when it cannot be told.
QString FileSystemName(const QString& path);

// The folder for a temporary database: $TMPDIR, /var/tmp, /tmp or the current
// folder, the first that exists and is not a memory file system; "" when none.
QString TemporaryDatabaseBase();

// Resolves --db: a folder, or a path ending in /ConcoursZub.db. Returns the
// program folder, or "" with *error set.
QString DatabaseFolderFromPath(const QString& path, QString* error);

// Points the program folder at folder and opens (creating when missing)
// <folder>/ConcoursZub.db with the program's schema, then loads the texts.
// Returns false with *error set when the file cannot be used.
bool OpenBenchDatabase(const QString& folder, QString* error);
