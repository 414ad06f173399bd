// The program's icon, as the window and the task bar show it.
#pragma once

#include <QIcon>

// At the sizes panels show it at, 16, 32 and 48 pixels, drawn for a screen of this many pixels
// per pixel: 96 of them for 48 at 2x, up to 256.
QIcon programIcon(qreal devicePixelRatio);
