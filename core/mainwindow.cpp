#include "core/mainwindow.h"
#include "core/messages.h"
#include "core/schema.h"
#include "platform/dialogs.h"

MainWindow* MainWindow::start()
{
    QString error;
    const auto r = OpenProgramDatabase(&error);
    if (r != Database::OpenResult::Opened && r != Database::OpenResult::Created) {
        messageBox(error, Buttons::Ok, Icon::Critical);
        return nullptr;
    }
    LoadLanguage();
    return new MainWindow();
}

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("Varlune"));
    setWindowTitle(QStringLiteral("Varlune"));
}

MainWindow::~MainWindow() { Database::close(); }
