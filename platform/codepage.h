#pragma once
// Windows-1252, the 8-bit code page of the text files the program reads and writes
// for other programs. Written out here because Qt's own converters hold it only when
// Qt is built with ICU.
#include <QByteArray>
#include <QString>

// Bytes 0x80..0x9F that the code page leaves undefined decode as U+FFFD.
QString DecodeWindows1252(const QByteArray& bytes);

// Characters the code page does not hold are written as '?'.
QByteArray EncodeWindows1252(const QString& text);
