// Which window system the window opens on, chosen before Qt starts.
#pragma once

#include <QByteArray>

// The Qt platform to ask for, or empty to leave the choice to Qt. A Wayland compositor that draws
// no title bars (mutter, weston) would leave the window with Qt's own stand-in, which behaves
// like no other window there; where such a compositor runs an X server beside it (XWayland), the
// window opens there instead, and the compositor frames it like its other windows. A platform the
// user asked for (QT_QPA_PLATFORM) always holds.
QByteArray preferredPlatform();
