#pragma once
// Small helpers shared by the honours printouts: texts that keep inside the room
// they are given, and texts set side by side on one line.
#include <QString>

class Page;

// Prints the text from x so that it ends before maxRight: a text too wide is printed
// in a smaller size (and, beyond the smallest size, cut). The line keeps the height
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
