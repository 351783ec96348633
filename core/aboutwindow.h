#pragma once
// The about box "Accueil"; a double-click on it ends the program.
#include "platform/windows.h"

#include <functional>

class AboutWindow : public WorkWindow {
    Q_OBJECT
public:
    AboutWindow();
    // Ends the program at once (no window's closing procedure runs).
    void QuitFromAboutBox();
    // Tests: what ends the program (by default, leaving the event loop).
    static void setQuitHook(std::function<void()> hook);
signals:
    void quitRequested();
protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool filterEvent(QObject* watched, QEvent* e) override;
};

void TranslateAboutBox(QWidget* window);
// The text of the about box.
QString AboutText();
