#include "platform/sqlitelocks.h"

#include <sqlite3.h>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace {
using FcntlCall = int (*)(int, int, ...);
using CloseCall = int (*)(int);
using FstatCall = int (*)(int, struct stat*);
// SQLite's own system calls, which the routed ones end in.
FcntlCall gFcntl = nullptr;
CloseCall gClose = nullptr;
FstatCall gFstat = nullptr;

enum class Ofd { Unknown, Present, Missing };
std::atomic<Ofd> gOfd{Ofd::Unknown};

using FileKey = std::pair<dev_t, ino_t>;
// The description that every lock call on one file goes through, and how many of
// SQLite's descriptors were locked through it and are still open.
struct Route {
    int fd = -1;
    int users = 0;
};
// One of SQLite's descriptors, known from the first time it was seen (its first lock
// call, or an fstat SQLite made of it) until SQLite closes it: a descriptor's file
// does not change while it is open, so it is asked once.
struct Seen {
    FileKey file;
    bool routed = false;   // counted among its route's users
};
std::mutex gMutex;
std::map<FileKey, Route> gRoutes;
std::unordered_map<int, Seen> gSeen;   // SQLite's open descriptors

thread_local SqliteLocks::FileIdentity* tCapture = nullptr;

// Forgets one of SQLite's descriptors; the route goes with the last of its file.
// Called with gMutex held.
void forget(int fd)
{
    const auto seen = gSeen.find(fd);
    if (seen == gSeen.end())
        return;
    const bool routed = seen->second.routed;
    const auto route = gRoutes.find(seen->second.file);
    gSeen.erase(seen);
    if (routed && route != gRoutes.end() && --route->second.users == 0) {
        gClose(route->second.fd);
        gRoutes.erase(route);
    }
}

// Keeps what fd is a descriptor of. Called with gMutex held.
void see(int fd, const FileKey& file)
{
    const auto seen = gSeen.find(fd);
    if (seen != gSeen.end() && seen->second.file == file)
        return;
    // A number known for another file: SQLite's close of it went by unseen.
    forget(fd);
    gSeen.emplace(fd, Seen{file, false});
}

// A description of the same file as fd, of the process's own. A read-only
// descriptor (a read-only connection) is opened again for writing where the file
// allows it, so that a read-write connection's write locks can go through it too.
int newDescription(int fd, const FileKey& file)
{
    if ((gFcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        char name[48];
        std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
        const int again = ::open(name, O_RDWR | O_CLOEXEC | O_NOCTTY);
        struct stat st;
        if (again >= 0 && gFstat(again, &st) == 0 && FileKey{st.st_dev, st.st_ino} == file)
            return again;
        if (again >= 0)
            gClose(again);
    }
    return gFcntl(fd, F_DUPFD_CLOEXEC, 0);
}

// The description to lock fd's file through; -1 when there is none (errno set),
// or when the system has no OFD locks (gOfd then says so). Only a descriptor not
// seen yet is asked what file it is.
int routeOf(int fd)
{
    const std::lock_guard<std::mutex> hold(gMutex);
    auto seen = gSeen.find(fd);
    if (seen == gSeen.end()) {
        struct stat st;
        if (gFstat(fd, &st) != 0)
            return -1;
        seen = gSeen.emplace(fd, Seen{{st.st_dev, st.st_ino}, false}).first;
    }
    const FileKey key = seen->second.file;
    auto route = gRoutes.find(key);
    if (route == gRoutes.end()) {
        const int description = newDescription(fd, key);
        if (description < 0)
            return -1;
        if (gOfd.load() == Ofd::Unknown) {
            struct flock probe = {};
            probe.l_type = F_RDLCK;
            probe.l_whence = SEEK_SET;
            probe.l_len = 1;
            const bool present = gFcntl(description, F_OFD_GETLK, &probe) == 0 || errno != EINVAL;
            gOfd.store(present ? Ofd::Present : Ofd::Missing);
            if (!present) {
                gClose(description);
                return -1;
            }
        }
        route = gRoutes.emplace(key, Route{description, 0}).first;
    }
    if (!seen->second.routed) {
        seen->second.routed = true;
        ++route->second.users;
    }
    return route->second.fd;
}

extern "C" int routedFcntl(int fd, int op, ...)
{
    // Every call SQLite makes passes one argument after op (glibc reads it so too).
    va_list args;
    va_start(args, op);
    void* arg = va_arg(args, void*);
    va_end(args);
    if ((op != F_SETLK && op != F_SETLKW && op != F_GETLK) || gOfd.load() == Ofd::Missing)
        return gFcntl(fd, op, arg);
    auto* lock = static_cast<struct flock*>(arg);
    const int route = routeOf(fd);
    if (route < 0)
        return gOfd.load() == Ofd::Missing ? gFcntl(fd, op, lock) : -1;
    struct flock l = *lock;
    l.l_pid = 0;   // required of OFD locks
    const int ofd = op == F_SETLK ? F_OFD_SETLK : op == F_SETLKW ? F_OFD_SETLKW : F_OFD_GETLK;
    const int r = gFcntl(route, ofd, &l);
    if (r == 0 && op == F_GETLK)
        *lock = l;
    return r;
}

extern "C" int routedClose(int fd)
{
    {
        const std::lock_guard<std::mutex> hold(gMutex);
        forget(fd);
    }
    return gClose(fd);
}

// SQLite's own fstat calls: each tells which file one of its descriptors is.
extern "C" int capturingFstat(int fd, struct stat* st)
{
    const int r = gFstat(fd, st);
    if (r != 0)
        return r;
    {
        const std::lock_guard<std::mutex> hold(gMutex);
        see(fd, {st->st_dev, st->st_ino});
    }
    if (tCapture) {
        tCapture->known = true;
        tCapture->device = st->st_dev;
        tCapture->inode = st->st_ino;
    }
    return r;
}
}

namespace SqliteLocks {

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall || !vfs->xGetSystemCall)
            return;
        const sqlite3_syscall_ptr fcntlCall = vfs->xGetSystemCall(vfs, "fcntl");
        const sqlite3_syscall_ptr closeCall = vfs->xGetSystemCall(vfs, "close");
        const sqlite3_syscall_ptr fstatCall = vfs->xGetSystemCall(vfs, "fstat");
        if (!fcntlCall || !closeCall || !fstatCall)
            return;
        gFcntl = reinterpret_cast<FcntlCall>(fcntlCall);
        gClose = reinterpret_cast<CloseCall>(closeCall);
        gFstat = reinterpret_cast<FstatCall>(fstatCall);
        // The close first: a descriptor locked through a route is always seen closing.
        if (vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&routedClose)) != SQLITE_OK
            || vfs->xSetSystemCall(vfs, "fstat", reinterpret_cast<sqlite3_syscall_ptr>(&capturingFstat)) != SQLITE_OK)
            return;
        vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&routedFcntl));
    });
}

bool descriptionLocks() { return gOfd.load() == Ofd::Present; }

bool holdsFile(dev_t device, ino_t inode)
{
    const FileKey file{device, inode};
    const std::lock_guard<std::mutex> hold(gMutex);
    for (const auto& seen : gSeen)
        if (seen.second.file == file)
            return true;
    return false;
}

FileIdentity identityOf(sqlite3_file* file)
{
    FileIdentity id;
    if (!file || !file->pMethods || !gFstat)
        return id;
    // The unix VFS answers the size from fstat on the file's descriptor.
    tCapture = &id;
    sqlite3_int64 size = 0;
    file->pMethods->xFileSize(file, &size);
    tCapture = nullptr;
    return id;
}

}
