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
    const std::optional<WaylandCompositor> compositor = WaylandWindowSystem::askCompositor();
    if (!compositor)
        return {};
    return waylandSessionPlatform(*compositor, qtScalesByFractions,
                                  WaylandWindowSystem::qtHasModule(), isSet("DISPLAY"),
                                  X11WindowSystem::displayAnswers);
}

void setScaleRounding(const QByteArray &platform)
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        scaleRounding(platform, qgetenv("QT_QPA_PLATFORM")));
}
