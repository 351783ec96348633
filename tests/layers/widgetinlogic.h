#pragma once
// A logic file as the layer check refuses it (tests/layers/logicincludesawindow.cmake):
// the dialogs belong to the platform's windows library, QColor to Qt Gui and QWidget,
// named through the folder above Qt's, to Qt Widgets. Never compiled.
#include "platform/database.h"
#include "platform/dialogs.h"

#include <QtGui/QColor>
#include <qt6/QtWidgets/QWidget>
