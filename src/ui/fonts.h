// The window's typefaces and the scale its layout is drawn at on a screen.
#pragma once

#include <QFont>

#include <utility>

// "MS Sans Serif" comes from Wine's font package, which fontconfig does not index: register it with
// Qt before the first window is built. "Comic Sans MS" is fontconfig's alias for Comic Neue.
void registerWindowFonts();

// The factor every position, size and font height of the window is multiplied by, and the font of
// its taglines and buttons.
struct WindowScale
{
    qreal factor = 1;
    QFont tagline;
    // A substitute face, whose size must still be fitted to the texts.
    bool substitute = false;
};

// MS Sans Serif is a bitmap font with strikes of 13, 16 and 20 pixels. Where one of them fits the
// screen's resolution and the window system does not scale pixels, that strike is used and sets
// the factor: 16/13 at 120 dpi, 20/13 at 144 dpi. Elsewhere, at 2x say, the layout takes the
// resolution's factor and the text the 13-pixel strike's own pixels drawn as squares, so that it
// looks the same, only larger. Without either font, a substitute face.
WindowScale windowScale(qreal devicePixelRatio, qreal logicalDpi);

// `font` at the largest pixel size, up to its own, at which every text fits its width.
QFont fitted(QFont font, const QList<std::pair<QString, int>> &textsAndWidths);

QFont comicSansMs(int pixelSize);
