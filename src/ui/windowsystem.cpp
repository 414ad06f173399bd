#include "windowsystem.h"

#include "scalerounding.h"
#include "windowsystem_wayland.h"
#include "windowsystem_x11.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {
bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}
} // namespace

void WindowSystem::requestSize(QWidget *window, QSize size) const
{
    window->resize(size);
}

void WindowSystem::labelTaskBarEntry(QWidget *window, const QString &name) const
{
    window->setWindowIconText(name);
}

const WindowSystem &windowSystem()
{
    static const X11WindowSystem x11;
    static const WaylandWindowSystem wayland;
    static const WindowSystem neither;
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb"_s)
        return x11;
    if (platform.startsWith(u"wayland"_s))
        return wayland;
    return neither;
}

QByteArray preferredPlatform()
{
    if (isSet("QT_QPA_PLATFORM"))
        return {};
    const char *session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland =
        isSet("WAYLAND_DISPLAY") || (session && std::strcmp(session, "wayland") == 0);
    if (!wayland)
        return {};
    const std::optional<bool> titleBars = WaylandWindowSystem::compositorDrawsTitleBars();
    if (!titleBars)
        return {};
    // An XWayland that refuses the program (no XAUTHORITY, say) leaves it Wayland and Qt's own
    // title bar, which is better than no window.
    const bool xWayland = isSet("DISPLAY");
    if (!*titleBars && xWayland && X11WindowSystem::displayAnswers())
        return "xcb";
    // Qt's Wayland module is a package of its own, which may be missing: Qt then opens the window
    // through XWayland.
    return xWayland ? "wayland;xcb" : "wayland";
}

void setScaleRounding(const QByteArray &platform)
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        scaleRounding(platform, qgetenv("QT_QPA_PLATFORM")));
}
