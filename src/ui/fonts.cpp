#include "fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
constexpr int designPixelSize = 11; // the taglines' character height at 96 dpi
constexpr int designStrike = 13;    // the strike, and the text's height, that gives it

bool msSansSerifLoaded = false;

// A strike's pixels drawn as squares, at build time, installed with the program's data. Qt takes
// only the first strike of a bitmap font, so the others are used this way, at their own size.
std::optional<QFont> pixelFont(int strike, int pixelSize)
{
    const QString file = u"%1/../share/algaradix/algaradix-pixels-%2.ttf"_s
                             .arg(QCoreApplication::applicationDirPath())
                             .arg(strike);
    if (QFontDatabase::addApplicationFont(file) < 0)
        return std::nullopt;
    QFont font(u"Algaradix Pixels %1"_s.arg(strike));
    font.setPixelSize(pixelSize);
    // Squares on whole pixels need neither: with them, edges would blur at odd scales.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont fontOf(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

// The taglines' and captions' texts are fixed, and MS Sans Serif, or its strikes drawn as squares,
// has every character of them: no other font need ever be searched for one it lacks. (Searching
// is what Qt does first for any font, and costs the start a fontconfig query.)
QFont withoutFallbacks(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return font;
}
} // namespace

void registerWindowFonts()
{
    // Without it Qt falls back to a wider sans serif and the longest tagline runs off the window.
    msSansSerifLoaded =
        QFontDatabase::addApplicationFont(QStringLiteral(ALGARADIX_MS_SANS_SERIF_FONT)) >= 0;
}

WindowScale windowScale(qreal devicePixelRatio, qreal logicalDpi)
{
    const qreal resolution = logicalDpi / 96;
    if (msSansSerifLoaded && qFuzzyCompare(devicePixelRatio, 1)) {
        struct Strike
        {
            int pixels;
            int characterHeight;
        };
        const qreal wanted = designPixelSize * resolution;
        for (const Strike strike : {Strike{13, 11}, Strike{16, 13}, Strike{20, 16}}) {
            if (qAbs(strike.characterHeight - wanted) > 1)
                continue;
            const qreal factor = qreal(strike.pixels) / designStrike;
            // Qt picks the strike nearest the size asked for: 11 gives the 13-pixel one.
            if (strike.pixels == designStrike)
                return {factor, withoutFallbacks(fontOf(u"MS Sans Serif"_s, designPixelSize))};
            if (const auto font = pixelFont(strike.pixels, strike.pixels))
                return {factor, withoutFallbacks(*font)};
        }
    }
    if (const auto font = pixelFont(designStrike, qRound(designStrike * resolution)))
        return {resolution, withoutFallbacks(*font)};
    return {resolution, fontOf(u"Sans Serif"_s, qRound(designPixelSize * resolution)), true};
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
