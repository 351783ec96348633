// A logic file as the link check refuses it (tests/layers/CMakeLists.txt): it includes
// no widget header, yet calls Qt Widgets, declared here as any header could declare it.
// The layer check reads nothing wrong in it; the link finds no QApplication::beep.
#include <QtCore/QtGlobal>

class QApplication {
public:
    static void beep();
};

void BeepWhenSaved() { QApplication::beep(); }
