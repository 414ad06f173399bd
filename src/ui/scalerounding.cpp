#include "scalerounding.h"

Qt::HighDpiScaleFactorRoundingPolicy scaleRounding(const QByteArray &chosen,
                                                   const QByteArray &userPlatform)
{
    const QByteArray opening = chosen.isEmpty() ? userPlatform : chosen;
    const bool byFractions =
        QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) && opening.startsWith("wayland");
    return byFractions ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
                       : Qt::HighDpiScaleFactorRoundingPolicy::Floor;
}
