// The record of a shared-memory fault: a -shm that refuses a write stops the program
// inside SQLite; what the operator is told of it, then and at the next start.
#include "platform/databaseinternal.h"

#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// SQLite shares the journal's index (-shm) with the other programs through a
// memory map. A -shm that refuses a write (cut short or made read-only by another
// program, a disk that cannot give it its pages) then stops the program with
// SIGBUS inside SQLite, where nothing can be undone or shown safely. The handler
// only does what is safe in a signal: it writes the operator's French text beside
// the file, starts the program again to show it in a box, and lets the program
// end. What was committed is on disk (the journal is synced at each commit); the
// next open replays it and shows the text again if no box could be shown.
char gFaultRecord[4096];            // <file>.arret.txt
char gFaultText[2048];
char gFaultProgram[4096];            // the program that shows the box; empty: none
char* gFaultArgs[4] = {gFaultProgram, const_cast<char*>("--avis-arret"), gFaultRecord, nullptr};

void copyInto(char* to, size_t size, const QByteArray& from)
{
    const size_t n = std::min(size - 1, size_t(from.size()));
    std::memcpy(to, from.constData(), n);
    to[n] = '\0';
}

extern "C" void onSharedMemoryFault(int)
{
    const int fd = ::open(gFaultRecord, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t w = ::write(fd, gFaultText, std::strlen(gFaultText));
        ::close(fd);
    }
    [[maybe_unused]] const ssize_t e = ::write(2, gFaultText, std::strlen(gFaultText));
    if (gFaultProgram[0] != '\0' && ::fork() == 0) {
        ::execv(gFaultProgram, gFaultArgs);
        ::_exit(127);
    }
    // SA_RESETHAND gave the signal back its default action: it ends the program
    // once the handler returns.
    ::raise(SIGBUS);
}

QString faultRecordPath(const QString& file) { return file + QStringLiteral(".arret.txt"); }

}

namespace Database::internal {

void watchSharedMemoryFaults(const QString& file)
{
    copyInto(gFaultRecord, sizeof gFaultRecord, QFile::encodeName(faultRecordPath(file)));
    copyInto(gFaultText, sizeof gFaultText, sharedMemoryFaultText(file).toUtf8());
    struct sigaction action = {};
    action.sa_handler = onSharedMemoryFault;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

QString takeFaultRecord(const QString& file)
{
    QFile record(faultRecordPath(file));
    if (!record.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(record.read(4096)).trimmed();
    record.close();
    record.remove();
    return text;
}
}

void Database::setFaultBoxProgram(const QString& program)
{
    copyInto(gFaultProgram, sizeof gFaultProgram, QFile::encodeName(program));
}
