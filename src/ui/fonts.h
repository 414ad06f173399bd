// The window's two typefaces, at the pixel heights it was laid out with.
#pragma once

#include <QFont>

// "MS Sans Serif" comes from Wine's font package, which fontconfig does not index: register it with
// Qt before the first window is built. "Comic Sans MS" is fontconfig's alias for Comic Neue.
void registerWindowFonts();

QFont msSansSerif();
QFont comicSansMs(int pixelSize);
