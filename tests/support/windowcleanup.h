#pragma once
// Closes and destroys every window the test loaded (but the one named keep, when
// given), so that the next case starts with none open.
#include "platform/windows.h"

#include <QCoreApplication>
#include <QEvent>

inline void CloseAllWindows(const QString& keep = QString())
{
    for (const QString& name : loadedWindows())
        if (name != keep)
            closeWindow(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
