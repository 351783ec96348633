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
// ends the action with the one database-error box; the program goes on.
#include <QString>
#include <QWidget>
#include <functional>

// Runs one operator action. A database failure (DbError), or any other failure
// thrown by the logic, ends the action: the transaction it was in has rolled back,
// the operator sees the one database-error box (ShowDatabaseError), and the caller
// goes on. Returns false when the action ended that way. Use it wherever Qt calls
// our code that may reach the database (a slot, a handler, an event filter).
bool runGuarded(const std::function<void()>& action);

class WorkWindow : public QWidget {
    Q_OBJECT
public:
    explicit WorkWindow(const QString& name, QWidget* parent = nullptr);
    bool isClosing() const { return closing_; }
    // Shows the window and, as the operator's coming to it, runs onActivated()
    // unless it was already the window last worked in.
    void showAndActivate();
    // runGuarded() for this window's actions: connect(button, &QPushButton::clicked,
    // this, [this] { guard([this] { Save(); }); });
    bool guard(const std::function<void()>& action) { return runGuarded(action); }
protected:
    // Runs inside guard().
    virtual void onActivated() {}
    // The window's event filter, run inside guard() (an event whose handling
    // failed counts as handled). Override this in place of eventFilter().
    virtual bool filterEvent(QObject* watched, QEvent* e) { return QWidget::eventFilter(watched, e); }
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Override to refuse closing; the default accepts.
    virtual bool canClose() { return true; }
private:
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
