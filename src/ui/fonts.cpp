#include "fonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr std::array pixelStrikes{13, 16, 20};

// The strikes drawn as squares at build time lie in the program's data folder, beside its binary
// both in the build tree and once installed: ../share/algaradix.
QString pixelFontFile(int strike)
{
    return u"%1/../share/algaradix/algaradix-pixels-%2.ttf"_s
        .arg(QCoreApplication::applicationDirPath())
        .arg(strike);
}

// The taglines' and captions' texts are fixed, and MS Sans Serif, or its strikes drawn as squares,
// has every character of them: no other font need ever be searched for one it lacks. (Searching
// is what Qt does first for any font, and costs the start a fontconfig query.)
QFont withoutFallbacks(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return font;
}

// A fraction of a pixel can be asked for only in points, which Qt turns back into pixels at the
// screen's logical resolution.
QFont fontOf(const QString &family, qreal pixelSize)
{
    QFont font(family);
    if (pixelSize == std::round(pixelSize))
        font.setPixelSize(int(pixelSize));
    else
        font.setPointSizeF(pixelSize * 72 /
                           QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    return font;
}
} // namespace

const InstalledFonts &windowFonts()
{
    // Without it Qt falls back to a wider sans serif and the longest tagline runs off the window.
    static const InstalledFonts installed{
        QFontDatabase::addApplicationFont(QStringLiteral(ALGARADIX_MS_SANS_SERIF_FONT)) >= 0,
        std::all_of(pixelStrikes.begin(), pixelStrikes.end(),
                    [](int strike) { return QFile::exists(pixelFontFile(strike)); }),
    };
    return installed;
}

QFont taglineFont(const WindowLook &look)
{
    QFont font = fontOf(look.family, look.pixelSize);
    if (look.substitute)
        return font;
    if (look.strike != 0) {
        // Qt takes only the first strike of a bitmap font, so the others are drawn this way.
        QFontDatabase::addApplicationFont(pixelFontFile(look.strike));
        // Squares on whole pixels need neither: with them, edges would blur at odd scales.
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferNoHinting);
    }
    return withoutFallbacks(font);
}

QFont fitted(QFont font, const QList<std::pair<QString, int>> &textsAndWidths)
{
    const auto fits = [&] {
        const QFontMetrics metrics(font);
        return std::all_of(textsAndWidths.begin(), textsAndWidths.end(), [&](const auto &text) {
            return metrics.horizontalAdvance(text.first) <= text.second;
        });
    };
    while (font.pixelSize() > 6 && !fits())
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QFont comicSansMs(int pixelSize)
{
    QFont font = fontOf(u"Comic Sans MS"_s, pixelSize);
    // Set, so as not to take the pixel fonts' rendering from the window's font.
    font.setStyleStrategy(QFont::PreferDefault);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    return font;
}
