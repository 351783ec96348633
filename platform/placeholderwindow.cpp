/*
 * Builds a 360 by 80 window, titled with the given name, that shows only one fixed French notice.
 */
#include "platform/placeholderwindow.h"
#include <QLabel>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString& name) : WorkWindow(name)
{
    setWindowTitle(name);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Cette fenêtre n'est pas encore disponible dans cette version."), this));
    resize(360, 80);
}
