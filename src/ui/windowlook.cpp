#include "windowlook.h"

#include "windowdesign.h"

#include <QtMath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The strike, and the text's height, that give the taglines' 11 pixels at 96 dpi.
constexpr int designStrike = 13;

QString pixelFamily(int strike)
{
    return u"Algaradix Pixels %1"_s.arg(strike);
}

bool isFractional(qreal devicePixelRatio)
{
    return !qFuzzyCompare(devicePixelRatio, std::round(devicePixelRatio));
}

// Of the strikes drawn as squares, the largest no more than a pixel larger than the design's
// strike at `scale`: text a little smaller than the layout still fits it, a larger one would not.
int strikeFitting(qreal scale)
{
    int fitting = designStrike;
    for (const int strike : {16, 20}) {
        if (strike <= designStrike * scale + 1)
            fitting = strike;
    }
    return fitting;
}
} // namespace

WindowLook windowLook(qreal devicePixelRatio, qreal logicalDpi, const InstalledFonts &installed)
{
    const int designPixelSize = designedPixelSize(FontRole::Tagline);
    const qreal resolution = logicalDpi / 96;
    if (installed.msSansSerif && installed.pixelStrikes && isFractional(devicePixelRatio)) {
        const int strike = strikeFitting(devicePixelRatio * resolution);
        return {resolution, pixelFamily(strike), strike / devicePixelRatio, strike};
    }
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
                return {factor, u"MS Sans Serif"_s, qreal(designPixelSize)};
            if (installed.pixelStrikes)
                return {factor, pixelFamily(strike.pixels), qreal(strike.pixels), strike.pixels};
        }
    }
    if (installed.pixelStrikes)
        return {resolution, pixelFamily(designStrike), qreal(qRound(designStrike * resolution)),
                designStrike};
    return {resolution, u"Sans Serif"_s, qreal(qRound(designPixelSize * resolution)), 0, true};
}
