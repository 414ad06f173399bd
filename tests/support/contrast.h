// How readable what a picture of the window shows is against its black background.
#pragma once

#include "ui/schemecolours.h"

#include <QImage>
#include <QRect>

#include <algorithm>

// The contrast against black of the lightest pixel of `area`: 4.5 at least for text to read.
inline double mostContrastOnBlack(const QImage &picture, const QRect &area)
{
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, contrastOnBlack(picture.pixelColor(x, y)));
    }
    return most;
}
