#include "platformchoice.h"

#include <QList>

#include <cmath>

namespace {
// The first platform named in `platforms`, as Qt reads the list: split at semicolons, each name's
// options after a colon left out, empty names skipped, in lower case.
QByteArray firstPlatformName(const QByteArray &platforms)
{
    for (const QByteArray &entry : platforms.split(';')) {
        for (const QByteArray &word : entry.split(':')) {
            if (!word.isEmpty())
                return word.toLower();
        }
    }
    return {};
}
} // namespace

bool scaledByDrawableFraction(int modeWidth, int logicalWidth)
{
    if (modeWidth <= 0 || logicalWidth <= 0)
        return false;
    const double scale = double(modeWidth) / logicalWidth;
    if (std::abs(scale - std::round(scale)) < 0.01)
        return false;
    // The logical size is whole: rounded, it moves the scale by up to half a logical pixel's worth.
    const double steps = scale * 120;
    // 1920 over 1097 gives 210.03 steps, within the 0.096 allowed; 1920 over 1104 gives 208.70,
    // beyond 0.095.
    const double rounding = 0.5 * scale / logicalWidth * 120;
    return std::abs(steps - std::round(steps)) <= rounding;
}

QByteArray waylandSessionPlatform(const WaylandCompositor &compositor, bool qtScalesByFractions,
                                  bool qtHasWayland, bool xWaylandNamed,
                                  const std::function<bool()> &xWaylandAnswers)
{
    if (!qtHasWayland)
        return xWaylandNamed ? "xcb" : "wayland";
    const bool sharperAsAWaylandClient =
        compositor.drawsTitleBars || (qtScalesByFractions && compositor.scalesByFraction);
    if (!sharperAsAWaylandClient && xWaylandNamed && xWaylandAnswers())
        return "xcb";
    return xWaylandNamed ? "wayland;xcb" : "wayland";
}

PlatformFamily platformFamily(const QByteArray &platforms)
{
    const QByteArray name = firstPlatformName(platforms);
    if (name == "xcb")
        return PlatformFamily::X11;
    if (name.startsWith("wayland"))
        return PlatformFamily::Wayland;
    return PlatformFamily::Other;
}
