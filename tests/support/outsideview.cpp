/*
 * Shows a SQLite file as another process sees it, for tests. LookFromOutside and
 * CompetitionsAfterKill fork through inChild, which sends the child's result back over a pipe as
 * raw bytes. The child does the file work because closing any descriptor of a file drops every
 * POSIX lock the process holds on that file, so doing the work here would release the program's
 * own SQLite locks. OutsideViewer keeps one sqlite3 tool running and feeds it statements on its
 * standard input, while AskFromOutside runs the tool once per statement.
 */
#include "tests/support/outsideview.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Another process holds a lock on the range of the file that a write lock would meet.
bool lockedByOther(const QByteArray& file, off_t start, off_t length)
{
    // F_GETLK reports only a conflicting lock of another process, never one held by the caller.
    // Asking about a write lock catches any read or write lock over the range. A file that cannot
    // be opened counts as not locked.
    const int fd = ::open(file.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = length;
    // On return l.l_type is F_UNLCK when nothing conflicts; a failing fcntl also counts as
    // unlocked.
    const bool locked = ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// Runs body in a child process and returns what it wrote into the pipe.
template <typename T, typename F> bool inChild(T* out, F body)
{
    // T travels as raw bytes, so it must be trivially copyable. The child works on a copy of
    // memory, so only what goes through the pipe reaches the caller.
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        T value = body();
        const ssize_t w = ::write(fds[1], &value, sizeof value);
        ::_exit(w == ssize_t(sizeof value) ? 0 : 1);
    }
    ::close(fds[1]);
    // A failed fork leaves got false. Otherwise the result counts only when all sizeof T bytes
    // arrived and the child exited with 0, which it does only after a complete write.
    bool got = false;
    if (pid > 0) {
        got = ::read(fds[0], out, sizeof *out) == ssize_t(sizeof *out);
        int status = 0;
        ::waitpid(pid, &status, 0);
        got = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ::close(fds[0]);
    return got;
}

bool copyFile(const QByteArray& from, const QByteArray& to)
{
    const int in = ::open(from.constData(), O_RDONLY);
    if (in < 0)
        return false;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = out >= 0;
    // Copies in 64 KiB blocks until read returns 0. A short write, a read error (n of -1) or a
    // destination that cannot be created makes the copy fail.
    char buffer[65536];
    ssize_t n = 0;
    while (ok && (n = ::read(in, buffer, sizeof buffer)) > 0)
        ok = ::write(out, buffer, size_t(n)) == n;
    ok = ok && n == 0;
    ::close(in);
    if (out >= 0)
        ::close(out);
    return ok;
}
}

OutsideView LookFromOutside(const QString& path, bool read)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray index = file + "-shm";
    OutsideView view;
    // If the pipe, the fork or the child fails, view keeps every field false, ran included.
    view.ran = inChild(&view, [&] {
        OutsideView v;
        v.ran = true;
        // SQLite's shared lock on the file (from PENDING_BYTE + 2, 510 bytes) and its
        // lock on the -shm (byte 128) while a connection has the file open.
        v.fileLocked = lockedByOther(file, 0x40000002, 510);
        v.indexLocked = lockedByOther(index, 128, 1);
        if (read) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
                v.read = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
                      == SQLITE_OK;
            // The close runs even when the open failed, since a handle can be given back on
            // failure. A failed close turns read false even after a good query.
            v.read = sqlite3_close(db) == SQLITE_OK && v.read;
        }
        return v;
    });
    return view;
}

int CompetitionsAfterKill(const QString& path)
{
    // The copy is made in a child so the program's locks on the file survive the source being
    // opened and closed. The -wal is copied only when present and the -shm never, so the count
    // includes what the -wal holds.
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("copie.db"));
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(copy);
    bool copied = false;
    const bool ran = inChild(&copied, [&] {
        bool ok = copyFile(from, to);
        if (::access((from + "-wal").constData(), F_OK) == 0)
            ok = ok && copyFile(from + "-wal", to + "-wal");
        return ok;
    });
    if (!ran || !copied)
        return -1;
    int count = -1;
    {
        // The connection and query live in an inner block so they are gone before removeDatabase,
        // which needs the named connection unused.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("after-kill"));
        other.setDatabaseName(copy);
        if (other.open()) {
            QSqlQuery q(other);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM concours")) && q.next())
                count = q.value(0).toInt();
            q.finish();
            other.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("after-kill"));
    return count;
}

struct OutsideViewer::Process {
    QProcess tool;
};

// Errors share the output channel, so ask returns them with the answer. The tool opens path, then
// reads statements from its standard input.
OutsideViewer::OutsideViewer(const QString& path) : p_(new Process)
{
    p_->tool.setProcessChannelMode(QProcess::MergedChannels);
    p_->tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path});
    p_->tool.waitForStarted();
}

OutsideViewer::~OutsideViewer()
{
    // Closing standard input lets the tool exit and close its connection; after 10 seconds it is
    // killed instead.
    p_->tool.closeWriteChannel();
    if (!p_->tool.waitForFinished(10000))
        p_->tool.kill();
    p_->tool.waitForFinished();
    delete p_;
}

QString OutsideViewer::ask(const QString& sql)
{
    const QByteArray end("-- answered --");
    // Each statement is followed by a .print of a marker, and output is read until the marker
    // shows or 10 seconds pass with no new data. For ask("SELECT 1") the tool prints 1, a newline
    // and the marker, so "1" is returned.
    p_->tool.write(sql.toUtf8() + ";\n.print " + end + "\n");
    QByteArray out;
    while (!out.contains(end) && p_->tool.waitForReadyRead(10000))
        out += p_->tool.readAll();
    if (!out.contains(end))
        return QString();
    return QString::fromUtf8(out.left(out.indexOf(end))).trimmed();
}

QString AskFromOutside(const QString& path, const QString& sql)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // The statement goes as a command-line argument, so the tool runs it and exits, and its
    // connection lasts only that long. A run past 10 seconds is killed and gives an empty string.
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, sql});
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(tool.readAll()).trimmed();
}
