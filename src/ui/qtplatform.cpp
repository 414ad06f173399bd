/*
 * Picks Qt's platform and scale rounding before the application object exists, and afterwards
 * gives the window system that Qt really opened. The choice rests on the environment and the
 * compositor's answer; the later lookup reads Qt's own platform name, so it needs the application
 * created.
 */
#include "qtplatform.h"

#include "platformchoice.h"
#include "scalerounding.h"
#include "windowsystem_wayland.h"
#include "windowsystem_x11.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace {
bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    // An empty variable counts as unset: DISPLAY= names no X server.
    return value && *value;
}
} // namespace

QByteArray preferredPlatform()
{
    if (isSet("QT_QPA_PLATFORM"))
        return {};
    const char *session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland =
        isSet("WAYLAND_DISPLAY") || (session && std::strcmp(session, "wayland") == 0);
    if (!wayland)
        return {};
    const std::optional<WaylandCompositor> compositor = WaylandWindowSystem::askCompositor();
    if (!compositor)
        return {};
    // The X server's probe is handed over uncalled, and runs only when XWayland would otherwise be
    // chosen.
    return waylandSessionPlatform(*compositor, qtScalesByFractions,
                                  WaylandWindowSystem::qtHasModule(), isSet("DISPLAY"),
                                  X11WindowSystem::displayAnswers);
}

void setScaleRounding(const QByteArray &platform)
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        scaleRounding(platform, qgetenv("QT_QPA_PLATFORM")));
}

const WindowSystem &windowSystem()
{
    // Static, so the returned reference outlives the call.
    static const X11WindowSystem x11;
    static const WaylandWindowSystem wayland;
    static const WindowSystem neither;
    switch (platformFamily(QGuiApplication::platformName().toUtf8())) {
    case PlatformFamily::X11:
        return x11;
    case PlatformFamily::Wayland:
        return wayland;
    case PlatformFamily::Other:
        break;
    }
    return neither;
}
