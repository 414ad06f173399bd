// The real program on the desktops most people run: GNOME (mutter) and KDE Plasma (KWin), each on
// X11 and on Wayland, Xfce (xfwm4), MATE (marco) and Cinnamon (muffin) on X11, and weston, where a
// Wayland client draws its own title bar.
// ALGARADIX_TEST_SESSION names the one this run starts: gnome-x11, kde-x11, xfce-x11, mate-x11,
// cinnamon-x11, gnome-wayland, kde-wayland or weston-wayland, GNOME's and KDE's Wayland ones also
// at a scale in percent (kde-wayland-150, Plasma's most common HiDPI setting, say), or
// gnome-shell-SCALE, the real GNOME Shell at that scale (gnome-shell-125).
// The Wayland compositors run nested in the test's X server, whose input reaches their clients;
// GNOME Shell runs headless, and takes its input from its own virtual devices.
#include "support/builtprogram.h"
#include "support/contrast.h"
#include "support/files.h"
#include "support/ink.h"
#include "support/savedjournal.h"
#include "support/session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QTest>

#include <cmath>
#include <fcntl.h>
#include <list>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
const QSize designed{506, 376};

bool isBlack(QRgb pixel)
{
    return (pixel & 0xffffff) == 0;
}

// Whether most of `area` of `picture` is dark: a box's ground, whatever text lies on it.
bool mostlyDark(const QImage &picture, const QRect &area)
{
    qsizetype dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark * 2 > qsizetype(area.width()) * area.height();
}

bool isAllBlack(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!isBlack(picture.pixel(x, y)))
                return false;
        }
    }
    return true;
}
} // namespace

class TestDesktopSessions : public QObject
{
    Q_OBJECT

    const SessionKind kind = SessionKind::fromName(qEnvironmentVariable("ALGARADIX_TEST_SESSION"));
    std::unique_ptr<Session> session;
    std::unique_ptr<QProcess> program;
    QTemporaryDir workDir;
    QRect client;

    // The design's size times the scale. Where GNOME Shell places a window's client area at a
    // fraction of a device pixel, at 125 or 150 %, its edge pixels are shared with the frame: the
    // area seen may then be a pixel narrower or shorter.
    bool hasDesignedSize(QSize size) const
    {
        const double tolerance =
            kind.desktop == u"gnome-shell"_s && kind.scale != std::round(kind.scale) ? 1 : 0;
        return qAbs(size.width() - designed.width() * kind.scale) <= tolerance + 0.5 &&
               qAbs(size.height() - designed.height() * kind.scale) <= tolerance + 0.5;
    }
    static QString sizeText(QSize size) { return u"%1x%2"_s.arg(size.width()).arg(size.height()); }

    // The window's own pixels, as the user sees them.
    QImage clientPicture(const QRect &area) { return session->screen().copy(area); }

    // The same once the compositor shows the window: in a busy run KWin's software compositor
    // may not have drawn it yet, and the picture is all black. Drawn, its buttons are grey, and
    // two pictures in a row are the same.
    QImage drawnClientPicture(const QRect &area)
    {
        QImage previous;
        QImage current;
        waitUntil(
            [&] {
                previous = std::exchange(current, clientPicture(area));
                return current == previous && !isAllBlack(current);
            },
            reactionWaitMs);
        return current;
    }

    void maximiseAndRestore(const std::function<void(const QRect &)> &maximise,
                            const std::function<void(const QRect &)> &restore)
    {
        const QSize outputSize = session->outputSize();
        const int margin = session->maximisedMargin();
        // Active, as it will be once maximised: an inactive window draws its focus frame nowhere.
        focusWindow();
        QTest::qWait(300);
        const QImage designedLook = drawnClientPicture(client);
        maximise(client);
        const QRect maximised = session->waitForClientArea(
            [&](const QRect &area) { return area.width() >= outputSize.width() - 2 * margin; });
        // At 150 %, KWin rounds the logical work area to whole device pixels.
        QVERIFY2(qAbs(maximised.width() - (outputSize.width() - 2 * margin)) <= 1 &&
                     qAbs(maximised.bottom() - (outputSize.height() - 1 - margin)) <= 1,
                 qPrintable(u"maximised to %1,%2 %3x%4"_s.arg(maximised.x())
                                .arg(maximised.y())
                                .arg(maximised.width())
                                .arg(maximised.height())));
        QVERIFY2(program->state() == QProcess::Running, "the program ended when maximised");
        const QImage screen = drawnClientPicture(QRect(QPoint(0, 0), outputSize));
        screen.save(
            u"screenshots/%1-maximised.png"_s.arg(qEnvironmentVariable("ALGARADIX_TEST_SESSION")));
        // Every control where it was; black all around them, to the screen's edges.
        // The same picture as before, once the text box's caret blinks as it did then.
        const auto controlsAsDesigned = [&] {
            return clientPicture(QRect(maximised.topLeft(), client.size())) == designedLook;
        };
        if (picturesCompare() && !waitUntil(controlsAsDesigned, reactionWaitMs)) {
            designedLook.save(u"screenshots/designed-failed.png"_s);
            screen.save(u"screenshots/maximised-failed.png"_s);
            QFAIL(qPrintable(
                u"the controls moved when maximised, from %1,%2 to %3,%4"_s.arg(client.x())
                    .arg(client.y())
                    .arg(maximised.x())
                    .arg(maximised.y())));
        }
        const int right = outputSize.width() - 1 - margin;
        const int bottom = outputSize.height() - 1 - margin;
        for (const QPoint edge :
             {QPoint(margin, bottom), QPoint(right, bottom), QPoint(right, maximised.top() + 1),
              QPoint(margin, maximised.top() + client.height() + 5)})
            QVERIFY2(isBlack(screen.pixel(edge)),
                     qPrintable(u"not black at %1,%2"_s.arg(edge.x()).arg(edge.y())));

        restore(maximised);
        const QRect restored = session->waitForClientArea(
            [&](const QRect &area) { return area.size() == client.size(); });
        QVERIFY2(hasDesignedSize(restored.size()),
                 qPrintable(u"restored to "_s + sizeText(restored.size())));
        client = restored;
    }

    // Not compared at 150 %, where KWin's shrinking falls differently wherever the window lies.
    bool picturesCompare() const { return kind.scale == 1; }

    // A click on the black margin left of the text box gives the window the keyboard. The X
    // server of the nested compositors gives it to the window under the pointer.
    void focusWindow(const QRect &area)
    {
        session->click(area.topLeft() + QPoint(6, 260) * kind.scale);
        session->waitUntilActive();
    }
    void focusWindow() { focusWindow(client); }

    // `step` down and to the right for `area`, or back along the sides where the output has no
    // room for it. Weston places a window anywhere, against an edge too; a window dragged past
    // the edge shows only in part, and a pointer taken past it, which no user's can be, leaves
    // weston's pointer that far from the X server's until the test ends.
    QPoint stepWithinOutput(const QRect &area, QPoint step) const
    {
        const QSize output = session->outputSize();
        return {area.right() + step.x() < output.width() ? step.x() : -step.x(),
                area.bottom() + step.y() < output.height() ? step.y() : -step.y()};
    }

    // `act` on the window, and once more if the window has not changed a while later. On a busy
    // machine a window manager now and then lets a key or a double-click pass without a word:
    // KWin 6's key as if it came before it grabbed it, xfwm4's and KWin's double-click as two
    // clicks too far apart. A user then does it again.
    std::function<void(const QRect &)>
    againUnlessItChanges(const std::function<void(const QRect &)> &act)
    {
        return [this, act](const QRect &area) {
            for (int attempt = 0; attempt < 2; ++attempt) {
                act(area);
                if (session->waitForClientArea([&](const QRect &now) { return now != area; },
                                               reactionWaitMs / 2) != area)
                    return;
                qInfo("the window did not change: once more");
            }
        };
    }

    // What is wrong with the window at `area` in `screen` for the `dark` style or the light
    // one; empty when nothing is: its text box in the style, every tagline (the address among
    // them) and the bevel standing out on the black window, each button drawn from its designed
    // left edge, black beside it. The least readable tagline's contrast goes to `lowest`.
    QString styleFault(const QImage &screen, const QRect &area, bool dark, double &lowest) const
    {
        const auto at = [&](QPoint designed) { return area.topLeft() + designed * kind.scale; };
        const auto contrast = [&](const QRect &designed) {
            return mostContrastOnBlack(screen,
                                       QRect(at(designed.topLeft()), designed.size() * kind.scale));
        };
        if (area.isEmpty() || !screen.rect().contains(at({489, 369})))
            return u"the window does not show"_s;
        // Inside the text box's border, the insult it holds included.
        if (mostlyDark(screen, QRect(at({20, 204}), QSize(465, 129) * kind.scale)) != dark)
            return dark ? u"the text box is not dark"_s : u"the text box is not light"_s;
        lowest = leastReadableTagline(screen, area.topLeft(), kind.scale);
        if (lowest < 4.5)
            return u"a tagline fades, to %1 to 1"_s.arg(lowest, 0, 'f', 2);
        // The bevel's edges, a pixel to either side: at a fraction of a scale, a line of one
        // pixel falls on the device pixels either side of its place.
        if (contrast({15, 100, 3, 20}) < 3 || contrast({487, 100, 3, 20}) < 3)
            return u"the bevel fades"_s;
        // At a whole scale, each button is drawn out to its designed edge, which a style that
        // draws a button inside its rectangle (Breeze) leaves black.
        const int inside = kind.scale == std::round(kind.scale) ? 0 : 4;
        for (const int left : {16, 176, 384, 464}) {
            if (isBlack(screen.pixel(at({left + inside, 356}))) ||
                !isBlack(screen.pixel(at({left - 3, 356}))))
                return u"no button's edge at %1"_s.arg(left);
        }
        return {};
    }

    // Waits for the window the session follows to show in the `dark` style or the light one,
    // saving the screen as `shot`; what is still wrong then, and where the window is.
    QString windowInStyle(bool dark, const QString &shot, QRect *where = nullptr)
    {
        QRect area;
        QImage screen;
        QString fault;
        double lowest = 0;
        waitUntil(
            [&] {
                area = session->clientArea();
                screen = session->screen();
                return (fault = styleFault(screen, area, dark, lowest)).isEmpty();
            },
            reactionWaitMs);
        screen.save(
            u"screenshots/%1-%2.png"_s.arg(qEnvironmentVariable("ALGARADIX_TEST_SESSION"), shot));
        qInfo("%s: the least readable tagline at %.2f to 1 against the black", qPrintable(shot),
              lowest);
        if (where)
            *where = area;
        return fault.isEmpty() ? fault : shot + u": "_s + fault;
    }

private slots:
    void initTestCase()
    {
        session = std::make_unique<Session>(kind);
        if (!session->scaleOffered())
            QSKIP(qPrintable(session->failure()));
        QVERIFY2(session->failure().isEmpty(), qPrintable(session->failure()));
        program = session->startProgram(workDir.path());
        client = session->waitForClientArea([](const QRect &area) { return !area.isEmpty(); },
                                            startWaitMs);
        QVERIFY2(!client.isEmpty(), qPrintable(u"the window never showed; the compositor said: "_s +
                                               session->compositorLog()));
    }

    void cleanupTestCase()
    {
        if (program && program->state() == QProcess::Running) {
            program->kill();
            program->waitForFinished();
        }
    }

    void opens_atItsDesignedSize()
    {
        QVERIFY2(hasDesignedSize(client.size()),
                 qPrintable(u"opened at "_s + sizeText(client.size())));
        const QString name = qEnvironmentVariable("ALGARADIX_TEST_SESSION");
        QDir().mkpath(u"screenshots"_s);
        // Once the compositor has drawn the window: KWin on X11 shows a black screen at first.
        drawnClientPicture(client);
        session->screen().save(u"screenshots/%1.png"_s.arg(name));
    }

    // The taglines are drawn in the strike that fits the scale: a strike at its own size where
    // the scale is a fraction, the 13-pixel one's pixels as squares of the scale where it is
    // whole. Their strokes are then all as wide as one of those pixels, and their lines as long
    // as the layout, in proportion. A strike whose pixels were scaled by a fraction, or by the
    // compositor, has strokes of one width beside strokes one pixel wider or narrower.
    void taglines_drawnInTheStrikeOfTheScale()
    {
        const bool fractional = kind.scale != std::round(kind.scale);
        if (fractional && QLibraryInfo::version() < QVersionNumber(6, 8))
            QSKIP("Qt before 6.8 draws at the next whole scale, which the compositor shrinks");
        const QRect insideTheBevel(QPoint(20, 52) * kind.scale, QSize(465, 137) * kind.scale);
        // Where the window is once its text shows: on a busy machine KWin may still be placing
        // the window, or drawing it.
        QImage taglines;
        waitUntil(
            [&] {
                client = session->clientArea();
                taglines = drawnClientPicture(client).copy(insideTheBevel);
                return !inkOf(taglines, taglines.rect()).isEmpty();
            },
            reactionWaitMs);
        const QString unsharp = unsharpText(taglines, fractional ? 1 : int(kind.scale));
        QVERIFY2(unsharp.isEmpty(), qPrintable(unsharp));
        // The longest tagline's ink at 96 dpi, and the room the strikes' proportions leave. At
        // 175 % no strike fits: the 20-pixel one, the largest that fits inside the layout, is
        // about a fifth smaller than it.
        constexpr int longestAtOne = 440;
        const double proportion = kind.scale == 1.75 ? 0.8 : 1;
        const int longest = inkOf(taglines, taglines.rect()).width();
        QVERIFY2(qAbs(longest / (longestAtOne * kind.scale * proportion) - 1) <= 0.12,
                 qPrintable(u"the longest tagline is %1 pixels long"_s.arg(longest)));
    }

    // An X client where the compositor draws no title bars (mutter), so that it frames the
    // window like its others; a Wayland client where it does (KWin), which keeps it sharp at
    // any scale, and on GNOME at a fractional scale, where only a Wayland client is drawn at the
    // screen's own pixels (with Qt 6.8, which follows fractions).
    void opens_onTheWindowSystemItsDesktopCallsFor()
    {
        const bool sharperOnWayland =
            kind.scale != std::round(kind.scale) && QLibraryInfo::version() >= QVersionNumber(6, 8);
        QCOMPARE(session->programIsAnXClient(),
                 !kind.wayland() || (kind.gnome() && !sharperOnWayland));
    }

    // Known by its desktop file, whose name and icon the dash shows: not by a name the shell
    // makes up for a window it cannot place.
    void dash_showsTheProgramByItsDesktopFile()
    {
        if (kind.desktop != u"gnome-shell"_s)
            QSKIP("only GNOME Shell says which application it takes a window for");
        // On a busy machine the shell may first make up an application for a window whose
        // properties it has not read yet ("window:2"), and place it a moment later.
        std::optional<ProgramApp> app;
        waitUntil(
            [&] {
                app = session->programApp();
                return app && app->id == desktopFileId() + u".desktop"_s;
            },
            reactionWaitMs);
        QVERIFY(app.has_value());
        QCOMPARE(app->id, desktopFileId() + u".desktop"_s);
        QCOMPARE(app->name, desktopFileEntry(u"Name"_s));
    }

    // Drag after drag, with no maximise between them: the window comes back to its size after
    // each.
    void cornerDrags_leaveTheDesignedSize()
    {
        for (int drag = 1; drag <= 3; ++drag) {
            const QPoint corner = client.bottomRight() + QPoint(1, 1);
            session->drag(corner,
                          corner + stepWithinOutput(QRect(client.topLeft(), corner), {120, 90}));
            QTest::qWait(300);
            const QRect after = session->waitForClientArea(
                [&](const QRect &area) { return area.size() == client.size(); });
            QVERIFY2(
                hasDesignedSize(after.size()),
                qPrintable(
                    u"after drag %1: %2x%3"_s.arg(drag).arg(after.width()).arg(after.height())));
            client = after;
        }
    }

    // A drag on the title bar moves the window, and keeps its size: on GNOME Shell, whether the
    // title bar is the shell's or Qt's own (at a fractional scale), and on weston, Qt's.
    void titleBarDrag_movesTheWindow()
    {
        if (kind.desktop != u"gnome-shell"_s && kind.desktop != u"weston-wayland"_s)
            QSKIP("the desktop draws the title bar, and moves the window itself");
        // Where the window is now, as its user sees it before grabbing its title bar: the
        // desktop may still have moved it after the last drag.
        client = session->waitForClientArea(
            [&](const QRect &area) { return hasDesignedSize(area.size()); });
        const QPoint grip = session->titleBar(client);
        const QPoint by = stepWithinOutput(client, QPoint(40, 30) * kind.scale);
        const auto movedBy = [&](const QRect &area) {
            const QPoint moves = area.topLeft() - client.topLeft();
            return !area.isEmpty() && qAbs(moves.x() - by.x()) <= 2 &&
                   qAbs(moves.y() - by.y()) <= 2;
        };
        session->drag(grip, grip + by, [&] { return movedBy(session->clientArea()); });
        const QRect moved = session->waitForClientArea(movedBy);
        const QPoint moves = moved.topLeft() - client.topLeft();
        QVERIFY2(movedBy(moved), qPrintable(u"moved by %1,%2"_s.arg(moves.x()).arg(moves.y())));
        QVERIFY2(hasDesignedSize(moved.size()),
                 qPrintable(u"moved at "_s + sizeText(moved.size())));
        client = moved;
    }

    void maximise_byTheTitleBarsButton()
    {
        if (!session->maximiseButton(client))
            QSKIP("this desktop's title bars have no maximise button");
        auto press = [&](const QRect &area) { session->click(*session->maximiseButton(area)); };
        maximiseAndRestore(press, press);
    }

    void maximise_byADoubleClickOnTheTitleBar()
    {
        if (kind.desktop == u"weston-wayland"_s)
            QSKIP("Qt's own title bar on weston takes no double-click");
        const auto doubleClick = againUnlessItChanges(
            [&](const QRect &area) { session->click(session->titleBar(area), 2); });
        maximiseAndRestore(doubleClick, doubleClick);
    }

    void maximise_byTheDesktopsKey()
    {
        if (session->maximiseKey().isEmpty())
            QSKIP("this desktop has no key that maximises");
        const auto press = [&](const QString &key) {
            return againUnlessItChanges([&, key](const QRect &area) {
                focusWindow(area);
                session->keys({key});
            });
        };
        maximiseAndRestore(press(session->maximiseKey()), press(session->restoreKey()));
    }

    void altKeys_generateCopySaveAndQuit_theInsultStaysPasteable()
    {
        focusWindow();
        session->keys({u"alt+g"_s, u"alt+c"_s});
        QVERIFY2(waitForJournalLines(QDir(workDir.path()).filePath(u"Insultes.txt"_s),
                                     bannerLines + entryLines),
                 "Alt+G then Alt+C saved no insult");
        QByteArray copied;
        waitUntil([&] { return (copied = session->clipboard()).contains("\r\n\r\n"); },
                  reactionWaitMs);
        QVERIFY2(copied.contains(" et ") && copied.contains("\r\n\r\n"), copied);
        // Pasting took the keyboard, on weston. On a busy machine a key now and then goes
        // nowhere: while the window still shows, its user presses again. A window gone with the
        // program still running is a hang, and fails.
        for (int attempt = 0; attempt < 2; ++attempt) {
            focusWindow();
            session->keys({u"alt+q"_s});
            if (program->waitForFinished(reactionWaitMs / 2) || session->clientArea().isEmpty())
                break;
            qInfo("the window did not close: once more");
        }
        QVERIFY2(program->state() == QProcess::NotRunning || program->waitForFinished(endWaitMs),
                 "the program did not end");
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        // Pasted as often as the user likes.
        QCOMPARE(session->clipboard(), copied);
        QCOMPARE(session->clipboard(), copied);
    }

    // The desktop's dark style chosen, then its light one again: the window takes each, its text
    // box dark then light, the taglines and the bevel light on the black window either way, the
    // buttons where the design puts them, and a save still works. Plasma's integrations and Qt's
    // GTK one from Qt 6.5 follow a style chosen while the program runs; Qt 6.4's GTK integration
    // reads GTK's theme only as it starts: each style is also seen in a program started once it
    // is chosen. Last but two: the session then follows such a program (the first has quit).
    void darkStyle_chosen_theWindowTakesIt_andStaysReadable()
    {
        if (!session->chooseDarkStyle(false))
            QSKIP("the test chooses no style on this desktop");
        const bool followsAChange = kind.kde() || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0);
        QTemporaryDir elsewhere;
        // The light style's first, for a program to see the dark one chosen.
        std::list<std::unique_ptr<QProcess>> startedLater;
        startedLater.push_back(session->startProgram(elsewhere.path()));
        QString fault = windowInStyle(false, u"light-first"_s);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        qsizetype saved = bannerLines;
        for (const bool dark : {true, false}) {
            const QString style = dark ? u"dark"_s : u"light"_s;
            QVERIFY(session->chooseDarkStyle(dark));
            if (followsAChange) {
                fault = windowInStyle(dark, style + u"-changed"_s);
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            }
            startedLater.push_back(session->startProgram(elsewhere.path()));
            QRect area;
            fault = windowInStyle(dark, style, &area);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            focusWindow(area);
            session->keys({u"alt+g"_s, u"alt+c"_s});
            saved += entryLines;
            QVERIFY2(waitForJournalLines(elsewhere.filePath(u"Insultes.txt"_s), saved),
                     "Copier/Sauver did not save");
        }
    }

    // Qt's Wayland module is a package of its own, which a user may not have installed: the
    // window then opens through the session's XWayland, rather than not at all. Here the module
    // is hidden from the program alone, in a mount namespace of its own, under a folder of Qt's
    // other platform modules. Last: the session then follows this second program.
    void withoutQtsWaylandModule_theWindowOpensThroughXWayland()
    {
        if (kind.desktop != u"kde-wayland"_s || kind.scale != 1)
            QSKIP("only KDE's Wayland session, at 100 %, opens the window as a Wayland client");
        if (::geteuid() != 0)
            QSKIP("hiding a module needs root, for a mount namespace");
        const QString platforms = QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s;
        QTemporaryDir withoutWayland;
        for (QDirIterator module(platforms, {u"*.so"_s}, QDir::Files); module.hasNext();) {
            const QFileInfo file = module.nextFileInfo();
            if (!file.fileName().contains(u"wayland"_s))
                QVERIFY(QFile::copy(file.filePath(), withoutWayland.filePath(file.fileName())));
        }
        const QByteArray hidden = QFile::encodeName(platforms);
        const QByteArray others = QFile::encodeName(withoutWayland.path());
        // What the program says goes to a file of the test's.
        const QTemporaryDir output;
        const QByteArray said = QFile::encodeName(output.filePath(u"said"_s));
        const auto hideWaylandModule = [hidden, others, said] {
            const int output = ::open(said.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (output < 0 || ::dup2(output, STDERR_FILENO) < 0 || ::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(others.constData(), hidden.constData(), nullptr, MS_BIND, nullptr) != 0)
                ::_exit(125);
        };
        QTemporaryDir elsewhere;
        const std::unique_ptr<QProcess> second =
            session->startProgram(elsewhere.path(), {}, hideWaylandModule);
        waitUntil(
            [&] { return second->state() != QProcess::Running || session->programIsAnXClient(); },
            startWaitMs);
        QVERIFY2(second->state() == QProcess::Running, "the program ended");
        QVERIFY2(session->programIsAnXClient(), "no window on XWayland");
        // Nothing asked Qt for the module it does not have.
        const QByteArray saidText = contentOf(QFile::decodeName(said)).value_or(QByteArray());
        QVERIFY2(!saidText.contains("wayland"), saidText.constData());

        // After Quitter, the insult pastes in the session's Wayland programs too.
        const QRect area =
            session->waitForClientArea([](const QRect &shown) { return !shown.isEmpty(); });
        focusWindow(area);
        session->keys({u"alt+g"_s, u"alt+c"_s});
        QVERIFY(
            waitForJournalLines(elsewhere.filePath(u"Insultes.txt"_s), bannerLines + entryLines));
        QByteArray copied;
        waitUntil([&] { return (copied = session->clipboard()).contains("\r\n\r\n"); },
                  reactionWaitMs);
        QVERIFY2(copied.contains("\r\n\r\n"), copied);
        focusWindow(area);
        session->keys({u"alt+q"_s});
        QVERIFY2(second->waitForFinished(endWaitMs), "the program did not end");
        QCOMPARE(session->clipboard(), copied);
    }

    // Where the session's X server refuses the program (here none answers where DISPLAY points),
    // the window opens on Wayland instead, with Qt's own title bar, rather than not at all. Last:
    // the session then follows this second program.
    void xServerRefusing_theWindowOpensOnWayland()
    {
        if (!kind.wayland() || !kind.gnome())
            QSKIP("only GNOME's Wayland session sends the window to its X server");
        QTemporaryDir elsewhere;
        QProcessEnvironment refusing;
        refusing.insert(u"DISPLAY"_s, u":99"_s);
        const std::unique_ptr<QProcess> second = session->startProgram(elsewhere.path(), refusing);
        QVERIFY2(!second->waitForFinished(3000), "the program ended");
        QVERIFY(!session->programIsAnXClient());
    }
};

QTEST_GUILESS_MAIN(TestDesktopSessions)
#include "tst_desktop_sessions.moc"
