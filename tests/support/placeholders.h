#pragma once
// Empty stand-in windows under the names of the windows a test reaches but does
// not exercise (registered over the real ones, when those are registered).
#include "core/windowids.h"
#include "platform/placeholderwindow.h"

#include <initializer_list>

inline void RegisterPlaceholders(std::initializer_list<QLatin1StringView> names)
{
    for (const QLatin1StringView name : names)
        registerWindow(QString(name), [n = QString(name)] { return new PlaceholderWindow(n); });
}
