#include "platform/textclean.h"

#include <QTextBoundaryFinder>

namespace {
bool isLineBreakOrControl(char32_t u)
{
    const QChar::Category c = QChar::category(u);
    return c == QChar::Other_Control || c == QChar::Separator_Line || c == QChar::Separator_Paragraph;
}

// Format characters that are drawn (the Arabic and Syriac number signs, the Kaithi
// number signs) stay: they are part of what the reader sees.
bool isVisibleFormat(char32_t u)
{
    return (u >= 0x0600 && u <= 0x0605) || u == 0x06DD || u == 0x070F || u == 0x0890 || u == 0x0891
        || u == 0x08E2 || u == 0x110BD || u == 0x110CD;
}

bool isInvisible(char32_t u)
{
    if ((u >= 0xFE00 && u <= 0xFE0F) || (u >= 0xE0100 && u <= 0xE01EF) || u == 0x180E)
        return true;
    return QChar::category(u) == QChar::Other_Format && !isVisibleFormat(u);
}
} // namespace

QString CleanText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inBreak = false;   // the last character kept is the blank of a run of controls
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t u = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            u = QChar::surrogateToUcs4(c, text.at(i + 1));
            units = 2;
        } else if (c.isSurrogate()) {
            continue;   // half a character: nothing a reader can read
        }
        if (isLineBreakOrControl(u)) {
            if (!inBreak)
                out.append(QLatin1Char(' '));
            inBreak = true;
        } else if (!isInvisible(u)) {
            out.append(text.mid(i, units));
            inBreak = false;
        }
        i += units - 1;
    }
    return out;
}

int TextLength(const QString& text, TextMeasure measure)
{
    if (measure == TextMeasure::Utf16Units)
        return int(text.size());
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

QString CutText(const QString& text, int limit, TextMeasure measure)
{
    if (limit <= 0)
        return QString();
    if (TextLength(text, measure) <= limit)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    int length = 0;   // of the text kept
    for (qsizetype b = graphemes.toNextBoundary(); b > 0; b = graphemes.toNextBoundary()) {
        length += TextLength(text.mid(kept, b - kept), measure);
        if (length > limit)
            break;
        kept = b;
    }
    return text.left(kept);
}
