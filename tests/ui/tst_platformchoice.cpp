// Which of Qt's platforms the window opens on in a Wayland session, from what the compositor
// offers, whether Qt follows fractional scales, and the session's X server; and the window system
// of a platform however it is spelled.
#include "ui/platformchoice.h"

#include <QTest>

// Checks, table by table, the free functions that pick a window platform: whether a scale is a
// drawable fraction, which platform list suits a Wayland session, and which window system a
// platform list means. Each `_data` slot fills the rows that Qt Test feeds, one at a time, to the
// slot of the same name, which fetches the columns and compares one result. The functions get
// everything as arguments, so no compositor, X server or window is needed and the GUI-less main
// will do. The declaration here lets the enum travel in a table column.
Q_DECLARE_METATYPE(PlatformFamily)

class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    // Modes and logical sizes as mutter and KWin give them.
    void scaledByDrawableFraction_data()
    {
        // The scale is the mode's width over the logical width: 1920 over 1536 is 1.25. Whole
        // scales such as 3840 over 1920 expect false, as there is no fraction to draw.
        QTest::addColumn<int>("modeWidth");
        QTest::addColumn<int>("logicalWidth");
        QTest::addColumn<bool>("expected");
        QTest::newRow("100 %") << 1920 << 1920 << false;
        QTest::newRow("200 %") << 3840 << 1920 << false;
        QTest::newRow("125 %") << 1920 << 1536 << true;
        QTest::newRow("150 %") << 1920 << 1280 << true;
        // 1680 / 1.75 is exactly 960, whereas 1920 / 1.75 is 1097.14, no whole width, which is why
        // the next row meets another scale.
        QTest::newRow("175 % at 1680 pixels") << 1680 << 960 << true;
        // 1920 / 1104 is no whole number of 120ths, the unit of Wayland's fractional scales: 208
        // of them would give a width of 1108 and 209 one of 1102.
        QTest::newRow("mutter's 175 % at 1920 pixels: 1.739") << 1920 << 1104 << false;
        // 1920 / 1.15 is 1669.57, rounded to 1670, so the quotient is 1.1497. The comparison has
        // to allow for that rounding.
        QTest::newRow("KWin's 115 %, the logical size rounded") << 1920 << 1670 << true;
        // A width of zero has to give false and must not be divided by.
        QTest::newRow("no logical size yet") << 1920 << 0 << false;
    }

    void scaledByDrawableFraction()
    {
        QFETCH(int, modeWidth);
        QFETCH(int, logicalWidth);
        QFETCH(bool, expected);
        // The `::` is needed: inside the class the plain name means this slot, which hides the
        // function under test.
        QCOMPARE(::scaledByDrawableFraction(modeWidth, logicalWidth), expected);
    }

    void waylandSessionPlatform_data()
    {
        QTest::addColumn<bool>("titleBars");
        QTest::addColumn<bool>("fraction");
        QTest::addColumn<bool>("qtFollowsFractions");
        QTest::addColumn<bool>("qtHasWayland");
        QTest::addColumn<bool>("xNamed");
        QTest::addColumn<bool>("xAnswers");
        QTest::addColumn<QByteArray>("expected");
        // KWin, sway: the compositor's own title bar, XWayland kept for a missing Wayland module.
        QTest::newRow("KWin") << true << false << true << true << true << true
                              << QByteArray("wayland;xcb");
        QTest::newRow("KWin at 150 %, Qt 6.4")
            << true << true << false << true << true << true << QByteArray("wayland;xcb");
        QTest::newRow("sway, no XWayland")
            << true << false << true << true << false << false << QByteArray("wayland");
        // GNOME: the shell's own title bar on XWayland, where the window is as sharp there.
        QTest::newRow("GNOME at 100 or 200 %")
            << false << false << true << true << true << true << QByteArray("xcb");
        // Only a fraction that Qt follows puts Wayland first without the compositor's title bars;
        // with either one missing, as in the rows around this one, XWayland is chosen.
        QTest::newRow("GNOME at 150 %, Qt 6.8")
            << false << true << true << true << true << true << QByteArray("wayland;xcb");
        QTest::newRow("GNOME at 150 %, Qt 6.4")
            << false << true << false << true << true << true << QByteArray("xcb");
        // An X server that is named but does not answer loses first place, yet stays in the list
        // as the fallback. In the next row none is named, so `xcb` is left out.
        QTest::newRow("GNOME, XWayland refusing")
            << false << false << true << true << true << false << QByteArray("wayland;xcb");
        QTest::newRow("weston, no XWayland")
            << false << false << true << true << false << false << QByteArray("wayland");
        // Without Qt's Wayland module: XWayland, with no word of Qt's about the missing module.
        QTest::newRow("KWin, no Wayland module")
            << true << false << true << false << true << true << QByteArray("xcb");
        QTest::newRow("GNOME at 150 %, Qt 6.8, no Wayland module")
            << false << true << true << false << true << true << QByteArray("xcb");
        // With neither the module nor an X server the answer is still `wayland`, not an empty
        // list.
        QTest::newRow("sway, no Wayland module, no XWayland")
            << true << false << true << false << false << false << QByteArray("wayland");
    }

    void waylandSessionPlatform()
    {
        QFETCH(bool, titleBars);
        QFETCH(bool, fraction);
        QFETCH(bool, qtFollowsFractions);
        QFETCH(bool, qtHasWayland);
        QFETCH(bool, xNamed);
        QFETCH(bool, xAnswers);
        QFETCH(QByteArray, expected);
        // The two values in braces are both bool and go by position, so swapping them would still
        // compile. The last argument is a callable standing for the question to the X server.
        QCOMPARE(::waylandSessionPlatform({titleBars, fraction}, qtFollowsFractions, qtHasWayland,
                                          xNamed, [xAnswers] { return xAnswers; }),
                 expected);
    }

    // Spelled as the user may set QT_QPA_PLATFORM, which Qt reads in the same way.
    void platformFamily_data()
    {
        // The value is a list separated by semicolons, where a colon starts a platform's options.
        // The first name that is not empty decides the family, whatever follows it.
        QTest::addColumn<QByteArray>("platforms");
        QTest::addColumn<PlatformFamily>("expected");
        QTest::newRow("X11") << QByteArray("xcb") << PlatformFamily::X11;
        QTest::newRow("X11 in capitals") << QByteArray("XCB") << PlatformFamily::X11;
        QTest::newRow("X11 with an option") << QByteArray("xcb:option") << PlatformFamily::X11;
        QTest::newRow("X11, then Wayland") << QByteArray("xcb;wayland") << PlatformFamily::X11;
        QTest::newRow("Wayland") << QByteArray("wayland") << PlatformFamily::Wayland;
        QTest::newRow("Wayland with EGL named")
            << QByteArray("wayland-egl") << PlatformFamily::Wayland;
        QTest::newRow("Wayland, capitalised") << QByteArray("Wayland") << PlatformFamily::Wayland;
        QTest::newRow("Wayland with Qt's decoration named")
            << QByteArray("wayland:decoration=adwaita") << PlatformFamily::Wayland;
        QTest::newRow("Wayland, then X11") << QByteArray("wayland;xcb") << PlatformFamily::Wayland;
        QTest::newRow("Wayland after an empty name")
            << QByteArray(";wayland-egl") << PlatformFamily::Wayland;
        QTest::newRow("offscreen") << QByteArray("offscreen") << PlatformFamily::Other;
        QTest::newRow("offscreen with its screens")
            << QByteArray("offscreen:configfile=screens/2x.json") << PlatformFamily::Other;
        // The X11 further down the list does not count, because offscreen comes first.
        QTest::newRow("offscreen, then X11")
            << QByteArray("offscreen;xcb") << PlatformFamily::Other;
        QTest::newRow("nothing named") << QByteArray() << PlatformFamily::Other;
    }

    void platformFamily()
    {
        QFETCH(QByteArray, platforms);
        QFETCH(PlatformFamily, expected);
        QCOMPARE(::platformFamily(platforms), expected);
    }
};

QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
