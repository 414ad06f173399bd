// The scale the window is drawn at on a screen, and the font of its taglines and buttons.
#pragma once

#include <QString>

// The taglines' fonts this machine has.
struct InstalledFonts
{
    bool msSansSerif = false;  // Wine's bitmap font, with its strikes of 13, 16 and 20 pixels
    bool pixelStrikes = false; // those strikes drawn again as squares, installed with the program
};

struct WindowLook
{
    // What every position, size and font height of the 96-dpi design is multiplied by.
    qreal factor = 1;
    QString family;
    qreal pixelSize = 0;     // in Qt's pixels: a fraction of one where Qt scales by a fraction
    int strike = 0;          // the strike drawn as squares that `family` is, 0 for none
    bool substitute = false; // a face of the desktop's, to be fitted to the room of every text
};

// MS Sans Serif is a bitmap font with strikes of 13, 16 and 20 pixels. Where one of them fits the
// screen's resolution and the window system does not scale pixels, that strike is used and sets
// the factor: 16/13 at 120 dpi, 20/13 at 144 dpi. Elsewhere, at 2x say, the layout takes the
// resolution's factor and the text the 13-pixel strike's own pixels drawn as squares, so that it
// looks the same, only larger. Where the window system scales by a fraction (125 or 150 %), Qt
// lays the window out at that scale, and the strike that fits it is drawn at its own size in the
// screen's pixels. Without either font, a substitute face.
WindowLook windowLook(qreal devicePixelRatio, qreal logicalDpi, const InstalledFonts &installed);
