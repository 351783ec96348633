#include "platform/textfile.h"

#include <QList>
#include <optional>

namespace {
// A control that no text file holds.
bool isBinaryControl(char32_t u)
{
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
}

enum class Wide { Utf16LE, Utf16BE, Utf32LE, Utf32BE };

int unitSize(Wide w) { return w == Wide::Utf16LE || w == Wide::Utf16BE ? 2 : 4; }
bool bigEndian(Wide w) { return w == Wide::Utf16BE || w == Wide::Utf32BE; }

uchar byteAt(const QByteArray& bytes, qsizetype i) { return uchar(bytes.at(i)); }

// The unit of `size` bytes at `at`, in the order the encoding gives.
char32_t unitAt(const QByteArray& bytes, qsizetype at, int size, bool big)
{
    char32_t u = 0;
    for (int k = 0; k < size; ++k)
        u |= char32_t(byteAt(bytes, at + k)) << (8 * (big ? size - 1 - k : k));
    return u;
}

// The wide encoding its byte-order mark gives, and the mark's length.
std::optional<Wide> markedEncoding(const QByteArray& bytes, qsizetype& mark)
{
    const bool fourBytes = bytes.size() % 4 == 0;
    if (fourBytes && bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4))) {
        mark = 4;
        return Wide::Utf32LE;
    }
    if (fourBytes && bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4))) {
        mark = 4;
        return Wide::Utf32BE;
    }
    mark = 2;
    if (bytes.startsWith("\xFF\xFE"))
        return Wide::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Wide::Utf16BE;
    mark = 0;
    return std::nullopt;
}

// Every character of UTF-32 has a NUL at its high end and at most 0x10 beside it.
bool fitsUtf32(const QByteArray& bytes, bool big)
{
    if (bytes.size() % 4 != 0)
        return false;
    for (qsizetype at = 0; at < bytes.size(); at += 4)
        if (byteAt(bytes, at + (big ? 0 : 3)) != 0 || byteAt(bytes, at + (big ? 1 : 2)) > 0x10)
            return false;
    return true;
}

// The wide encoding of a file without a mark that holds NULs, from where they fall.
std::optional<Wide> encodingFromNuls(const QByteArray& bytes)
{
    if (fitsUtf32(bytes, false))
        return Wide::Utf32LE;
    if (fitsUtf32(bytes, true))
        return Wide::Utf32BE;
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype nuls[2] = {0, 0};   // in the first and in the second byte of the pairs
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes.at(i) == '\0')
            ++nuls[i % 2];
    const qsizetype characters = bytes.size() / 2;
    if (nuls[1] > nuls[0] && nuls[1] * 4 >= characters)
        return Wide::Utf16LE;
    if (nuls[0] > nuls[1] && nuls[0] * 4 >= characters)
        return Wide::Utf16BE;
    return std::nullopt;
}

// The text of the bytes after the mark; nothing when they do not decode whole or hold
// a control no text holds.
std::optional<QString> decodeWide(const QByteArray& bytes, qsizetype mark, Wide w)
{
    const int size = unitSize(w);
    if ((bytes.size() - mark) % size != 0)
        return std::nullopt;
    QList<char32_t> characters;
    characters.reserve((bytes.size() - mark) / size);
    for (qsizetype at = mark; at < bytes.size(); at += size) {
        char32_t u = unitAt(bytes, at, size, bigEndian(w));
        if (size == 2 && QChar::isHighSurrogate(u)) {
            at += size;
            const char32_t low = at < bytes.size() ? unitAt(bytes, at, size, bigEndian(w)) : 0;
            if (!QChar::isLowSurrogate(low))
                return std::nullopt;
            u = QChar::surrogateToUcs4(char16_t(u), char16_t(low));
        } else if (u > 0x10FFFF || QChar::isSurrogate(u) || isBinaryControl(u)) {
            return std::nullopt;
        }
        characters << u;
    }
    return QString::fromUcs4(characters.constData(), characters.size());
}
} // namespace

TextFileContent DecodeTextFile(const QByteArray& bytes)
{
    TextFileContent content;
    qsizetype mark = 0;
    std::optional<Wide> wide = markedEncoding(bytes, mark);
    if (!wide) {
        if (!bytes.contains('\0')) {
            // Old DOS programs end their text files with Ctrl-Z: that one is the end of the text.
            const QByteArrayView body(bytes.constData(), bytes.endsWith('\x1a') ? bytes.size() - 1 : bytes.size());
            for (const char c : body)
                if (isBinaryControl(uchar(c)))
                    return content;
            content.kind = TextFileKind::EightBit;
            return content;
        }
        wide = encodingFromNuls(bytes);
        if (!wide)
            return content;
    }
    if (std::optional<QString> text = decodeWide(bytes, mark, *wide)) {
        content.kind = TextFileKind::Wide;
        content.text = std::move(*text);
    }
    return content;
}
