/*
 * Measures colours against black by relative luminance and takes from a palette those that pass a
 * threshold, with white as the last resort.
 */
#include "schemecolours.h"

#include <cmath>

namespace {
constexpr double textContrast = 4.5;
constexpr double lineContrast = 3;

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double contrastOnBlack(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    const double luminance =
        0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
    // Black's luminance is 0, so only the 0.05 term is left to divide by: white gives 1.05 / 0.05
    // = 21.
    return (luminance + 0.05) / 0.05;
}

QColor lightOnBlack(const QPalette &scheme)
{
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::WindowText}) {
        if (contrastOnBlack(scheme.color(QPalette::Active, role)) >= textContrast)
            return scheme.color(QPalette::Active, role);
    }
    return Qt::white;
}

QPalette bevelColours(const QPalette &scheme)
{
    QPalette colours = scheme;
    if (contrastOnBlack(scheme.color(QPalette::Active, QPalette::Light)) >= lineContrast &&
        contrastOnBlack(scheme.color(QPalette::Active, QPalette::Dark)) >= lineContrast)
        return colours;
    const QColor light = lightOnBlack(scheme);
    constexpr double sunken = 159.0 / 255;
    // From white this is the grey 159, whose contrast of about 7.9 still clears lineContrast.
    const QColor dark =
        QColor::fromRgbF(float(light.redF() * sunken), float(light.greenF() * sunken),
                         float(light.blueF() * sunken));
    // Without a colour group, setColor() changes the active, inactive and disabled groups alike.
    colours.setColor(QPalette::Light, light);
    colours.setColor(QPalette::Dark, dark);
    return colours;
}
