#pragma once
// The database file as another program sees it. POSIX locks belong to a process:
// only a child process shows whether the program still holds its locks, and only
// a reader in another process takes the file for unused when they are gone.
#include <QString>

struct OutsideView {
    bool ran = false;            // the child process reported
    bool fileLocked = false;     // the program holds SQLite's read lock on the file
    bool indexLocked = false;    // ... and on its -shm
    bool read = false;           // the outside connection opened, read and closed the file
};

// Looks at the locks on path from a child process (F_GETLK), then, with read, opens
// the file there as an outside SQLite reader would (read-write, as the sqlite3 tool
// does), reads it and closes it.
OutsideView LookFromOutside(const QString& path, bool read = true);

// What a kill -9 now would leave: the file and its journal copied, as they are on
// disk, by a child process, and the competitions counted in the copy (-1 when the
// copy fails or cannot be read).
int CompetitionsAfterKill(const QString& path);

// Another program that opens the file and keeps it open (a viewer): the real sqlite3
// tool, reading from a pipe, its connection open from its first statement until the
// object goes.
class OutsideViewer {
public:
    explicit OutsideViewer(const QString& path);
    ~OutsideViewer();
    OutsideViewer(const OutsideViewer&) = delete;
    OutsideViewer& operator=(const OutsideViewer&) = delete;
    // Runs one statement in the viewer and gives what it printed (its error included),
    // trimmed; empty when the tool did not answer.
    QString ask(const QString& sql);
private:
    struct Process;
    Process* p_;
};

// What one statement prints in the sqlite3 tool run once on the file (an outside reader).
QString AskFromOutside(const QString& path, const QString& sql);
