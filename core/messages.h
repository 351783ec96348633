#pragma once
// The program's texts, by number, in the active language.
#include <QString>
#include <QVector>

constexpr int kMessageCount = 181;

// The texts loaded from the database, with the active language and its icon: one
// owner, Texts::instance(), filled by LoadLanguage() and read through msg(n).
class Texts {
public:
    static Texts& instance();
    // The text of message n; the empty text for a number the database does not supply.
    QString message(int n) const;
    int language() const { return language_; }       // 1 when no language is active
    QString iconPath() const { return iconPath_; }   // full path of the active language's icon
    // Reads the active language, its icon and its 181 texts (0..180) from the database.
    void load();

private:
    Texts() = default;
    QVector<QString> messages_ = QVector<QString>(kMessageCount);
    int language_ = 1;
    QString iconPath_;
};

// The text of message n: Texts::instance().message(n).
QString msg(int n);
// Fills the texts, the language and its icon from the database: Texts::instance().load().
void LoadLanguage();

// French texts of language 1, written into a new database.
extern const char* const kDefaultTexts[kMessageCount];
