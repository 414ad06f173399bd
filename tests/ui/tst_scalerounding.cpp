// How Qt rounds the scale, for the platform the program chose or, where it chose none, the user's.
#include "ui/scalerounding.h"

#include <QTest>

using Rounding = Qt::HighDpiScaleFactorRoundingPolicy;

// Checks the rounding policy row by row, without a screen: PassThrough keeps a scale of 1.5 as it
// is, while Floor turns it into 1. The expected value for Wayland depends on the Qt version the
// test is compiled with, so the same rows hold on both sides of 6.8.
class TestScaleRounding : public QObject
{
    Q_OBJECT

private slots:
    void scaleRounding_data()
    {
        // Only a Qt that follows a Wayland compositor's fractions scales by them.
        constexpr Rounding onWayland =
            QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) ? Rounding::PassThrough : Rounding::Floor;
        // `chosen` is the program's own platform list and `userPlatform` the user's; an empty
        // value means that nobody named one.
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("userPlatform");
        QTest::addColumn<Rounding>("expected");
        QTest::newRow("Wayland chosen") << QByteArray("wayland") << QByteArray() << onWayland;
        // The first platform decides, so the `xcb` fallback does not bring the rounding down to
        // Floor.
        QTest::newRow("Wayland chosen, XWayland behind it")
            << QByteArray("wayland;xcb") << QByteArray() << onWayland;
        QTest::newRow("XWayland chosen") << QByteArray("xcb") << QByteArray() << Rounding::Floor;
        QTest::newRow("the user's Wayland") << QByteArray() << QByteArray("wayland") << onWayland;
        QTest::newRow("the user's Wayland with Qt's decoration named")
            << QByteArray() << QByteArray("wayland:decoration=adwaita") << onWayland;
        QTest::newRow("the user's Wayland, with EGL named")
            << QByteArray() << QByteArray("wayland-egl") << onWayland;
        QTest::newRow("the user's Wayland, capitalised")
            << QByteArray() << QByteArray("Wayland") << onWayland;
        QTest::newRow("the user's X11") << QByteArray() << QByteArray("xcb") << Rounding::Floor;
        // The same rule the other way round: Wayland in second place does not bring PassThrough.
        QTest::newRow("the user's X11, then Wayland")
            << QByteArray() << QByteArray("xcb;wayland") << Rounding::Floor;
        QTest::newRow("nothing chosen, nothing set")
            << QByteArray() << QByteArray() << Rounding::Floor;
        QTest::newRow("offscreen") << QByteArray() << QByteArray("offscreen") << Rounding::Floor;
    }

    void scaleRounding()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, userPlatform);
        QFETCH(Rounding, expected);
        QCOMPARE(::scaleRounding(chosen, userPlatform), expected);
    }
};

QTEST_GUILESS_MAIN(TestScaleRounding)
#include "tst_scalerounding.moc"
