// Where a picture of the window has ink: the light pixels of its text on the black.
#pragma once

#include <QImage>
#include <QRect>

inline bool isInk(QRgb pixel)
{
    return qGray(pixel) > 128;
}

// The smallest rectangle of `area` that holds all its ink.
inline QRect inkOf(const QImage &image, const QRect &area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}
