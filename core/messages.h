#pragma once
// The program's texts, by number, in the active language.
#include <QString>
#include <QVector>

constexpr int kMessageCount = 181;
extern QVector<QString> gMessages;   // 181 texts, 0..180
extern int gLanguage;                // 1 when no language is active
extern QString gIconPath;            // full path of the active language's icon

// The text of message n; the empty text for a number the database does not supply.
QString msg(int n);
// Fills gMessages, gLanguage and gIconPath from the database.
void LoadLanguage();

// French texts of language 1, written into a new database.
extern const char* const kDefaultTexts[kMessageCount];
