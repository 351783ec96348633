/*
 * Starts the program: registers each group of windows before the main window is built, then runs
 * the event loop. When the start fails (database or language), it returns 1 without showing any
 * window.
 */
#include "clock/clockwindows.h"
#include "core/corewindows.h"
#include "core/mainwindow.h"
#include "draws/drawswindows.h"
#include "honours/honourswindows.h"
#include "registration/registrationwindows.h"
#include "results/resultswindows.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varlune"));
    RegisterCoreWindows();
    RegisterRegistrationWindows();
    RegisterDrawWindows();
    RegisterResultWindows();
    RegisterHonoursWindows();
    RegisterClockWindows();
    MainWindow* main = MainWindow::start();
    if (!main)
        return 1;
    main->show();
    return app.exec();
}
