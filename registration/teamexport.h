#pragma once
// The teams list of a competition and its fixed-width text export "listEquipes.csv".
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The text followed by blanks up to `width` characters, or cut to its first `width`,
// whole characters only. Characters are counted as the export's code page writes them,
// one per code point, so that every field of the file takes its width in bytes.
QString FixedWidth(const QString& text, int width);

// One player row of the list, as stored (Null texts read as empty).
struct TeamListRow {
    int team = 0;
    QString nom, prenom, licence, societe, tableau;
};
// The competition's player rows in team-number order, each team's players in slot order.
QVector<TeamListRow> TeamListRows(int competition);

// The five cells of a grid row of the teams list.
QStringList TeamListCells(const TeamListRow& row);
// The five column headers of the teams list (their widths set the columns').
QStringList TeamListHeaders();

// The competition's texts of the file's header, as the registration window shows them.
struct TeamListHeading {
    QString place;        // lieu
    QString date;         // the date in the format of message 117
    QString category;     // categorie followed by " A" or " AB"
    int players = 0;      // players per team: chooses the discipline word
};
TeamListHeading TeamListHeadingFor(int competition, int players);

// The lines of the export: three header lines, then two lines per player row.
QStringList TeamListExportLines(const TeamListHeading& heading, const QVector<TeamListRow>& rows);

// The bytes of the file: each line in Windows-1252, the system's 8-bit code page ('?'
// for a character it cannot hold), ended by CR LF.
QByteArray TeamListExportBytes(const QStringList& lines);

// The file's path: programFolder() + "/listEquipes.csv".
QString TeamListExportPath();
// Replaces the file's content; false (with the reason) when it cannot be written.
bool WriteTeamListExport(const QString& path, const QStringList& lines, QString* error);
