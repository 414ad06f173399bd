// Which of Qt's platforms the window opens on in a Wayland session, from what the compositor
// answered before Qt starts, and which window system a platform's name stands for.
#pragma once

#include <QByteArray>

#include <functional>

// What a Wayland compositor offers, as the program asks before Qt starts.
struct WaylandCompositor
{
    bool drawsTitleBars = false; // offers zxdg_decoration_manager_v1 (KWin, sway)
    // Shows an output at a fractional scale that a client can draw at (125 %, 150 %): see
    // scaledByDrawableFraction().
    bool scalesByFraction = false;
    // Offers a data-control manager (KWin, sway): a program serves the clipboard there without a
    // window of its own.
    bool controlsClipboards = false;
};

// Whether an output `modeWidth` device pixels wide and `logicalWidth` of the compositor's logical
// pixels is scaled by a fraction a Wayland client can draw at: a whole number of 120ths, the steps
// in which the compositor tells a client its scale (wp_fractional_scale_v1). Mutter's 175 % on a
// 1920-pixel mode, 1.739, is none: a client draws at 1.742, which the compositor resamples.
bool scaledByDrawableFraction(int modeWidth, int logicalWidth);

// Where the compositor draws title bars (KWin, sway), the window is its client: the compositor
// frames it and scales it, sharp at any scale. One that draws none (mutter, weston) would leave
// the window with Qt's own stand-in for a title bar; where such a compositor runs an X server
// beside it (XWayland, which `xWaylandNamed` says the environment names), the window opens there
// instead, and the compositor frames it like its other windows, unless that server refuses the
// program (`xWaylandAnswers`). Except on a screen scaled by a fraction with a Qt that follows
// fractions (`qtScalesByFractions`): there an X window is drawn at the next whole scale and
// shrunk, soft, and a Wayland one at the screen's own pixels. Where Qt cannot open a Wayland
// window (`qtHasWayland` false: its Wayland module is a package of its own, which may be
// missing), the window opens through XWayland, and nothing asks Qt for the module.
QByteArray waylandSessionPlatform(const WaylandCompositor &compositor, bool qtScalesByFractions,
                                  bool qtHasWayland, bool xWaylandNamed,
                                  const std::function<bool()> &xWaylandAnswers);

// The window systems of Qt's platforms, as the program tells them apart.
enum class PlatformFamily { X11, Wayland, Other };

// The window system of `platforms`, spelled in any way Qt takes (QT_QPA_PLATFORM, -platform,
// QGuiApplication::platformName()): a list, of which Qt opens the first it can ("wayland;xcb"),
// and before Qt starts the first is taken for it; a platform's options after a colon
// ("wayland:decoration=adwaita"); any case; and every Wayland platform of Qt's ("wayland-egl").
PlatformFamily platformFamily(const QByteArray &platforms);
