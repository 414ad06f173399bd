// The window's typefaces, as Qt draws them.
#pragma once

#include "windowlook.h"

#include <QFont>

#include <utility>

// Registers "MS Sans Serif", from Wine's font package, which fontconfig does not index, the first
// time it is called, and says which of the taglines' fonts there are. "Comic Sans MS" is
// fontconfig's alias for Comic Neue.
const InstalledFonts &windowFonts();

// The taglines' font that `look` chose. A strike drawn as squares is registered with Qt first.
QFont taglineFont(const WindowLook &look);

// `font` at the largest pixel size, up to its own, at which every text fits its width.
QFont fitted(QFont font, const QList<std::pair<QString, int>> &textsAndWidths);

QFont comicSansMs(int pixelSize);
