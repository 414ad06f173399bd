// Qt's platform for the window: the one the program asks Qt for, how Qt rounds the scale there,
// and the window system that serves the platform Qt opened. What the choice follows is pure and
// tested without a display (platformchoice.h, scalerounding.h); this asks the session and Qt.
#pragma once

#include "windowsystem.h"

#include <QByteArray>

// The Qt platform to ask for, or empty to leave the choice to Qt: in a Wayland session, what
// waylandSessionPlatform() chooses for the compositor that answers. A platform the user asked for
// (QT_QPA_PLATFORM) always holds.
QByteArray preferredPlatform();

// Set before Qt starts, for `platform`, or the one the user asked for if it is empty: see
// scaleRounding().
void setScaleRounding(const QByteArray &platform);

// The window system Qt opened its platform on: X11, Wayland, or neither (offscreen).
const WindowSystem &windowSystem();
