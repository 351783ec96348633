#pragma once
#include <QMainWindow>

// The main window "Varlune": toolbar and menus that move between the work windows.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Opens the database and loads the texts; shows a message and returns nullptr
    // when the database cannot be used.
    static MainWindow* start();
    ~MainWindow() override;
private:
    MainWindow();
};
