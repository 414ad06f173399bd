// How the real program looks on an X desktop: at 1x, scaled by Qt or by the screen's resolution,
// without its fonts; and what the task bar and the command line make of it.
#include "support/desktoptest.h"
#include "support/ink.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Label1's place at 96 dpi, and the bevel's inner right edge.
const QRect label1{24, 56, 144, 13};
constexpr int bevelInnerRight = 16 + 473 - 2;

QRect scaledBy(const QRect &designed, qreal factor)
{
    return {qRound(designed.x() * factor), qRound(designed.y() * factor),
            qRound(designed.width() * factor), qRound(designed.height() * factor)};
}

// Runs, in the program's child process, with `hidden` folders covered by an empty one that only
// this process sees.
std::function<void()> hiding(const QStringList &hidden, const QString &empty)
{
    QList<QByteArray> paths;
    for (const QString &path : hidden)
        paths.append(QFile::encodeName(path));
    return [paths, empty = QFile::encodeName(empty)] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(97);
        for (const QByteArray &path : paths) {
            if (::mount(empty.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
                ::_exit(98);
        }
    };
}
} // namespace

class TestDesktopLook : public DesktopTest
{
    Q_OBJECT

    QImage atOne; // the window at 1x, as designed

    QImage shotOf(RunningProgram &program, const QString &name)
    {
        QDir().mkpath(u"screenshots"_s);
        const QString path = QDir::current().absoluteFilePath(u"screenshots/%1.png"_s.arg(name));
        desktop->screenshot(program.window(), path);
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    bool setXftDpi(int dpi)
    {
        if (dpi == 0)
            return desktop->succeeds(u"xprop"_s, {u"-root"_s, u"-remove"_s, u"RESOURCE_MANAGER"_s});
        return desktop->succeeds(u"xprop"_s,
                                 {u"-root"_s, u"-f"_s, u"RESOURCE_MANAGER"_s, u"8s"_s, u"-set"_s,
                                  u"RESOURCE_MANAGER"_s, u"Xft.dpi:\t%1\n"_s.arg(dpi)});
    }

private slots:
    void initTestCase()
    {
        startDesktop();
        if (QTest::currentTestFailed())
            return;
        RunningProgram program(*desktop);
        QVERIFY(!program.window().isEmpty());
        atOne = shotOf(program, u"scale-1"_s);
        QCOMPARE(atOne.size(), QSize(506, 376));
    }

    // The memo's sunken border, the bevel's lowered box and the buttons' edges show on the black.
    void atOne_controlsKeepTheir3dEdges()
    {
        for (const QPoint edge : {QPoint(100, 200), QPoint(16, 260)}) {
            const int gray = qGray(atOne.pixel(edge));
            QVERIFY2(gray > 40 && gray < 240, qPrintable(u"memo border %1"_s.arg(gray)));
        }
        const int bevelTop = qGray(atOne.pixel(200, 48));
        const int bevelLeft = qGray(atOne.pixel(16, 120));
        const int bevelBottom = qGray(atOne.pixel(200, 48 + 145 - 1));
        const int bevelRight = qGray(atOne.pixel(16 + 473 - 1, 120));
        QVERIFY(bevelTop > 40 && bevelLeft > 40);
        QVERIFY(bevelTop < bevelBottom && bevelLeft < bevelRight);
        QVERIFY(qGray(atOne.pixel(100, 344)) > 100); // Génération's top edge
    }

    void scaled_data()
    {
        QTest::addColumn<QString>("scaleFactor");
        QTest::addColumn<int>("xftDpi");
        QTest::addColumn<QSize>("clientSize");
        QTest::newRow("1.5x") << u"1.5"_s << 0 << QSize(759, 564);
        QTest::newRow("2x") << u"2"_s << 0 << QSize(1012, 752);
        QTest::newRow("3x") << u"3"_s << 0 << QSize(1518, 1128);
        // Where a strike of MS Sans Serif fits, the window grows with it: by 16/13 and 20/13.
        QTest::newRow("120 dpi") << QString() << 120 << QSize(623, 463);
        QTest::newRow("144 dpi") << QString() << 144 << QSize(778, 578);
        QTest::newRow("192 dpi") << QString() << 192 << QSize(1012, 752);
    }

    // The whole window grows, and its text with it: glyphs as tall and as wide, in proportion,
    // as the layout around them.
    void scaled()
    {
        QFETCH(QString, scaleFactor);
        QFETCH(int, xftDpi);
        QFETCH(QSize, clientSize);
        QProcessEnvironment environment;
        if (!scaleFactor.isEmpty())
            environment.insert(u"QT_SCALE_FACTOR"_s, scaleFactor);
        QVERIFY(setXftDpi(xftDpi));
        const auto resetDpi = qScopeGuard([&] { setXftDpi(0); });
        RunningProgram program(*desktop, {.environment = environment});
        QVERIFY(!program.window().isEmpty());
        QCOMPARE(desktop->clientSize(program.window()), clientSize);

        const QString name = QString(QTest::currentDataTag()).replace(u' ', u'-');
        const qreal factor = clientSize.width() / 506.0;
        const QRect designed = inkOf(atOne, label1.adjusted(0, -2, 0, 2));
        // A large window of a slow build may show before its first frame is painted.
        QRect ink;
        waitUntil(
            [&] {
                const QImage shot = shotOf(program, u"scale-"_s + name);
                ink = inkOf(shot, scaledBy(label1.adjusted(0, -2, 0, 2), factor));
                return !ink.isEmpty();
            },
            reactionWaitMs);
        const QString seen = u"ink %1x%2 at 1x, %3x%4 here"_s.arg(designed.width())
                                 .arg(designed.height())
                                 .arg(ink.width())
                                 .arg(ink.height());
        // A strike's glyphs are drawn anew for its size, so they are in proportion only roughly.
        const qreal tolerance = xftDpi != 0 && xftDpi != 192 ? 0.12 : 0.06;
        QVERIFY2(qAbs(ink.height() / (designed.height() * factor) - 1) <= tolerance,
                 qPrintable(seen));
        QVERIFY2(qAbs(ink.width() / (designed.width() * factor) - 1) <= tolerance,
                 qPrintable(seen));
    }

    // The program asks the X server for its size in the screen's pixels. Where no window manager
    // clamps what it asks for, the size it gets back is the one it asked for.
    void resizedAt2x_comesBackWhole_withoutAWindowManager()
    {
        Desktop bare(WindowManager::None);
        QVERIFY2(bare.failure().isEmpty(), qPrintable(bare.failure()));
        QProcessEnvironment twice;
        twice.insert(u"QT_SCALE_FACTOR"_s, u"2"_s);
        RunningProgram program(bare, {.environment = twice});
        QVERIFY2(!program.window().isEmpty(),
                 qPrintable(bare.stateFor(program.process().processId())));
        const QSize whole(1012, 752);
        QCOMPARE(bare.clientSize(program.window()), whole);
        bare.run(u"xdotool"_s, {u"windowsize"_s, program.window(), u"1200"_s, u"900"_s});
        QVERIFY(waitUntil([&] { return bare.clientSize(program.window()) != QSize(1200, 900); },
                          reactionWaitMs));
        QTest::qWait(300);
        QCOMPARE(bare.clientSize(program.window()), whole);
    }

    // Tiled by i3, the window is never given its size: it asks for it a moment, then no longer.
    void tiled_stopsAskingForItsSize()
    {
        Desktop tiling(WindowManager::I3);
        QVERIFY2(tiling.failure().isEmpty(), qPrintable(tiling.failure()));
        RunningProgram program(tiling);
        QVERIFY(!program.window().isEmpty());
        QCOMPARE_NE(tiling.clientSize(program.window()), QSize(506, 376));
        QTest::qWait(2000);
        // i3 answers each request with the tile's size, which the window's watchers see.
        QProcess watcher;
        watcher.setProcessEnvironment(tiling.environment());
        watcher.start(u"xev"_s, {u"-id"_s, program.window(), u"-event"_s, u"structure"_s});
        QVERIFY(watcher.waitForStarted());
        QTest::qWait(2000);
        watcher.kill();
        watcher.waitForFinished();
        QCOMPARE(watcher.readAllStandardOutput().count("ConfigureNotify"), 0);
    }

    void taskBar_isLabelledWithTheProgramName()
    {
        RunningProgram program(*desktop);
        QVERIFY(!program.window().isEmpty());
        const QByteArray names = desktop->run(
            u"xprop"_s, {u"-id"_s, program.window(), u"WM_ICON_NAME"_s, u"_NET_WM_ICON_NAME"_s});
        QCOMPARE(names, QByteArray("WM_ICON_NAME(STRING) = \"algaradix\"\n"
                                   "_NET_WM_ICON_NAME(UTF8_STRING) = \"algaradix\"\n"));
        // The desktop finds the window's name and icon in the desktop file whose StartupWMClass
        // is the window's class.
        const QString windowClass = QString::fromLatin1(
            desktop->run(u"xprop"_s, {u"-id"_s, program.window(), u"WM_CLASS"_s}));
        QCOMPARE(windowClass.section(u'"', 3, 3), desktopFileEntry(u"StartupWMClass"_s));
    }

    void qtOptions_changeNothing()
    {
        QTemporaryDir dir;
        const QString styleSheet = dir.filePath(u"rouge.qss"_s);
        QFile file(styleSheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("QWidget { background: red; }\n");
        file.close();
        RunningProgram program(*desktop, {.arguments = {u"-qwindowtitle"_s, u"Bidule"_s, u"-name"_s,
                                                        u"truc"_s, u"-stylesheet"_s, styleSheet}});
        QVERIFY(!program.window().isEmpty());
        QCOMPARE(desktop->run(u"xdotool"_s, {u"getwindowname"_s, program.window()}),
                 QByteArray("UVK - L'algaradix v1.0\n"));
        QCOMPARE(desktop->run(u"xprop"_s, {u"-id"_s, program.window(), u"WM_CLASS"_s}),
                 QByteArray("WM_CLASS(STRING) = \"algaradix\", \"algaradix\"\n"));
        QCOMPARE(shotOf(program, u"with-qt-options"_s), atOne);
    }

    void missingFonts_data()
    {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("lookUnchanged");
        QTest::newRow("without Wine's fonts") << QStringList{u"/usr/share/wine/fonts"_s} << true;
        QTest::newRow("without any of its fonts")
            << QStringList{u"/usr/share/wine/fonts"_s, builtDataDir()} << false;
    }

    // The pixel fonts stand in for Wine's font exactly; without them too, a substitute face keeps
    // every label inside the bevel.
    void missingFonts()
    {
        QFETCH(QStringList, hidden);
        QFETCH(bool, lookUnchanged);
        if (::geteuid() != 0)
            QSKIP("hiding a folder in a mount namespace needs root");
        QTemporaryDir empty;
        RunningProgram program(*desktop, {.inChild = hiding(hidden, empty.path())});
        QVERIFY2(!program.window().isEmpty(), "the window never showed");
        const QImage shot = shotOf(program, u"fonts-"_s + QString::number(hidden.size()));
        if (lookUnchanged) {
            QCOMPARE(shot, atOne);
            return;
        }
        QVERIFY(shot != atOne);
        const QRect taglines(24, 50, 1, 140);
        QVERIFY(!inkOf(shot, taglines.adjusted(0, 0, 440, 0)).isEmpty());
        const QRect pastTheirRoom(24 + 444, 50, bevelInnerRight - 24 - 444, 140);
        QVERIFY2(inkOf(shot, pastTheirRoom).isEmpty(), "a label runs past its room");
    }
};

QTEST_GUILESS_MAIN(TestDesktopLook)
#include "tst_desktop_look.moc"
