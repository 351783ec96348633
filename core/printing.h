#pragma once
#include <QString>

// The text printed at the bottom left of every printed page.
QString PrintFooterText();
