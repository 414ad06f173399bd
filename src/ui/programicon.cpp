#include "programicon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {
// The sizes drawn from the SVG at build time.
constexpr std::array drawn{16, 22, 24, 32, 48, 64, 128, 256};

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
        // Pixels ready to use, made from the PNGs at build time: nothing to decode at start.
        const QResource pixels(u":/icons/algaradix-%1.argb"_s.arg(size));
        const auto *header = reinterpret_cast<const std::uint32_t *>(pixels.data());
        const QImage image(pixels.data() + 8, int(header[0]), int(header[1]),
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
