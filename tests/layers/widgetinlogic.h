#pragma once
// A logic file as the layer check refuses it (tests/layers/logicincludesawindow.cmake):
// the dialogs belong to the platform's windows library, and QColor to Qt Gui. Never compiled.
#include "platform/database.h"
#include "platform/dialogs.h"

#include <QtGui/QColor>
