#pragma once
// The stored texts as another program reads them: the sqlite3 tool run on the file,
// each value's raw bytes (CAST AS BLOB) checked as UTF-8 that holds no control and
// no invisible format character.
#include <QByteArray>
#include <QChar>
#include <QProcess>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

struct OutsideTexts {
    bool ran = false;       // the tool ran and answered
    QStringList values;     // "table.column=value", every text of the tables read
    QStringList faults;     // the values that are no valid UTF-8, or hold what must not be stored
};

inline OutsideTexts ReadTextsFromOutside(const QString& databaseFile)
{
    static const char* const kQuery =
        "SELECT 'equipes.nom', hex(CAST(nom AS BLOB)) FROM equipes UNION ALL "
        "SELECT 'equipes.prenom', hex(CAST(prenom AS BLOB)) FROM equipes UNION ALL "
        "SELECT 'equipes.licence', hex(CAST(licence AS BLOB)) FROM equipes UNION ALL "
        "SELECT 'equipes.societe', hex(CAST(societe AS BLOB)) FROM equipes UNION ALL "
        "SELECT 'societes.societe', hex(CAST(societe AS BLOB)) FROM societes UNION ALL "
        "SELECT 'concours.lieu', hex(CAST(lieu AS BLOB)) FROM concours UNION ALL "
        "SELECT 'concours.organisateur', hex(CAST(organisateur AS BLOB)) FROM concours UNION ALL "
        "SELECT 'concours.categorie', hex(CAST(categorie AS BLOB)) FROM concours;";
    OutsideTexts out;
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), QStringLiteral("-separator"),
                                           QStringLiteral("|"), databaseFile, QString::fromLatin1(kQuery)});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return out;
    out.ran = true;
    for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
        const int bar = line.indexOf('|');
        if (bar < 0)
            continue;
        const QString column = QString::fromLatin1(line.left(bar));
        const QByteArray bytes = QByteArray::fromHex(line.mid(bar + 1));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        out.values << column + QLatin1Char('=') + text;
        bool fault = utf8.hasError() || text.contains(QChar::ReplacementCharacter);
        for (char32_t u : text.toUcs4()) {
            const QChar::Category c = QChar::category(u);
            fault = fault || c == QChar::Other_Control || c == QChar::Other_Format || c == QChar::Other_Surrogate
                 || (u >= 0xFE00 && u <= 0xFE0F) || (u >= 0xE0100 && u <= 0xE01EF);
        }
        if (fault)
            out.faults << column + QStringLiteral("=") + QString::fromLatin1(line.mid(bar + 1));
    }
    return out;
}
