// Which scale and which font the window takes, for every screen and set of fonts it may meet.
#include "ui/windowlook.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWindowLook : public QObject
{
    Q_OBJECT

private slots:
    void windowLook_data()
    {
        QTest::addColumn<qreal>("devicePixelRatio");
        QTest::addColumn<qreal>("dpi");
        QTest::addColumn<bool>("msSansSerif");
        QTest::addColumn<bool>("pixelStrikes");
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("strike");
        QTest::addColumn<bool>("substitute");
        const QString msSansSerif = u"MS Sans Serif"_s;
        const QString pixels13 = u"Algaradix Pixels 13"_s;
        const QString sans = u"Sans Serif"_s;

        // Every font there: a strike of MS Sans Serif where one fits, its squares elsewhere.
        QTest::newRow("96 dpi") << 1.0 << 96.0 << true << true << 1.0 << msSansSerif << 11 << 0
                                << false;
        QTest::newRow("120 dpi: the 16-pixel strike")
            << 1.0 << 120.0 << true << true << 16.0 / 13 << u"Algaradix Pixels 16"_s << 16 << 16
            << false;
        QTest::newRow("144 dpi: the 20-pixel strike")
            << 1.0 << 144.0 << true << true << 20.0 / 13 << u"Algaradix Pixels 20"_s << 20 << 20
            << false;
        QTest::newRow("192 dpi unscaled: no strike fits")
            << 1.0 << 192.0 << true << true << 2.0 << pixels13 << 26 << 13 << false;
        QTest::newRow("x1.5") << 1.5 << 96.0 << true << true << 1.0 << pixels13 << 13 << 13
                              << false;
        QTest::newRow("x2") << 2.0 << 96.0 << true << true << 1.0 << pixels13 << 13 << 13 << false;
        QTest::newRow("x3") << 3.0 << 96.0 << true << true << 1.0 << pixels13 << 13 << 13 << false;
        QTest::newRow("x2 at 120 dpi")
            << 2.0 << 120.0 << true << true << 1.25 << pixels13 << 16 << 13 << false;

        // Without the squares: MS Sans Serif's own 13-pixel strike, else a substitute.
        QTest::newRow("96 dpi, no squares")
            << 1.0 << 96.0 << true << false << 1.0 << msSansSerif << 11 << 0 << false;
        QTest::newRow("120 dpi, no squares")
            << 1.0 << 120.0 << true << false << 1.25 << sans << 14 << 0 << true;
        QTest::newRow("144 dpi, no squares")
            << 1.0 << 144.0 << true << false << 1.5 << sans << 17 << 0 << true;
        QTest::newRow("x2, no squares")
            << 2.0 << 96.0 << true << false << 1.0 << sans << 11 << 0 << true;

        // Without fonts-wine: the squares at every resolution, else a substitute.
        QTest::newRow("96 dpi, no fonts-wine")
            << 1.0 << 96.0 << false << true << 1.0 << pixels13 << 13 << 13 << false;
        QTest::newRow("144 dpi, no fonts-wine")
            << 1.0 << 144.0 << false << true << 1.5 << pixels13 << 20 << 13 << false;
        QTest::newRow("x3, no fonts-wine")
            << 3.0 << 96.0 << false << true << 1.0 << pixels13 << 13 << 13 << false;
        QTest::newRow("96 dpi, neither")
            << 1.0 << 96.0 << false << false << 1.0 << sans << 11 << 0 << true;
        QTest::newRow("192 dpi, neither")
            << 1.0 << 192.0 << false << false << 2.0 << sans << 22 << 0 << true;
    }

    void windowLook()
    {
        QFETCH(qreal, devicePixelRatio);
        QFETCH(qreal, dpi);
        QFETCH(bool, msSansSerif);
        QFETCH(bool, pixelStrikes);
        QFETCH(qreal, factor);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(int, strike);
        QFETCH(bool, substitute);
        const WindowLook look = ::windowLook(devicePixelRatio, dpi, {msSansSerif, pixelStrikes});
        QCOMPARE(look.factor, factor);
        QCOMPARE(look.family, family);
        QCOMPARE(look.pixelSize, pixelSize);
        QCOMPARE(look.strike, strike);
        QCOMPARE(look.substitute, substitute);
    }
};

QTEST_GUILESS_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
