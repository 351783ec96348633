#include "core/messages.h"
#include "platform/database.h"

#include <QDir>
#include <QFileInfo>

QVector<QString> gMessages(kMessageCount);
int gLanguage = 1;
QString gIconPath;

QString msg(int n)
{
    if (n < 0 || n >= gMessages.size())
        return QString();
    return gMessages.at(n);
}

void LoadLanguage()
{
    gMessages = QVector<QString>(kMessageCount);
    gLanguage = 1;
    QString icon;
    SqlRows t = exec("SELECT numero, icone FROM traduc WHERE actif <> 0 ORDER BY rowid LIMIT 1");
    if (t.next()) {
        gLanguage = t.value(0).toInt();
        icon = t.value(1).toString();
    }
    // The icon comes from data: a plain file name in the program's folder only.
    const bool plainName = !icon.isEmpty() && QFileInfo(icon).fileName() == icon && icon != ".." && icon != ".";
    const QDir folder(programFolder());
    gIconPath = folder.filePath(plainName ? icon : QStringLiteral("1.ico"));
    if (!QFileInfo::exists(gIconPath))
        gIconPath = folder.filePath(QStringLiteral("1.ico"));
    SqlRows q = exec("SELECT num, mes FROM langues WHERE lang = ?", {gLanguage});
    while (q.next()) {
        const int n = q.value(0).toInt();
        if (n >= 0 && n < kMessageCount)
            gMessages[n] = q.value(1).toString();
    }
}
