#include "clock/clockwindows.h"
#include "core/corewindows.h"
#include "core/mainwindow.h"
#include "draws/drawswindows.h"
#include "honours/honourswindows.h"
#include "platform/database.h"
#include "registration/registrationwindows.h"
#include "results/resultswindows.h"

#include <QApplication>
#include <memory>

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
    std::unique_ptr<MainWindow> window(MainWindow::start());
    if (!window)
        return 1;
    window->show();
    const int rc = app.exec();
    window.reset();
    Database::close();
    return rc;
}
