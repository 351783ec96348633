#pragma once
// Which state of the database file SQLite's journal (<file>-wal) was written over.
//
// A journal holds the latest writes as pages to lay over the database file; it is
// only good over the file it was written against. A killed run leaves its journal,
// and SQLite replays it at the next open, as it must. But a copy of the file put
// back beside that journal would get the killed run's pages laid over it: the copy
// would open as a mixture of both files, or as a damaged one.
//
// So that such a journal can be told from the run's own, the program marks the file
// at each open with a number of its own, drawn at random, in the four bytes of the
// SQLite header left to applications (application_id, bytes 68..71). Once a
// checkpoint has carried that mark into the file itself, the marker beside it
// (<file>.journal-id) records the mark with the salts of the journal's header
// (bytes 16..23 of <file>-wal), and records them again each time the journal
// starts over with new salts. For the rest of the run the mark in the file does not
// change: every page 1 that the run writes carries it, and a checkpoint only copies
// the run's own pages. So a journal whose salts the marker names lies over a file
// that bears the marker's mark, unless that file was replaced: if it bears another
// mark, the journal belongs to the file that was there before.
//
// Before a new mark is written the marker is emptied, so that it never names the
// journal of a file whose mark is changing. A journal that the marker does not name
// (no marker, other salts, a file of an earlier version) cannot be proved foreign and
// is left to SQLite, which replays it as before.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace JournalMarker {
// The marker's file: <file>.journal-id.
QString markerPath(const QString& databasePath);

// Before SQLite opens the file: when the marker proves that the journal beside it
// belongs to another state of the file, moves the journal and its -shm aside (as
// *.orphan). Returns the names the files now have; empty when nothing was moved.
QStringList setAsideForeignJournal(const QString& databasePath);

// Renames each existing <file><suffix> to <file><suffix>.orphan (.orphan2, ... when
// taken); returns the new names.
QStringList moveAside(const QString& databasePath, const QStringList& suffixes);

// Once the file is open and accepted, on its connection: gives the file a new mark
// and keeps the marker from then on. Throws DbError when the mark cannot be written.
// When the marker cannot be written the run goes on without one (and without a new mark).
void start(sqlite3* handle, const QString& databasePath);

// Once the file at the path is no longer the open one (another program replaced it):
// the journal beside the path belongs to no file that can stand there. The marker
// names it under a mark that neither the file now at the path nor the open one
// bears, so that the next open sets it aside rather than lay it over whatever file is
// then in place; the marker stays at close.
void disown(sqlite3* handle);

// After the connection has closed: the marker goes when no journal is left.
void finish();
}
