/*
 * Builds the teams list of a competition, both as grid cells and as the fixed-width text file.
 * Player rows come from the equipes table and the heading texts from the competition record. The
 * export lines pad or cut every field with FixedWidth, are encoded to Windows-1252 with CR LF
 * endings, and are saved through QSaveFile.
 */
#include "registration/teamexport.h"
#include "core/competitions.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/codepage.h"
#include "platform/database.h"
#include "platform/textclean.h"

#include <QSaveFile>

QString FixedWidth(const QString& text, int width)
{
    // Counted as the code page writes: one byte per code point.
    const QString cut = CutText(text, width, TextMeasure::CodePoints);
    // A text already cut to width gets no blanks; e.g. "Équipe" at width 7 is six code points plus
    // one blank.
    return cut + QString(width - TextLength(cut, TextMeasure::CodePoints), QLatin1Char(' '));
}

QVector<TeamListRow> TeamListRows(int competition)
{
    QVector<TeamListRow> rows;
    SqlRows q = exec("SELECT equipe, nom, prenom, licence, societe, tableau FROM equipes"
                       " WHERE concours = ? ORDER BY equipe, doublon", {competition});
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString()});
    return rows;
}

QStringList TeamListCells(const TeamListRow& row)
{
    return {QString::number(row.team), row.nom + QLatin1Char(' ') + row.prenom, row.licence, row.societe,
            row.tableau.isEmpty() ? QStringLiteral("A") : row.tableau};
}

QStringList TeamListHeaders()
{
    return {FixedWidth(msg(17), 7), FixedWidth(msg(19) + QLatin1Char('-') + msg(20), 40), FixedWidth(msg(21), 15),
            FixedWidth(msg(18), 30), QStringLiteral("Tableau")};
}

TeamListHeading TeamListHeadingFor(int competition, int players)
{
    TeamListHeading h;
    h.players = players;
    // An unknown competition leaves place, date and category empty, but the file still gets its
    // three header lines.
    if (const std::optional<CompetitionRecord> r = ReadCompetition(competition)) {
        h.place = r->place;
        h.date = r->dateText();
        h.category = r->categoryText();
    }
    return h;
}

QStringList TeamListExportLines(const TeamListHeading& heading, const QVector<TeamListRow>& rows)
{
    // Any count other than 1 or 2 is written as Triplettes.
    const QString word = heading.players == 1   ? QStringLiteral(" Tête à tête ")
                       : heading.players == 2 ? QStringLiteral(" Doublettes ")
                                              : QStringLiteral(" Triplettes ");
    QStringList lines;
    lines << heading.place;
    lines << QStringLiteral("Concours du ") + heading.date + QLatin1Char(' ') + word + heading.category;
    lines << FixedWidth(msg(17), 10) + FixedWidth(msg(18), 30) + FixedWidth(msg(19) + QLatin1Char('-') + msg(20), 40)
                 + FixedWidth(msg(21), 15);
    for (const TeamListRow& r : rows) {
        // Each player takes two lines: the name and licence start after 50 blanks, then the team
        // number in 20 columns, the club in 30, and the table text unpadded.
        lines << QString(50, QLatin1Char(' ')) + FixedWidth(r.nom + QLatin1Char('-') + r.prenom, 40)
                     + FixedWidth(r.licence, 15);
        lines << FixedWidth(QString::number(r.team), 20) + FixedWidth(r.societe, 30) + QLatin1Char(' ') + r.tableau;
    }
    return lines;
}

QByteArray TeamListExportBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes.append(EncodeWindows1252(line));
        bytes.append("\r\n");
    }
    return bytes;
}

QString TeamListExportPath() { return programFolder() + QStringLiteral("/listEquipes.csv"); }

bool WriteTeamListExport(const QString& path, const QStringList& lines, QString* error)
{
    // QSaveFile writes beside the target and only replaces it on commit, so a failed export leaves
    // the previous file whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(TeamListExportBytes(lines));
    // A failed write makes commit fail too, so its error covers both.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
