#include "platformchoice.h"

QByteArray waylandSessionPlatform(const WaylandCompositor &compositor, bool qtScalesByFractions,
                                  bool xWaylandNamed, const std::function<bool()> &xWaylandAnswers)
{
    const bool sharperAsAWaylandClient =
        compositor.drawsTitleBars || (qtScalesByFractions && compositor.scalesByFraction);
    if (!sharperAsAWaylandClient && xWaylandNamed && xWaylandAnswers())
        return "xcb";
    return xWaylandNamed ? "wayland;xcb" : "wayland";
}
