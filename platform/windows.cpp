/*
 * Keeps a registry of window factories by name, and finds loaded windows among the top-level
 * widgets by object name, skipping those being closed. loadWindow builds on findWindow, showWindow
 * on loadWindow, and openWindow on showWindow. gLastWorked holds the work window last worked in,
 * so that onActivated runs only when the operator moves to a different window. gPlacer, when set,
 * corrects the place of each window just shown.
 */
#include "platform/windows.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QScreen>

namespace {
// The registry is a function-local static, created on first use, so a registration made at any
// point, even during static initialization, finds it ready.
QHash<QString, WindowFactory>& factories()
{
    static QHash<QString, WindowFactory> f;
    return f;
}
// The window of the program the operator worked in last (dialogs and message
// boxes are not counted).
QPointer<QWidget> gLastWorked;
std::function<void(QWidget*)> gPlacer;
}

WorkWindow::WorkWindow(const QString& name, QWidget* parent) : GuardedWidget<QWidget>(parent, Qt::Window)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
}

void WorkWindow::noteActivation()
{
    // A dialog or message box never calls this, so returning from one leaves this window as the
    // last worked in, and nothing runs again.
    if (gLastWorked == this)
        return;
    // Set before onActivated runs, so an activation during onActivated returns at the check above.
    gLastWorked = this;
    guard([this] { onActivated(); });
}

bool WorkWindow::eventFilter(QObject* watched, QEvent* e)
{
    // Stays true when filterEvent throws, so an event whose handling failed counts as consumed.
    bool handled = true;
    guard([&] { handled = filterEvent(watched, e); });
    return handled;
}

bool runGuarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const DbError& e) {
        ShowDatabaseError(e);
    } catch (const std::exception& e) {
        ShowDatabaseError(DbError(QString::fromLocal8Bit(e.what())));
    }
    return false;
}

void WorkWindow::showAndActivate()
{
    show();
    raise();
    activateWindow();
    if (!closing_)
        noteActivation();
}

bool WorkWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !closing_)
        noteActivation();
    return QWidget::event(e);
}

void WorkWindow::closeEvent(QCloseEvent* e)
{
    // A refusal leaves closing_ false, and the window stays findable.
    if (!canClose()) {
        e->ignore();
        return;
    }
    // Deletion happens later, so from now on findWindow skips the window through isClosing().
    closing_ = true;
    if (gLastWorked == this)
        gLastWorked = nullptr;
    e->accept();
}

void registerWindow(const QString& name, WindowFactory factory) { factories().insert(name, std::move(factory)); }
bool isWindowRegistered(const QString& name) { return factories().contains(name); }

QStringList registeredWindows()
{
    QStringList names = factories().keys();
    names.sort();
    return names;
}

QWidget* findWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != name)
            continue;
        if (auto* ww = qobject_cast<WorkWindow*>(w); ww && ww->isClosing())
            continue;
        // Set by closeWindow on windows that are not deleted on close, until their deferred
        // deletion.
        if (w->property("varluneClosed").toBool())
            continue;
        return w;
    }
    return nullptr;
}

QWidget* loadWindow(const QString& name)
{
    if (QWidget* w = findWindow(name))
        return w;
    auto it = factories().find(name);
    if (it == factories().end())
        return nullptr;
    QWidget* w = (*it)();
    // A window the factory left unnamed gets the name, so findWindow finds it next time.
    if (w && w->objectName().isEmpty())
        w->setObjectName(name);
    return w;
}

QWidget* showWindow(const QString& name)
{
    QWidget* w = loadWindow(name);
    if (!w)
        return nullptr;
    if (auto* ww = qobject_cast<WorkWindow*>(w))
        ww->showAndActivate();
    else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    // The guarded onActivated may have closed or hidden the window, in which case it is not
    // placed.
    if (gPlacer && findWindow(w->objectName()) == w && w->isVisible())
        gPlacer(w);
    return w;
}

QWidget* openWindow(const QString& name)
{
    // Runs only for a window already open, before showWindow shows and activates it.
    if (auto* open = qobject_cast<WorkWindow*>(findWindow(name)))
        open->guard([open] { open->onOpenedAgain(); });
    return showWindow(name);
}

void setWindowPlacer(std::function<void(QWidget*)> placer) { gPlacer = std::move(placer); }

void closeWindow(const QString& name)
{
    QWidget* w = findWindow(name);
    if (!w)
        return;
    // The property hides the window from findWindow at once, and deleteLater destroys it even
    // though closing alone would not.
    if (!w->testAttribute(Qt::WA_DeleteOnClose)) {
        w->setProperty("varluneClosed", true);
        w->close();
        w->deleteLater();
        return;
    }
    w->close();
}

void hideWindow(const QString& name)
{
    if (QWidget* w = findWindow(name))
        w->hide();
}

QStringList loadedWindows()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only the window findWindow returns for a name is listed, so each name appears once.
        if (w->objectName().isEmpty() || findWindow(w->objectName()) != w)
            continue;
        names << w->objectName();
    }
    return names;
}

int screenWidthTwips()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? pixelsToTwips(s->geometry().width()) : 0;
}

int screenHeightTwips()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? pixelsToTwips(s->geometry().height()) : 0;
}

int usableScreenWidth(const QWidget* window)
{
    QScreen* s = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return 0;
    // A window not shown yet has no frame: a window manager's border is allowed for.
    constexpr int kFrameAllowance = 12;
    int frame = kFrameAllowance;
    // For example, a frame 1290 pixels wide around a 1280-pixel inside gives a frame of 10.
    if (window && window->isVisible())
        frame = window->frameGeometry().width() - window->geometry().width();
    // For example, 1920 usable pixels less the 12-pixel allowance leave 1908.
    return s->availableGeometry().width() - frame;
}

void processPendingEvents() { QCoreApplication::processEvents(); }

void markWorkedWindow(QWidget* w) { gLastWorked = w; }
