// How readable what a picture of the window shows is against its black background.
#pragma once

#include "ui/schemecolours.h"
#include "ui/windowdesign.h"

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

// The contrast against black of the least readable tagline, the labels in the taglines' font
// (the address among them), in `picture`, where the client area begins at `origin` and the
// window is drawn at `scale`.
inline double leastReadableTagline(const QImage &picture, QPoint origin = {}, double scale = 1)
{
    double least = 21;
    for (const ControlDesign &control : windowDesign()) {
        if (control.kind != ControlKind::Label || control.font != FontRole::Tagline)
            continue;
        const QRect area(origin + control.geometry.topLeft() * scale,
                         control.geometry.size() * scale);
        least = std::min(least, mostContrastOnBlack(picture, area));
    }
    return least;
}
