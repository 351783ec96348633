#include "app/programwindows.h"
#include "core/mainwindow.h"
#include "platform/database.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varlune"));
    // Qt's own texts in French; without the translations installed, in English.
    installQtFrench();
    // Started again by a program that a fault of the database's -shm stopped: only
    // its text, in a box (platform/database.h).
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == QStringLiteral("--avis-arret")) {
        QFile record(args.at(2));
        if (record.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(record.read(4096)).trimmed();
            record.close();
            messageBox(text, Buttons::Ok, Icon::Critical);
            record.remove();   // shown: the next start need not show it again
        }
        return 0;
    }
    Database::setFaultBoxProgram(QCoreApplication::applicationFilePath());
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
