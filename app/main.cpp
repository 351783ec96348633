#include "app/programwindows.h"
#include "core/mainwindow.h"
#include "platform/database.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varlune"));
    RegisterProgramWindows();
    std::unique_ptr<MainWindow> window(MainWindow::start());
    if (!window)
        return 1;
    window->show();
    const int rc = app.exec();
    window.reset();
    Database::close();
    return rc;
}
