#pragma once
// Reading what a printout put on a recording page.
#include "platform/page.h"

#include <QVector>

// The texts of one page (0: every page), in the order printed.
inline QVector<RecordedText> textsOn(const RecordingPage& page, int pageNumber = 0)
{
    QVector<RecordedText> out;
    for (const RecordedText& t : page.texts)
        if (pageNumber == 0 || t.page == pageNumber)
            out.push_back(t);
    return out;
}

// The texts equal to text, on any page.
inline QVector<RecordedText> findTexts(const RecordingPage& page, const QString& text)
{
    QVector<RecordedText> out;
    for (const RecordedText& t : page.texts)
        if (t.text == text)
            out.push_back(t);
    return out;
}

// The height of one line in the font a text was printed in.
inline int lineHeightOf(const RecordedText& t)
{
    RecordingPage probe;
    probe.setFontName(t.fontName);
    probe.setFontSize(t.fontSize);
    probe.setFontBold(t.bold);
    probe.setFontItalic(t.italic);
    return probe.textHeight();
}
