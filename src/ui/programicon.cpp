#include "programicon.h"

#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
// The sizes drawn from the SVG at build time, each a PNG in the program's resources.
constexpr std::array drawn{ALGARADIX_ICON_SIZES};

int drawnSizeFor(qreal pixels)
{
    const auto size =
        std::find_if(drawn.begin(), drawn.end(), [&](int size) { return size >= pixels; });
    return size == drawn.end() ? drawn.back() : *size;
}
} // namespace

QIcon programIcon(qreal devicePixelRatio)
{
    QList<int> sizes;
    for (const int shown : {16, 32, 48}) {
        // Qt asks the icon for each size it has, in the screen's pixels: the 1x sizes give the
        // scaled ones, and these the images to draw them from.
        for (const int size : {shown, drawnSizeFor(shown * devicePixelRatio)}) {
            if (!sizes.contains(size))
                sizes.append(size);
        }
    }
    QIcon icon;
    for (const int size : std::as_const(sizes)) {
        QImageReader image(u":/icons/algaradix-%1.png"_s.arg(size), "png");
        // Qt's own PNG reader, without asking every image plugin first whether it reads PNGs.
        image.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(image.read()));
    }
    return icon;
}
