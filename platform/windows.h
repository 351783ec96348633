#pragma once
// The program's windows by name: load (create), show, close (destroy), find.
//
// Work windows derive from WorkWindow: its object name is the window's name, it is
// destroyed when closed, and onActivated() runs when the operator comes to it from
// another window of the program; the return from one of its own message boxes or
// dialogs does not count as an activation.
//
// Database failures never travel through Qt: every slot, event-filter branch and
// activation handler of a window that calls logic runs inside guard(), which
// ends the action with the one database-error box; the program goes on. The
// window's signals reach its slots through on(), which runs each one inside the
// guard; connect() itself is not available to a window (GuardedWidget below).
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QWidget>
#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

// Runs one operator action. A database failure (DbError), or any other failure
// thrown by the logic, ends the action: the transaction it was in has rolled back,
// the operator sees the one database-error box (ShowDatabaseError), and the caller
// goes on. Returns false when the action ended that way. Use it wherever Qt calls
// our code that may reach the database (a slot, a handler, an event filter).
bool runGuarded(const std::function<void()>& action);

// Why a connection may run its slot outside the guard, in words: the slot only sets
// the widget's own state or passes a signal on, and cannot reach the database.
// A reason shorter than a few words does not compile.
class Unguarded {
public:
    template <std::size_t N>
        requires(N > 16)
    constexpr Unguarded(const char (&)[N]) {}
};

namespace windows_detail {
// A slot run inside runGuarded(). It takes as many of the signal's arguments as the
// slot itself takes, as Qt gives them to a slot connected directly.
template <class Slot>
struct GuardedSlot {
    Slot slot;
    template <class... Args>
        requires std::invocable<Slot&, Args&&...>
    void operator()(Args&&... args)
    {
        runGuarded([&] { std::invoke(slot, std::forward<Args>(args)...); });
    }
};
} // namespace windows_detail

// The base of the program's windows and of its widgets that connect signals to
// their own code (Base is the Qt class they derive from).
//   on(sender, &Sender::signal, [this] { … });   the slot runs inside runGuarded()
//   wire(Unguarded("why"), sender, &Sender::signal, [this] { … });   no guard, and why
// Each connection ends with the widget. connect() is not available in such a class:
// a slot is never connected past the guard by accident.
template <class Base>
class GuardedWidget : public Base {
public:
    using Base::Base;

    // Connect with on(), or with wire() and the reason the slot needs no guard.
    template <class... Args>
    static void connect(Args&&...) = delete;

protected:
    template <class Sender, class Signal, class Slot>
    QMetaObject::Connection on(Sender* sender, Signal signal, Slot slot)
    {
        return QObject::connect(sender, signal, this, windows_detail::GuardedSlot<Slot>{std::move(slot)});
    }
    template <class Sender, class Signal, class Slot>
    QMetaObject::Connection wire(Unguarded, Sender* sender, Signal signal, Slot slot)
    {
        return QObject::connect(sender, signal, this, std::move(slot));
    }
};

class WorkWindow : public GuardedWidget<QWidget> {
    Q_OBJECT
public:
    explicit WorkWindow(const QString& name, QWidget* parent = nullptr);
    bool isClosing() const { return closing_; }
    // Shows the window and, as the operator's coming to it, runs onActivated()
    // unless it was already the window last worked in.
    void showAndActivate();
    // runGuarded() for an action that Qt starts other than through a signal (an
    // event handler): guard([this] { ShowClubListBeside(this); });
    bool guard(const std::function<void()>& action) { return runGuarded(action); }
protected:
    // Runs inside guard().
    virtual void onActivated() {}
    // A command of the main window shows the window while it is open already
    // (openWindow()): runs inside guard(), before the window is shown and activated.
    virtual void onOpenedAgain() {}
    // The window's event filter, run inside guard() (an event whose handling
    // failed counts as handled). Override this in place of eventFilter().
    virtual bool filterEvent(QObject* watched, QEvent* e) { return QWidget::eventFilter(watched, e); }
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Override to refuse closing; the default accepts.
    virtual bool canClose() { return true; }
private:
    friend QWidget* openWindow(const QString& name);
    bool eventFilter(QObject* watched, QEvent* e) final;
    void noteActivation();
    bool closing_ = false;
};

using WindowFactory = std::function<QWidget*()>;
void registerWindow(const QString& name, WindowFactory factory);
bool isWindowRegistered(const QString& name);
// The names of every registered window, sorted.
QStringList registeredWindows();

// The loaded (existing, not closing) top-level window of that name, or nullptr.
QWidget* findWindow(const QString& name);
// Loads the window when it is not loaded yet (nullptr when no factory is known
// or the factory refused, for instance because the window cannot work now).
QWidget* loadWindow(const QString& name);
// Loads when needed, then shows modeless and brings to the front.
QWidget* showWindow(const QString& name);
// Shows the window as the main window's commands do: as showWindow(), a work window
// that is open already being told first that it is opened again (onOpenedAgain()).
QWidget* openWindow(const QString& name);
// Called with each window that showWindow() has just shown, to correct its place
// on the screen (the program keeps its windows off the main window's toolbar).
void setWindowPlacer(std::function<void(QWidget*)> placer);

// Closes (destroys) the window when loaded; does nothing otherwise.
void closeWindow(const QString& name);
void hideWindow(const QString& name);
// The names of the loaded windows.
QStringList loadedWindows();

// Screen size in twips.
int screenWidthTwips();
int screenHeightTwips();
// The width in pixels that a window's inside may take on its screen: the screen's
// usable width (without the desktop's panels) less the window's frame.
int usableScreenWidth(const QWidget* window);

// Lets pending user-interface events run (never inside a save).
void processPendingEvents();

// Notes that the operator is now working in this window (the main window calls
// it on its own activation, so that coming back to a work window counts).
void markWorkedWindow(QWidget* w);
