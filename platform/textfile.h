#pragma once
// The text of a file that another program wrote: 8-bit (UTF-8 or a code page, left to
// the reader to decode), UTF-16 or UTF-32, told apart by the bytes themselves, or no
// text at all (a program, a picture).
#include <QByteArray>
#include <QString>

enum class TextFileKind {
    EightBit,   // no NUL and no control byte but tab, line feed and carriage return
    Wide,       // UTF-16 or UTF-32, decoded whole into `text`
    NotText,
};

struct TextFileContent {
    TextFileKind kind = TextFileKind::NotText;
    QString text;   // Wide: the file's text, its byte-order mark dropped
};

// Sorts the bytes of a file. A byte-order mark says UTF-16 or UTF-32 (UTF-8's leaves the
// file 8-bit). Without one, the NULs tell: UTF-32 has one in the last byte of every
// character (first byte big-endian), with the byte beside it at most 0x10; UTF-16 one in
// every other byte of the Latin letters, digits and signs, so the NULs of one side of
// the pairs are a quarter of the characters at least and outnumber those of the other
// side. A wide file must decode whole (no half character, nothing beyond U+10FFFF); any
// NUL that fits no pattern, and any other control that no text holds (every control
// below the blank but tab, line feed and carriage return, and DEL), make it no text; an
// 8-bit file may end with the Ctrl-Z of old DOS programs.
TextFileContent DecodeTextFile(const QByteArray& bytes);
