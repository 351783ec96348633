#pragma once
// SQLite's locks on the database and on its -shm, held so that nothing else in
// the process can drop them.
//
// On Linux a process's POSIX record locks on a file go as soon as any descriptor
// of that file is closed, whoever opened it: a file dialog listing the program's
// folder, an import reading the database by mistake, a library of Qt. An outside
// reader would then take the file for unused and delete its journal under the
// program. So SQLite's calls are routed here (through the unix VFS's system calls)
// and its locks taken as open-file-description locks (F_OFD_SETLK, F_OFD_GETLK),
// which only the description that took them releases. Other processes see them as
// they saw the POSIX locks: the two kinds conflict with each other.
//
// SQLite shares the locks of one file between the connections of the process: it
// may take a lock through one connection's descriptor and release it through
// another's. Every lock call on one file (device and inode) therefore goes through
// one description of the process, a duplicate of the first descriptor SQLite locked
// it through, kept open until SQLite has closed every descriptor it locked the file
// through (SQLite's lock calls on one file through two descriptions would conflict
// with each other). Where the system has no OFD locks, the POSIX calls are made as
// before.
//
// Which file each of SQLite's descriptors is (device and inode) is asked once, at
// its first lock call or taken from SQLite's own fstat of it, and kept until SQLite
// closes it: a lock call costs the lock alone.
#include <sys/types.h>

struct sqlite3_file;

namespace SqliteLocks {
// Routes SQLite's lock calls as above. Runs once, before the first connection
// opens (later calls do nothing); Database::open calls it.
void install();
// False where the system has no OFD locks (SQLite's POSIX locks are then used),
// and before the first lock was taken.
bool descriptionLocks();

struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};
// The device and inode of the file that SQLite holds open behind file (asked of
// the descriptor itself: nothing is opened). Unknown when file is null or install()
// has not run.
FileIdentity identityOf(sqlite3_file* file);

// Whether SQLite holds a descriptor of that file open now, among the descriptors
// seen: every one it locks (the database file and its -shm) or asks fstat of (a
// journal whose identityOf was asked, say). Answered from the identities kept, with
// no system call.
bool holdsFile(dev_t device, ino_t inode);
}
