// Which of Qt's platforms the window opens on in a Wayland session, from what the compositor
// answered before Qt starts.
#pragma once

#include <QByteArray>

#include <functional>

// What a Wayland compositor offers, as the program asks before Qt starts.
struct WaylandCompositor
{
    bool drawsTitleBars = false;   // offers zxdg_decoration_manager_v1 (KWin, sway)
    bool scalesByFraction = false; // shows an output at a fractional scale (125 %, 150 %)
};

// Where the compositor draws title bars (KWin, sway), the window is its client: the compositor
// frames it and scales it, sharp at any scale. One that draws none (mutter, weston) would leave
// the window with Qt's own stand-in for a title bar; where such a compositor runs an X server
// beside it (XWayland, which `xWaylandNamed` says the environment names), the window opens there
// instead, and the compositor frames it like its other windows, unless that server refuses the
// program (`xWaylandAnswers`). Except on a screen scaled by a fraction with a Qt that follows
// fractions (`qtScalesByFractions`): there an X window is drawn at the next whole scale and
// shrunk, soft, and a Wayland one at the screen's own pixels. Where Qt cannot open a Wayland
// window (its Wayland module missing), the window opens through XWayland.
QByteArray waylandSessionPlatform(const WaylandCompositor &compositor, bool qtScalesByFractions,
                                  bool xWaylandNamed, const std::function<bool()> &xWaylandAnswers);
