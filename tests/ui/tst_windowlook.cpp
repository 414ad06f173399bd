// Which scale and which font the window takes, for every screen and set of fonts it may meet.
#include "ui/windowlook.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A screen as Qt describes it.
struct Screen
{
    // Physical pixels per pixel of Qt's layout. The window system applies it, so it does not enter
    // the expected `factor`.
    qreal devicePixelRatio;
    // The resolution within Qt's layout, where 96 means unscaled. It comes on top of the ratio:
    // the row with ratio 2 and 120 dpi expects a factor of 120 / 96 = 1.25.
    qreal dpi;
};

// The four sets cover both flags in both states. Without `pixelStrikes` no row expects an
// Algaradix Pixels family, and without `msSansSerif` none expects MS Sans Serif.
constexpr InstalledFonts everyFont{.msSansSerif = true, .pixelStrikes = true};
constexpr InstalledFonts noSquares{.msSansSerif = true, .pixelStrikes = false};
constexpr InstalledFonts noFontsWine{.msSansSerif = false, .pixelStrikes = true};
constexpr InstalledFonts neither{.msSansSerif = false, .pixelStrikes = false};
} // namespace

// `addColumn` and `QFETCH` carry values by meta-type, so the structs used as columns have to be
// declared.
Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(InstalledFonts)
Q_DECLARE_METATYPE(WindowLook)

class TestWindowLook : public QObject
{
    Q_OBJECT

private slots:
    void windowLook_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<InstalledFonts>("installed");
        QTest::addColumn<WindowLook>("expected");
        const QString msSansSerif = u"MS Sans Serif"_s;
        const QString pixels13 = u"Algaradix Pixels 13"_s;
        const QString sans = u"Sans Serif"_s;

        // Every font there: a strike of MS Sans Serif where one fits, its squares elsewhere.
        QTest::newRow("96 dpi") << Screen{1, 96} << everyFont
                                << WindowLook{.factor = 1, .family = msSansSerif, .pixelSize = 11};
        // The factor comes from the strike, 16 / 13 = 1.23, not from 120 / 96 = 1.25, so that the
        // layout grows exactly as much as the text.
        QTest::newRow("120 dpi: the 16-pixel strike")
            << Screen{1, 120} << everyFont
            << WindowLook{.factor = 16.0 / 13,
                          .family = u"Algaradix Pixels 16"_s,
                          .pixelSize = 16,
                          .strike = 16};
        QTest::newRow("144 dpi: the 20-pixel strike")
            << Screen{1, 144} << everyFont
            << WindowLook{.factor = 20.0 / 13,
                          .family = u"Algaradix Pixels 20"_s,
                          .pixelSize = 20,
                          .strike = 20};
        // 13 pixels times 2 is 26, so each square of the 13-pixel strike covers two by two pixels.
        QTest::newRow("192 dpi unscaled: no strike fits")
            << Screen{1, 192} << everyFont
            << WindowLook{.factor = 2, .family = pixels13, .pixelSize = 26, .strike = 13};
        // The size stays 13 in layout pixels; the ratio turns that into 26 or 39 pixels on the
        // screen.
        for (const qreal ratio : {2.0, 3.0}) {
            QTest::addRow("x%g", ratio)
                << Screen{ratio, 96} << everyFont
                << WindowLook{.factor = 1, .family = pixels13, .pixelSize = 13, .strike = 13};
        }
        // Scaled by a fraction: Qt's layout, and the strike at its own size in the screen's pixels
        // (at 1.75, the 20-pixel one, smaller than the layout).
        struct Fraction
        {
            qreal ratio;
            int strike;
        };
        // Dividing the strike by the ratio cancels the window system's scaling: 16 / 1.25 is 12.8
        // layout pixels, shown as 16 on the screen. At 1.75 the size is 20 / 1.75 = 11.43, below
        // the layout's 13.
        for (const Fraction fraction :
             {Fraction{1.1, 13}, Fraction{1.25, 16}, Fraction{1.5, 20}, Fraction{1.75, 20}}) {
            QTest::addRow("x%g: the %d-pixel strike", fraction.ratio, fraction.strike)
                << Screen{fraction.ratio, 96} << everyFont
                << WindowLook{.factor = 1,
                              .family = u"Algaradix Pixels %1"_s.arg(fraction.strike),
                              .pixelSize = fraction.strike / fraction.ratio,
                              .strike = fraction.strike};
        }
        // 13 times 1.25 is 16.25, rounded to 16.
        QTest::newRow("x2 at 120 dpi")
            << Screen{2, 120} << everyFont
            << WindowLook{.factor = 1.25, .family = pixels13, .pixelSize = 16, .strike = 13};

        // Without the squares: MS Sans Serif's own 13-pixel strike, else a substitute.
        QTest::newRow("96 dpi, no squares")
            << Screen{1, 96} << noSquares
            << WindowLook{.factor = 1, .family = msSansSerif, .pixelSize = 11};
        // Without a strike to follow, the factor is the plain 120 / 96, and 11 times 1.25 is
        // 13.75, rounded to 14. At 144 dpi, 16.5 becomes 17.
        QTest::newRow("120 dpi, no squares")
            << Screen{1, 120} << noSquares
            << WindowLook{.factor = 1.25, .family = sans, .pixelSize = 14, .substitute = true};
        QTest::newRow("144 dpi, no squares")
            << Screen{1, 144} << noSquares
            << WindowLook{.factor = 1.5, .family = sans, .pixelSize = 17, .substitute = true};
        QTest::newRow("x2, no squares")
            << Screen{2, 96} << noSquares
            << WindowLook{.factor = 1, .family = sans, .pixelSize = 11, .substitute = true};

        // Without fonts-wine: the squares at every resolution, else a substitute.
        QTest::newRow("96 dpi, no fonts-wine")
            << Screen{1, 96} << noFontsWine
            << WindowLook{.factor = 1, .family = pixels13, .pixelSize = 13, .strike = 13};
        // The factor is 1.5 here, not the 20 / 13 of the strike: the 13-pixel squares are enlarged
        // to 19.5, rounded to 20.
        QTest::newRow("144 dpi, no fonts-wine")
            << Screen{1, 144} << noFontsWine
            << WindowLook{.factor = 1.5, .family = pixels13, .pixelSize = 20, .strike = 13};
        // Unlike the row for 1.5 with every font, the size stays at 13 layout pixels and no
        // 20-pixel strike is taken.
        QTest::newRow("x1.5, no fonts-wine")
            << Screen{1.5, 96} << noFontsWine
            << WindowLook{.factor = 1, .family = pixels13, .pixelSize = 13, .strike = 13};
        QTest::newRow("x3, no fonts-wine")
            << Screen{3, 96} << noFontsWine
            << WindowLook{.factor = 1, .family = pixels13, .pixelSize = 13, .strike = 13};
        QTest::newRow("96 dpi, neither")
            << Screen{1, 96} << neither
            << WindowLook{.factor = 1, .family = sans, .pixelSize = 11, .substitute = true};
        QTest::newRow("192 dpi, neither")
            << Screen{1, 192} << neither
            << WindowLook{.factor = 2, .family = sans, .pixelSize = 22, .substitute = true};
    }

    void windowLook()
    {
        QFETCH(Screen, screen);
        QFETCH(InstalledFonts, installed);
        QFETCH(WindowLook, expected);
        const WindowLook look = ::windowLook(screen.devicePixelRatio, screen.dpi, installed);
        // Field by field, so that a failure shows which one differs. For floating-point values
        // `QCOMPARE` allows a tiny relative difference, which quotients such as 16 / 13 need.
        QCOMPARE(look.factor, expected.factor);
        QCOMPARE(look.family, expected.family);
        QCOMPARE(look.pixelSize, expected.pixelSize);
        QCOMPARE(look.strike, expected.strike);
        QCOMPARE(look.substitute, expected.substitute);
    }
};

QTEST_GUILESS_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
