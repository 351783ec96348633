#include "core/windowplacement.h"
#include "core/windowids.h"
#include "platform/windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace {

const char* const kWaiting = "varluneWaitsToBePlaced";

// Places a window again once, when it shows: only then does its frame take its
// size (a place given before counts for the inner area on some systems).
class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QWidget* w, QPoint topLeft) : QObject(w), topLeft_(topLeft)
    {
        w->setProperty(kWaiting, true);
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            w->removeEventFilter(this);
            w->setProperty(kWaiting, false);
            deleteLater();
            PlaceWindow(w, topLeft_);
        }
        return false;
    }
private:
    QPoint topLeft_;
};

QScreen* mainScreen()
{
    if (QWidget* main = findWindow(WindowId::Main))
        if (QScreen* s = main->screen())
            return s;
    return QGuiApplication::primaryScreen();
}

} // namespace

QRect UsableScreenArea()
{
    QScreen* s = mainScreen();
    return s ? s->availableGeometry() : QRect();
}

int BelowMainToolbar()
{
    const QRect area = UsableScreenArea();
    QWidget* main = findWindow(WindowId::Main);
    if (!main || !main->isVisible())
        return area.top();
    int bottom = area.top();
    for (const QToolButton* b : main->findChildren<QToolButton*>())
        if (b->isVisibleTo(main))
            bottom = std::max(bottom, b->mapToGlobal(QPoint(0, b->height())).y());
    return bottom;
}

void PlaceWindow(QWidget* w, QPoint topLeft)
{
    const QRect area = UsableScreenArea();
    if (area.isEmpty()) {
        w->move(topLeft);
        return;
    }
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    // The frame's parts outside the inner area, known once the window shows.
    const int extraWidth = std::max(0, frame.width() - inner.width());
    const int extraHeight = std::max(0, frame.height() - inner.height());
    int top = std::clamp(BelowMainToolbar(), area.top(), area.bottom());
    // Before a window manager has framed the window, the place given is its inner
    // area's and the frame comes above it: keep room for a title bar as high as the
    // main window's.
    if (frame == inner)
        if (const QWidget* main = findWindow(WindowId::Main))
            top += std::max(0, main->geometry().top() - main->frameGeometry().top());
    const int width = w->width() + extraWidth;
    const int height = w->height() + extraHeight;
    const int x = std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - width));
    const int y = std::clamp(topLeft.y(), top, std::max(top, area.bottom() + 1 - height));
    w->move(x, y);
    if (!w->isVisible() && !w->property(kWaiting).toBool())
        new PlaceOnShow(w, topLeft);
}

void KeepWindowPlaced(QWidget* w) { PlaceWindow(w, w->frameGeometry().topLeft()); }

QPoint BelowToolbarAt(int left)
{
    if (left < 0) {
        QWidget* main = findWindow(WindowId::Main);
        left = main ? main->frameGeometry().left() : UsableScreenArea().left();
    }
    return {left, BelowMainToolbar()};
}

int RightOfWindow(const QWidget* w)
{
    const QRect f = w->frameGeometry();
    return f.left() + f.width();
}
