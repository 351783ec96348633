#pragma once
#include "platform/windows.h"

// An empty window of the right name, for a command whose window is not built yet.
class PlaceholderWindow : public WorkWindow {
    Q_OBJECT
public:
    explicit PlaceholderWindow(const QString& name);
};
