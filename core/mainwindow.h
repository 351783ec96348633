#pragma once
#include "platform/windows.h"

#include <QMainWindow>
#include <functional>

class QLabel;
class QToolButton;
class QAction;
class QMenu;

// The main window "Varlune": a toolbar strip with a menu bar whose commands move
// between the work windows; its image opens and closes the clock window, a right
// click on its surface hides and shows the menu bar, "RAZ Base" empties the
// database of every competition. It is the first window and the last: closing it
// closes every other window, then the database.
class MainWindow : public GuardedWidget<QMainWindow> {
    Q_OBJECT
public:
    // Starts the program: opens the database (creating it when missing), loads the
    // texts of the active language and builds the window with its captions.
    // When the database cannot be used it says why and returns nullptr; the file
    // is left as it was.
    static MainWindow* start();
    ~MainWindow() override;

    // Sets the window's caption, tooltips, menu captions and the about picture.
    void TranslateMainWindow();
    // A mouse button pressed on the window's own surface: the right one hides the
    // five menus when shown and shows them when hidden.
    void ToggleMenuBar(Qt::MouseButton button);
    // Asks, then empties the database of every competition and compacts it.
    void ResetDatabase();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Closes every other window of the program, then the database connection.
    void closeEvent(QCloseEvent* e) override;

private:
    MainWindow();
    QToolButton* addToolButton(const char* name, int left, const QString& tooltip,
                               void (*command)());
    QAction* addCommand(QWidget* menu, const char* name, const QString& caption, void (*command)());
    // Runs an operator command; a database failure is shown, never thrown through Qt.
    void run(const std::function<void()>& command);

    QWidget* surface_ = nullptr;
    QLabel* chrono_ = nullptr;
};
