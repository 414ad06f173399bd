// How Qt rounds the screen's scale, for the platform the window opens on.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Whether Qt, as a Wayland client, draws at a compositor's fractional scale: from Qt 6.8 on.
inline constexpr bool qtScalesByFractions = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// Pixels are scaled by whole factors only (a 144-dpi X11 screen gets 1, not 1.5): the window
// then draws its text in the bitmap strike that fits the screen, and lays itself out to match.
// Qt 6.8 follows a Wayland compositor's fractional scale (125 or 150 %), rather than drawing at
// the next whole one for the compositor to shrink: there the window takes the strike that fits
// the fraction. The platform that opens is `chosen`, the program's choice, or where it made none
// `userPlatform`, the one the user set in QT_QPA_PLATFORM.
Qt::HighDpiScaleFactorRoundingPolicy scaleRounding(const QByteArray &chosen,
                                                   const QByteArray &userPlatform);
