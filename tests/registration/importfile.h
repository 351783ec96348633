#pragma once
// The import file of a test: the bytes written to equipes.dat in the folder.
#include <QByteArray>
#include <QFile>
#include <QString>

// The file's path; empty when it cannot be written.
inline QString writeFile(const QString& folder, const QByteArray& bytes)
{
    const QString path = folder + "/equipes.dat";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}
