/*
 * Sets a combo box's font to the largest size from maxPoints down that fits the sample in the
 * width, less the arrow and a 12-pixel margin.
 */
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>

void FitComboFont(QComboBox* box, QFont font, int maxPoints, const QString& sample, int widthTwips)
{
    const int room = twipsToPixels(widthTwips) - box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 12;
    // If no size fits, the loop ends at 8 points and that size is kept.
    for (int size = maxPoints; size >= 8; --size) {
        font.setPointSize(size);
        if (QFontMetrics(font).horizontalAdvance(sample) <= room)
            break;
    }
    box->setFont(font);
}
