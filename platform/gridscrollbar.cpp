/*
 * Lets a range change through without QScrollBar's handling only when the slider would look as it
 * was last painted; each paint records that look.
 */
#include "platform/gridscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

void GridScrollBar::sliderChange(SliderChange change)
{
    // Before the first paint there is nothing to compare with, so every change goes through.
    if (change == SliderRangeChange && painted_ && look() == paintedLook_)
        return;
    QScrollBar::sliderChange(change);
}

void GridScrollBar::paintEvent(QPaintEvent* event)
{
    paintedLook_ = look();
    painted_ = true;
    QScrollBar::paintEvent(event);
}

GridScrollBar::Look GridScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() <= minimum(), value() >= maximum()};
}
