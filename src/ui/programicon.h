// The program's icon, as the window and the task bar show it.
#pragma once

#include <QIcon>

// The PNGs drawn at build time for the sizes panels show, 16, 32 and 48 pixels, and for those
// sizes on a screen of `devicePixelRatio` pixels per pixel (48 at 2x: the 128-pixel one). They
// are decoded the first time Qt draws the icon: on X11 when the window is made, for
// _NET_WM_ICON; on Wayland and offscreen, where nothing asks for it, never.
QIcon programIcon(qreal devicePixelRatio);
