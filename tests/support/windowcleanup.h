#pragma once
// Closes and destroys every window the test loaded, so that the next case starts
// with none open.
#include "platform/windows.h"

#include <QCoreApplication>
#include <QEvent>

inline void CloseAllWindows()
{
    for (const QString& name : loadedWindows())
        closeWindow(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
