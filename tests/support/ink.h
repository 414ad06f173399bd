// Where a picture of the window has ink: the light pixels of its text on the black.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <map>
#include <utility>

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

// How many runs of ink along the rows of `picture` there are of each length.
inline std::map<int, int> runLengths(const QImage &picture)
{
    std::map<int, int> runs;
    for (int y = 0; y < picture.height(); ++y) {
        int length = 0;
        for (int x = 0; x <= picture.width(); ++x) {
            if (x < picture.width() && isInk(picture.pixel(x, y))) {
                ++length;
                continue;
            }
            if (length > 0)
                ++runs[length];
            length = 0;
        }
    }
    return runs;
}

// How many pixels of `picture` are lit (not black), and how many of those are grey, not white.
inline std::pair<int, int> litAndGrey(const QImage &picture)
{
    int lit = 0;
    int grey = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int level = qGray(picture.pixel(x, y));
            lit += level > 32 ? 1 : 0;
            grey += level > 32 && level < 224 ? 1 : 0;
        }
    }
    return {lit, grey};
}

// Why the text in `picture`, light on black, is not drawn at the screen's own pixels in strokes
// `stroke` pixels wide; empty where it is. There the strike's pixels are white on black: a
// picture that the compositor resampled has grey along every stroke, and a strike whose pixels
// were scaled by a fraction has strokes of one width beside strokes a pixel wider or narrower.
inline QString unsharpText(const QImage &picture, int stroke)
{
    using namespace Qt::StringLiterals;
    const auto [lit, grey] = litAndGrey(picture);
    if (grey * 10 >= lit)
        return u"%1 of the text's %2 lit pixels are grey"_s.arg(grey).arg(lit);
    std::map<int, int> runs = runLengths(picture);
    const int others = runs[stroke - 1] + runs[stroke + 1];
    if (runs[stroke] <= 9 * others)
        return u"%1 strokes %2 pixels wide, %3 a pixel wider or narrower"_s.arg(runs[stroke])
            .arg(stroke)
            .arg(others);
    return {};
}
