// Build-time tool: turns one of the icon's PNGs into the pixels the window hands to the window
// system, so that the program starts without decoding an image.
//   icon-pixels IN.png OUT.argb
// OUT holds the width and height as two native 32-bit integers, then the rows of premultiplied
// ARGB32 pixels, top to bottom.
#include <QFile>
#include <QImage>

#include <cstdint>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (image.isNull() || !out.open(QIODevice::WriteOnly))
        return 1;
    const std::uint32_t size[2] = {std::uint32_t(image.width()), std::uint32_t(image.height())};
    out.write(reinterpret_cast<const char *>(size), sizeof size);
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
    return out.error() == QFile::NoError ? 0 : 1;
}
