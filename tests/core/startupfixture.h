#pragma once
// What the start-up tests share: the program's tables, a file's bytes, a closed file
// with one competition, the files of a folder.
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

// Every table of the program.
inline const QStringList kTables = {"concours", "equipes", "evolution", "scores", "tnequipes", "tirages_zub",
                                    "societes", "typconcours", QString::fromUtf8("catégories"), "traduc", "langues"};

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Makes the program's file in the folder, with one competition, and closes it.
inline void MakeClosedFile(const QString& folder)
{
    setProgramFolder(folder);
    QString error;
    QCOMPARE(OpenProgramDatabase(&error), Database::OpenResult::Created);
    InsertCompetition();
    Database::close();
}

inline QStringList filesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
