#pragma once
// Small helpers shared by the printouts: texts that keep inside the room they are
// given, texts set side by side on one line, and the competition line of a header.
#include <QString>
#include <QStringList>

class Page;

// Prints the text from x so that it ends before maxRight: a text too wide is printed
// in a smaller size (and, beyond the smallest size, cut between whole characters,
// platform/textclean.h). The line keeps the height
// of the size in use. endLine as for Page::print.
void PrintFitted(Page& page, const QString& text, int x, int maxRight, bool endLine);
// Prints the text from x (fitted up to maxRight) and leaves the cursor on the same
// line, where it was vertically.
void PrintFittedAt(Page& page, const QString& text, int x, int maxRight);
// Ends the line that starts at lineTop: the cursor goes to x 0 one line lower.
void EndLineFrom(Page& page, int lineTop);
// Ends the line and leaves one empty line under it.
void LineBreakAndEnd(Page& page);
// Height of one line in the given size and weight.
int LineHeightOf(Page& page, double size, bool bold);

// The longest beginning of the text, in whole characters (platform/textclean.h), that
// fits within room twips in the page's font, followed by "…" when the text had to be
// cut; the empty text when not even "…" fits.
QString FitToWidth(const Page& page, const QString& text, int room);

// The competition line of a page header: what it names of the competition, and where.
struct HeaderLine {
    QStringList lead;   // printed whole one after the other from x: the date, the place
    int x = 0;
    QString word;       // printed whole after them: the discipline word
    int wordX = 0;      // where the word stands when the line has room for the tail
    int gap = 0;        // the least room between the lead and the word
    QString tail;       // follows the word and gives way: the category
};
// Prints the line at the cursor's height in the page's font. The word stands at wordX,
// or further left so that the tail fits, but never over the lead; the tail is cut
// (FitToWidth) where it would run past the printable width. When the lead and the
// word do not fit in the page's size, the whole line is printed in the size they fit
// in. The cursor stays on the line's height just after its last text, in the page's
// size.
void PrintHeaderLine(Page& page, const HeaderLine& line);
