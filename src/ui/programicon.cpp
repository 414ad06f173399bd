#include "programicon.h"

#include <QIconEngine>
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

// Qt's own icon of those PNGs, made on first use. Until then only their sizes are known, which
// is all an icon is asked for before it is drawn.
class FirstUseIconEngine : public QIconEngine
{
public:
    explicit FirstUseIconEngine(const QList<int> &sizes) : m_sizes(sizes) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }

    // The size Qt passes here is in the screen's pixels up to Qt 6.7, in its own from 6.8 on.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        return icon().pixmap(size / scale, scale, mode, state);
#else
        return icon().pixmap(size, scale, mode, state);
#endif
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        QList<QSize> sizes;
        for (const int size : std::as_const(m_sizes))
            sizes.append({size, size});
        return sizes;
    }

    bool isNull() override { return false; }
    QIconEngine *clone() const override { return new FirstUseIconEngine(*this); }

private:
    const QIcon &icon()
    {
        if (m_icon.isNull()) {
            for (const int size : std::as_const(m_sizes)) {
                QImageReader image(u":/icons/algaradix-%1.png"_s.arg(size), "png");
                // Qt's own PNG reader, without asking every image plugin first whether it
                // reads PNGs.
                image.setAutoDetectImageFormat(false);
                m_icon.addPixmap(QPixmap::fromImage(image.read()));
            }
        }
        return m_icon;
    }

    QList<int> m_sizes;
    QIcon m_icon;
};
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
    return QIcon(new FirstUseIconEngine(sizes));
}
