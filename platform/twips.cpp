/*
 * Sets and reads widget geometry in twips. Setting divides each value by 15 and truncates, so 29
 * twips place a widget at 1 pixel, which reads back as 15.
 */
#include "platform/twips.h"
#include <QWidget>

void setTwipsGeometry(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QRect twipsGeometry(const QWidget* w)
{
    const QRect g = w->geometry();
    return QRect(pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()), pixelsToTwips(g.height()));
}
