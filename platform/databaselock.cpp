#include "platform/databaselock.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a lock file says of its holder, in QLockFile's lines.
struct Holder {
    qint64 pid = 0;      // 0 when the file names no process (empty, cut, random bytes)
    QString program;
    QString host;
    QByteArray hostId;
    QByteArray bootId;
};

Holder holderIn(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    Holder h;
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > INT_MAX)
        return h;
    h.pid = pid;
    h.program = QString::fromUtf8(lines.value(1));
    h.host = QString::fromUtf8(lines.value(2));
    h.hostId = lines.value(3);
    h.bootId = lines.value(4);
    return h;
}

QByteArray contentOf(int fd)
{
    QByteArray bytes(4096, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(n > 0 ? qsizetype(n) : 0);
    return bytes;
}

// The name of the program a process runs, from /proc; *cut is set when only the
// kernel's 15-character name could be read. Empty when it cannot be told.
QString programOf(qint64 pid, bool* cut)
{
    *cut = false;
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(proc + "/exe", target, sizeof target - 1);
    if (n > 0) {
        QString name = QFileInfo(QFile::decodeName(QByteArray(target, qsizetype(n)))).fileName();
        if (name.endsWith(QLatin1String(" (deleted)")))   // replaced by a newer build while it runs
            name.chop(10);
        return name;
    }
    QFile comm(QFile::decodeName(proc + "/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    *cut = true;
    return QString::fromUtf8(comm.readAll().trimmed());
}

bool sameProgram(const QString& running, bool cut, const QString& name)
{
    if (running.isEmpty() || name.isEmpty())
        return false;
    return QString::compare(running, cut ? name.left(15) : name, Qt::CaseInsensitive) == 0;
}

QString ownProgram()
{
    bool cut = false;
    return programOf(::getpid(), &cut);
}

// True when the file names a copy of the program that still runs. A copy on
// another machine cannot be checked from here and counts as running; a number
// written before the machine last started, of a process that is gone, or of one
// that runs another program (a number given again since) does not. A process
// whose program cannot be told does not count either: a running copy holds the
// lock, which keeps the second copy out on its own.
bool namesLiveCopy(const Holder& h)
{
    if (h.pid <= 0)
        return false;
    bool sameHost = h.host.isEmpty() || h.host == QSysInfo::machineHostName();
    const QByteArray ourHostId = QSysInfo::machineUniqueId();
    if (!h.hostId.isEmpty() && !ourHostId.isEmpty())
        sameHost = h.hostId == ourHostId;
    if (!sameHost)
        return true;
    if (!h.bootId.isEmpty() && h.bootId != QSysInfo::bootUniqueId())
        return false;
    if (h.pid == ::getpid())
        return false;   // a lock of this process, already let go
    if (::kill(pid_t(h.pid), 0) != 0 && errno == ESRCH)
        return false;
    bool cut = false;
    const QString running = programOf(h.pid, &cut);
    return sameProgram(running, cut, ownProgram()) || sameProgram(running, cut, h.program);
}

QByteArray ownLine()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + ownProgram().toUtf8() + '\n'
         + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
         + QSysInfo::bootUniqueId() + '\n';
}

bool sameFile(int fd, const QByteArray& name)
{
    struct stat opened{}, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

DatabaseLock::DatabaseLock(const QString& lockPath) : path_(lockPath) {}

DatabaseLock::~DatabaseLock() { release(); }

TakeLockOutcome DatabaseLock::take()
{
    using Status = TakeLockOutcome::Status;
    if (held())
        return {Status::Taken};
    const QByteArray name = QFile::encodeName(path_);
    // A few rounds: another copy may remove the file between our open and our lock.
    for (int round = 0; round < 8; ++round) {
        struct stat st{};
        if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return {Status::NotAFile};
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            switch (errno) {
            case EISDIR:
            case ELOOP:
                return {Status::NotAFile};
            case EACCES:
            case EPERM:    // an immutable folder (chattr +i)
            case EROFS:
                return {Status::NotWritable};
            default:
                return {Status::Failed};
            }
        }
        bool locked = true;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            if (why == EWOULDBLOCK || why == EINTR) {
                const qint64 holder = holderIn(contentOf(fd)).pid;
                ::close(fd);
                return {Status::InUse, holder};
            }
            // A file system without locks: the number in the file is all that
            // keeps a second copy out there.
            locked = false;
        }
        // A copy that lets its lock go removes the file first: a lock on a file that
        // is no longer at the path guards nothing.
        if (!sameFile(fd, name)) {
            ::close(fd);
            continue;
        }
        // Where the lock could be taken, no copy works on the folder, whatever the file
        // names: a copy killed and not yet reaped, a copy on another folder.
        if (!locked) {
            const Holder holder = holderIn(contentOf(fd));
            if (namesLiveCopy(holder)) {
                ::close(fd);
                return {Status::InUse, holder.pid};
            }
        }
        const QByteArray line = ownLine();
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, line.constData(), size_t(line.size()), 0) != line.size()) {
            ::unlink(name.constData());
            ::close(fd);
            return {Status::Failed};
        }
        ::fdatasync(fd);
        fd_ = fd;
        return {Status::Taken};
    }
    return {Status::Failed};
}

void DatabaseLock::release()
{
    if (fd_ < 0)
        return;
    const QByteArray name = QFile::encodeName(path_);
    if (sameFile(fd_, name))
        ::unlink(name.constData());
    ::close(fd_);
    fd_ = -1;
}
