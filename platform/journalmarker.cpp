#include "platform/journalmarker.h"
#include "platform/database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
const int kWalHeaderSize = 32;
const int kAutoCheckpointFrames = 1000;   // SQLite's own default, which the hook below replaces

// The marker of the running connection.
QString gMarkerPath;
quint32 gMark = 0;          // the mark this run gave the file; 0 when it gave none
bool gMarkInFile = false;   // a complete checkpoint has carried the mark into the file
QByteArray gSalts;          // the journal's salts the marker names now

struct Marker {
    quint32 mark = 0;   // 0: the marker names no journal
    QByteArray salts;   // 8 bytes
};

QByteArray markerBody(const Marker& m)
{
    return QByteArray("varlune journal-id 1\nmark ") + QByteArray::number(m.mark, 16) + "\nsalts "
         + (m.salts.isEmpty() ? QByteArray("-") : m.salts.toHex()) + "\n";
}

QByteArray checksumOf(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex().left(16);
}

// Reads the marker; an absent, cut or garbled one names no journal.
Marker readMarker(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.read(4096);
    const qsizetype sum = all.lastIndexOf("sum ");
    if (sum < 0)
        return {};
    const QByteArray body = all.left(sum);
    if (all.mid(sum + 4).trimmed() != checksumOf(body))
        return {};
    const QList<QByteArray> lines = body.split('\n');
    if (lines.size() < 3 || lines[0] != "varlune journal-id 1" || !lines[1].startsWith("mark ")
        || !lines[2].startsWith("salts "))
        return {};
    Marker m;
    bool ok = false;
    m.mark = lines[1].mid(5).toUInt(&ok, 16);
    m.salts = QByteArray::fromHex(lines[2].mid(6));
    if (!ok || m.salts.size() != 8)
        return {};
    return m;
}

// Writes the marker in place and waits until it is on the disk, so that a power cut
// never leaves an older claim behind a newer state of the file. False on any failure.
bool writeMarker(const Marker& m)
{
    const QByteArray body = markerBody(m);
    const QByteArray all = body + "sum " + checksumOf(body) + "\n";
    const QByteArray name = QFile::encodeName(gMarkerPath);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::pwrite(fd, all.constData(), size_t(all.size()), 0) == all.size()
           && ::ftruncate(fd, off_t(all.size())) == 0 && ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + at);
}

// The salts of a journal header, or nothing when the bytes are no journal header.
QByteArray saltsOf(const QByteArray& header)
{
    if (header.size() < kWalHeaderSize)
        return {};
    const quint32 magic = bigEndian32(header, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683)
        return {};
    return header.mid(16, 8);
}

// The salts of the open connection's journal, read through SQLite's own descriptor
// of it: the program never opens and closes a file that SQLite holds.
QByteArray connectionSalts(sqlite3* db)
{
    sqlite3_file* journal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK || !journal
        || !journal->pMethods)
        return {};
    QByteArray header(kWalHeaderSize, '\0');
    if (journal->pMethods->xRead(journal, header.data(), kWalHeaderSize, 0) != SQLITE_OK)
        return {};
    return saltsOf(header);
}

// Runs after each commit: the checkpoints that SQLite would run (and, until the new
// mark is in the file, one after each commit), then the marker follows the journal's
// salts once the mark is in the file.
int afterCommit(void*, sqlite3* db, const char* name, int frames)
{
    if (frames >= kAutoCheckpointFrames || !gMarkInFile) {
        int inJournal = 0, copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, &inJournal, &copied);
        if (!gMarkInFile && rc == SQLITE_OK && inJournal >= 0 && copied == inJournal)
            gMarkInFile = true;
    }
    if (gMarkInFile) {
        const QByteArray salts = connectionSalts(db);
        if (!salts.isEmpty() && salts != gSalts && writeMarker({gMark, salts}))
            gSalts = salts;
    }
    return SQLITE_OK;
}
}

namespace JournalMarker {

QString markerPath(const QString& databasePath) { return databasePath + QStringLiteral(".journal-id"); }

QStringList moveAside(const QString& databasePath, const QStringList& suffixes)
{
    QStringList moved;
    for (const QString& suffix : suffixes) {
        const QString f = databasePath + suffix;
        if (!QFileInfo::exists(f))
            continue;
        QString target = f + QStringLiteral(".orphan");
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = f + QStringLiteral(".orphan%1").arg(n);
        if (QFile::rename(f, target))
            moved << QFileInfo(target).fileName();
    }
    return moved;
}

QStringList setAsideForeignJournal(const QString& databasePath)
{
    QByteArray walHeader, fileHeader;
    {
        QFile wal(databasePath + QStringLiteral("-wal"));
        if (!wal.open(QIODevice::ReadOnly))
            return {};
        walHeader = wal.read(kWalHeaderSize);
    }
    const QByteArray salts = saltsOf(walHeader);
    if (salts.isEmpty())
        return {};   // no journal SQLite would replay
    const Marker m = readMarker(markerPath(databasePath));
    if (m.mark == 0)
        return {};
    // The journal the marker names, or the next one: it starts over with the first
    // salt one higher (and the second drawn anew) after a checkpoint, and the marker
    // follows it only once the commit that started it is done.
    const bool named = salts == m.salts || bigEndian32(salts, 0) == bigEndian32(m.salts, 0) + 1;
    if (!named)
        return {};
    {
        QFile file(databasePath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        fileHeader = file.read(100);
    }
    if (fileHeader.size() < 100 || !fileHeader.startsWith(QByteArray("SQLite format 3", 16)))
        return {};   // the start-up check of the file decides
    if (bigEndian32(fileHeader, 68) == m.mark)
        return {};   // the run's own journal: SQLite replays it
    return moveAside(databasePath, {QStringLiteral("-wal"), QStringLiteral("-shm")});
}

void start(sqlite3* handle, const QString& databasePath)
{
    gMarkerPath = markerPath(databasePath);
    gMark = 0;
    gMarkInFile = false;
    gSalts.clear();
    // The marker names no journal while the mark of the file changes.
    if (!handle || !writeMarker({}))
        return;
    const quint32 current = quint32(scalar(QStringLiteral("PRAGMA application_id")).toLongLong());
    quint32 mark = 0;
    while (mark == 0 || mark == current)
        mark = QRandomGenerator::system()->generate();
    sqlite3_wal_hook(handle, afterCommit, nullptr);
    gMark = mark;
    // A PRAGMA takes no bound value; the number is the program's own, never data.
    Transaction t;
    exec(QStringLiteral("PRAGMA application_id = %1").arg(qint32(mark)));
    t.commit();
}

void disown(sqlite3* handle)
{
    if (gMarkerPath.isEmpty() || !handle)
        return;
    const QByteArray salts = connectionSalts(handle);
    if (salts.isEmpty())
        return;   // no journal SQLite would replay
    quint32 atPath = 0;
    {
        QFile file(gMarkerPath.chopped(int(qstrlen(".journal-id"))));
        const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
        if (header.size() == 100)
            atPath = bigEndian32(header, 68);
    }
    quint32 mark = 0;
    while (mark == 0 || mark == gMark || mark == atPath)
        mark = QRandomGenerator::system()->generate();
    if (writeMarker({mark, salts})) {
        gMark = mark;
        gMarkInFile = true;
        gSalts = salts;
    }
}

void finish()
{
    if (gMarkerPath.isEmpty())
        return;
    const QFileInfo wal(gMarkerPath.chopped(int(qstrlen(".journal-id"))) + QStringLiteral("-wal"));
    if (!gMarkInFile || !wal.exists() || wal.size() == 0)
        QFile::remove(gMarkerPath);
    gMarkerPath.clear();
    gMark = 0;
    gMarkInFile = false;
    gSalts.clear();
}

}
