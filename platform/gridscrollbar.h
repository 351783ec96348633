#pragma once
// The grid body's vertical scroll bar. A row more or less in a long grid changes its
// range without moving its slider by a pixel: it then keeps what it painted.
#include <QRect>
#include <QScrollBar>

class GridScrollBar : public QScrollBar {
public:
    explicit GridScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the painting depends on besides the widget's state: where the slider
    // stands, and whether the value sits at either end. The slider's place is the one
    // the style gives from the option QScrollBar paints with (QScrollBar::initStyleOption(),
    // QStyle::subControlRect()). Held by TestGrid::rowChangesShowAsAFreshFill and
    // TestGrid::scrollBarsFollowTheRowCountAsAFreshFill, which compare the bar as painted.
    struct Look {
        QRect slider;
        bool atStart = false, atEnd = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    bool painted_ = false;
    Look paintedLook_;
};
