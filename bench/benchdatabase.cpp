/*
 * Finds and opens the bench's database. It tells whether a folder lies on a memory file system,
 * names the file system holding a path, picks a disk folder for a temporary database, and resolves
 * --db to a folder. OpenBenchDatabase points the program folder at that folder before opening, and
 * loads the texts only after the file was opened or created.
 */
#include "bench/benchdatabase.h"
#include "bench/benchoptions.h"

#include "core/messages.h"
#include "core/schema.h"
#include "platform/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <sys/vfs.h>

namespace {
// These are compared with the f_type field that statfs fills in.
constexpr long kTmpfsMagic = 0x01021994;
constexpr long kRamfsMagic = 0x858458f6;
}

bool IsMemoryFileSystem(const QString& folder)
{
    struct statfs s{};
    // A folder that statfs cannot examine counts as not being in memory.
    if (statfs(QFile::encodeName(folder).constData(), &s) != 0)
        return false;
    const long type = long(s.f_type);
    return type == kTmpfsMagic || type == kRamfsMagic;
}

QString FileSystemName(const QString& path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString best, bestType;
    QTextStream in(&mounts);
    // The longest mount point containing the path wins. Among equal lengths the later line wins,
    // since a later mount hides an earlier one. For example, /home/x lying under both / and /home
    // gets the type of /home.
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        // The fields are device, mount point and type. A space inside a mount point is written as
        // \040 and is turned back into a space before comparing.
        const QStringList f = line.split(' ');
        if (f.size() < 3)
            continue;
        QString mountPoint = f.at(1);
        mountPoint.replace(QStringLiteral("\\040"), QStringLiteral(" "));
        const bool under = mountPoint == "/" || target == mountPoint || target.startsWith(mountPoint + "/");
        if (under && mountPoint.size() >= best.size()) {
            best = mountPoint;
            bestType = f.at(2);
        }
    }
    return bestType;
}

QString TemporaryDatabaseBase()
{
    QStringList candidates;
    const QString env = qEnvironmentVariable("TMPDIR");
    if (!env.isEmpty())
        candidates << env;
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/tmp") << QDir::currentPath();
    // The first candidate that is an existing, writable folder not on tmpfs or ramfs is taken.
    // $TMPDIR is tried only when it is set.
    for (const QString& c : candidates) {
        const QFileInfo fi(c);
        if (fi.isDir() && fi.isWritable() && !IsMemoryFileSystem(c))
            return fi.absoluteFilePath();
    }
    return QString();
}

QString DatabaseFolderFromPath(const QString& path, QString* error)
{
    const QFileInfo fi(path);
    // An existing folder is taken as it stands. Otherwise the last part of the path must be the
    // program's file name and its folder must exist; the file itself may be missing and is then
    // created.
    if (fi.isDir())
        return fi.absoluteFilePath();
    if (fi.fileName() != QLatin1String(kBenchDatabaseName)) {
        if (error)
            *error = QStringLiteral("--db %1: the program's database file is always named %2 in its "
                                    "folder; give a folder or a path ending in /%2")
                         .arg(path, QLatin1String(kBenchDatabaseName));
        return QString();
    }
    const QString folder = fi.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("--db %1: the folder %2 does not exist").arg(path, folder);
        return QString();
    }
    return folder;
}

bool OpenBenchDatabase(const QString& folder, QString* error)
{
    setProgramFolder(folder);
    const Database::OpenResult r = OpenProgramDatabase(error);
    // Only an opened or created database counts. Any other result returns false before the texts
    // are loaded.
    if (r != Database::OpenResult::Opened && r != Database::OpenResult::Created)
        return false;
    LoadLanguage();
    return true;
}
