#pragma once
// The one cleaning of the texts the program stores, whether typed, pasted or read
// from a file, and the cuts that keep whole characters.
#include <QString>

// The text as it is stored: line breaks, tabs and every other control character
// become one blank (a run of them one blank); invisible format characters are
// removed (soft hyphen, zero-width characters, word joiner, direction marks,
// overrides and isolates, byte-order marks, tag characters, the Mongolian vowel
// separator, variation selectors), and so are halves of characters left alone.
// Every visible character stays as it stands; blanks around are not trimmed here.
QString CleanText(const QString& text);

// How a length is counted: in UTF-16 units (what a stored field and a box hold),
// or in code points (one per character a code page writes).
enum class TextMeasure { Utf16Units, CodePoints };

int TextLength(const QString& text, TextMeasure measure);

// The longest beginning of the text that ends between two characters as the reader
// sees them (a letter keeps its combining marks, a surrogate pair its two halves)
// and is at most `limit` long.
QString CutText(const QString& text, int limit, TextMeasure measure = TextMeasure::Utf16Units);
