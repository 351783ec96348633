/*
 * Keeps the program's numbered texts in one shared Texts: load() reads the first active language
 * row, its icon and its messages, and message() returns them by number.
 */
#include "core/messages.h"
#include "platform/database.h"

#include <QDir>
#include <QFileInfo>

Texts& Texts::instance()
{
    static Texts texts;
    return texts;
}

QString Texts::message(int n) const
{
    // A number outside 0..180, such as -1 or 181, gives the empty text.
    if (n < 0 || n >= messages_.size())
        return QString();
    return messages_.at(n);
}

void Texts::load()
{
    // Filled locally and stored only at the end; numbers the language lacks stay empty, and with
    // no active row language 1 is read.
    QVector<QString> messages(kMessageCount);
    int language = 1;
    QString icon;
    SqlRows t = exec("SELECT numero, icone FROM traduc WHERE actif <> 0 ORDER BY rowid LIMIT 1");
    if (t.next()) {
        language = t.value(0).toInt();
        icon = t.value(1).toString();
    }
    // The icon comes from data: a plain file name in the program's folder only.
    const bool plainName = !icon.isEmpty() && QFileInfo(icon).fileName() == icon && icon != ".." && icon != ".";
    const QDir folder(programFolder());
    QString iconPath = folder.filePath(plainName ? icon : QStringLiteral("1.ico"));
    if (!QFileInfo::exists(iconPath))
        iconPath = folder.filePath(QStringLiteral("1.ico"));
    SqlRows q = exec("SELECT num, mes FROM langues WHERE lang = ?", {language});
    while (q.next()) {
        const int n = q.value(0).toInt();
        if (n >= 0 && n < kMessageCount)
            messages[n] = q.value(1).toString();
    }
    messages_ = std::move(messages);
    language_ = language;
    iconPath_ = iconPath;
}

QString msg(int n) { return Texts::instance().message(n); }

void LoadLanguage() { Texts::instance().load(); }
