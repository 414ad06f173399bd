/*
 * Picks the rounding policy from the platform's name and Qt's version.
 */
#include "scalerounding.h"

Qt::HighDpiScaleFactorRoundingPolicy scaleRounding(const QByteArray &chosen,
                                                   const QByteArray &userPlatform)
{
    const QByteArray opening = chosen.isEmpty() ? userPlatform : chosen;
    // A prefix test, so that "wayland;xcb" counts too; an empty name gives Floor.
    const bool byFractions = qtScalesByFractions && opening.startsWith("wayland");
    return byFractions ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
                       : Qt::HighDpiScaleFactorRoundingPolicy::Floor;
}
