#include "fonts.h"

#include <QFontDatabase>

using namespace Qt::StringLiterals;

void registerWindowFonts()
{
    // Without it Qt falls back to a wider sans serif and the longest tagline runs off the window.
    QFontDatabase::addApplicationFont(QStringLiteral(ALGARADIX_MS_SANS_SERIF_FONT));
}

static QFont fontOf(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

QFont msSansSerif()
{
    return fontOf(u"MS Sans Serif"_s, 11);
}

QFont comicSansMs(int pixelSize)
{
    return fontOf(u"Comic Sans MS"_s, pixelSize);
}
