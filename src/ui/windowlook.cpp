#include "windowlook.h"

#include "windowdesign.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace {
// The strike, and the text's height, that give the taglines' 11 pixels at 96 dpi.
constexpr int designStrike = 13;

QString pixelFamily(int strike)
{
    return u"Algaradix Pixels %1"_s.arg(strike);
}
} // namespace

WindowLook windowLook(qreal devicePixelRatio, qreal logicalDpi, const InstalledFonts &installed)
{
    const int designPixelSize = designedPixelSize(FontRole::Tagline);
    const qreal resolution = logicalDpi / 96;
    if (installed.msSansSerif && qFuzzyCompare(devicePixelRatio, 1)) {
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
                return {factor, u"MS Sans Serif"_s, designPixelSize};
            if (installed.pixelStrikes)
                return {factor, pixelFamily(strike.pixels), strike.pixels, strike.pixels};
        }
    }
    if (installed.pixelStrikes)
        return {resolution, pixelFamily(designStrike), qRound(designStrike * resolution),
                designStrike};
    return {resolution, u"Sans Serif"_s, qRound(designPixelSize * resolution), 0, true};
}
