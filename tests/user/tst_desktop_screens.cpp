// The real program where most people meet a fractional scale: a laptop's panel at 150 % with a
// monitor at 100 % beside it. ALGARADIX_TEST_SESSION names the desktop: gnome-shell, the real
// GNOME Shell with its virtual monitors (GNOME 43 offers no fraction: there the laptop is at
// 200 %), or kde-wayland, KWin with two outputs, scaled as Plasma's display settings do. The
// window opens on the laptop, crisp there, and is drawn again at each screen's scale as it moves
// from one to the other.
#include "support/ink.h"
#include "support/session.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const QSize designed{506, 376};
constexpr double monitorScale = 1;
} // namespace

class TestDesktopScreens : public QObject
{
    Q_OBJECT

    const QString desktop = qEnvironmentVariable("ALGARADIX_TEST_SESSION");
    std::unique_ptr<Session> session;
    double laptopScale = 0;
    std::unique_ptr<QProcess> program;
    QTemporaryDir workDir;

    double scaleOf(qsizetype screen) const { return screen == 0 ? laptopScale : monitorScale; }

    // Where a Wayland client, the window is drawn at each screen's own scale. An X client is
    // drawn at the one scale the session tells X clients (GNOME's settings daemon), whichever
    // screen it is on.
    double drawnScaleOn(qsizetype screen) const
    {
        return session->programIsAnXClient() ? laptopScale : scaleOf(screen);
    }

    // The window on `screen`, once it shows there at the size it is drawn at there, crisp: its
    // taglines drawn at the screen's own pixels, not resampled by the shell.
    void showsCrispOn(qsizetype screen)
    {
        const double scale = drawnScaleOn(screen);
        const QSize size = designed * scale;
        // Where the shell places the client area at a fraction of a device pixel, its edge pixels
        // are shared with the frame.
        const int tolerance = scale == std::round(scale) ? 0 : 1;
        const auto shownThere = [&](const QRect &area) {
            return session->programScreen() == screen &&
                   qAbs(area.width() - size.width()) <= tolerance &&
                   qAbs(area.height() - size.height()) <= tolerance;
        };
        const QRect client = session->waitForClientArea(shownThere);
        QVERIFY2(shownThere(client),
                 qPrintable(u"on screen %1 at %2x%3, not %4x%5"_s.arg(session->programScreen())
                                .arg(client.width())
                                .arg(client.height())
                                .arg(size.width())
                                .arg(size.height())));
        const QImage picture = session->screen(screen);
        QDir().mkpath(u"screenshots"_s);
        picture.save(u"screenshots/two-screens-%1-on-%2.png"_s
                         .arg(qEnvironmentVariable("ALGARADIX_TEST_SESSION"))
                         .arg(screen));
        const bool fractional = scale != std::round(scale);
        if (fractional && QLibraryInfo::version() < QVersionNumber(6, 8))
            QSKIP("Qt before 6.8 draws at the next whole scale, which the compositor shrinks");
        const QRect insideTheBevel(client.topLeft() + QPoint(20, 52) * scale,
                                   QSize(465, 137) * scale);
        const QString unsharp =
            unsharpText(picture.copy(insideTheBevel), fractional ? 1 : int(scale));
        QVERIFY2(unsharp.isEmpty(), qPrintable(u"on screen %1: "_s.arg(screen) + unsharp));
    }

private slots:
    void initTestCase()
    {
        // The laptop's most common fraction where the desktop offers it, else the whole scale.
        for (const double scale : {1.5, 2.0}) {
            session.reset();
            session = std::make_unique<Session>(SessionKind{desktop, scale, monitorScale});
            laptopScale = scale;
            if (session->scaleOffered())
                break;
        }
        QVERIFY2(session->failure().isEmpty(), qPrintable(session->failure()));
        // Started from the laptop, where the pointer is: the shell opens a window there.
        session->click(QPoint(500, 500));
        program = session->startProgram(workDir.path());
        QVERIFY2(!session->waitForClientArea([](const QRect &area) { return !area.isEmpty(); })
                      .isEmpty(),
                 "the window never showed");
    }

    void cleanupTestCase()
    {
        if (program && program->state() == QProcess::Running) {
            program->kill();
            program->waitForFinished();
        }
    }

    // A Wayland client, drawn at each screen's pixels, where the desktop draws title bars (KWin),
    // or where one screen is scaled by a fraction and Qt follows fractions (6.8); elsewhere an X
    // client, which GNOME Shell frames.
    void opens_onTheWindowSystemItsScreensCallFor()
    {
        const bool sharperOnWayland = laptopScale != std::round(laptopScale) &&
                                      QLibraryInfo::version() >= QVersionNumber(6, 8);
        QCOMPARE(session->programIsAnXClient(), desktop == u"gnome-shell"_s && !sharperOnWayland);
    }

    void opensOnTheLaptop_crisp() { showsCrispOn(0); }

    void movedToTheMonitor_crispThere()
    {
        session->moveProgramToScreen(1);
        showsCrispOn(1);
    }

    void movedBack_crispOnTheLaptopAgain()
    {
        session->moveProgramToScreen(0);
        showsCrispOn(0);
    }
};

QTEST_GUILESS_MAIN(TestDesktopScreens)
#include "tst_desktop_screens.moc"
