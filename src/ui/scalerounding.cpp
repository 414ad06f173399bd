/*
 * Passes fractional scales through only where Qt can draw at them and the platform about to open
 * is of the Wayland family; elsewhere scales round down.
 */
#include "scalerounding.h"

#include "platformchoice.h"

Qt::HighDpiScaleFactorRoundingPolicy scaleRounding(const QByteArray &chosen,
                                                   const QByteArray &userPlatform)
{
    const QByteArray opening = chosen.isEmpty() ? userPlatform : chosen;
    const bool byFractions =
        qtScalesByFractions && platformFamily(opening) == PlatformFamily::Wayland;
    return byFractions ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
                       : Qt::HighDpiScaleFactorRoundingPolicy::Floor;
}
