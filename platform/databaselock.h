#pragma once
// The lock beside a database file (<file>.lock): one program at a time works on
// a folder's file.
//
// The lock is the system's lock (flock) on the lock file, held from the moment
// the file is made for as long as the program works on the database; the file
// then names its holder as QLockFile does (process number, program, machine), for
// the operator's message. A second copy is kept out while a process holds the
// lock (a copy that has just made the file and not yet written its number
// included). A lock file that no process holds is taken over, whatever it holds:
// one left empty by a power cut, random bytes, the number of a process that is gone,
// of a killed copy not yet reaped, of a copy working on another folder. Only on a
// file system without locks does the number decide: a file naming a live copy of the
// program (one on another machine is taken for live: it cannot be checked from
// here) then keeps the second copy out.
#include <QString>

struct TakeLockOutcome {
    enum class Status {
        Taken,
        InUse,        // held by a process (without locks: naming a live copy of the program)
        NotAFile,     // a folder (or a link) has the lock file's name; it is left alone
        NotWritable,  // the folder refuses the lock file
        Failed,       // any other failure (a full disk, ...)
    };
    Status status = Status::Failed;
    qint64 otherProcess = 0;   // InUse: the process the lock file names; 0 when it names none
};

class DatabaseLock {
public:
    explicit DatabaseLock(const QString& lockPath);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;
    TakeLockOutcome take();
    // Removes the lock file, then lets the lock go; does nothing when not held.
    void release();
    bool held() const { return fd_ >= 0; }
    QString path() const { return path_; }
private:
    QString path_;
    int fd_ = -1;
};
