#include "session.h"

#include "builtprogram.h"
#include "kwin.h"

#include <QTest>
#include <QThread>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// The nested compositors' screen, in device pixels, with room for the window and its title bar
// at the scale, inside the X server's; an X session has the whole X server's. With a second
// screen, each is a laptop's, side by side.
QSize nestedOutputSize(SessionKind kind)
{
    if (kind.secondScreenScale > 0)
        return {1280, 800};
    return kind.scale <= 1.5 ? QSize(1000, 700) : QSize(1400, 1000);
}

// GNOME Shell's monitor: a laptop's, or at 175 % one whose logical size comes out whole, where
// mutter offers exactly 1.75.
QSize shellMonitorSize(double scale)
{
    return scale == 1.75 ? QSize(1680, 1050) : QSize(1920, 1080);
}

// The monitor beside it.
constexpr QSize secondScreenSize(1920, 1080);

QSize xScreenSize(SessionKind kind)
{
    if (kind.wayland && kind.secondScreenScale > 0)
        return {2 * nestedOutputSize(kind).width(), nestedOutputSize(kind).height()};
    return kind.scale <= 1.5 ? QSize(1024, 768) : QSize(1600, 1200);
}

WindowManager windowManagerOf(SessionKind kind)
{
    if (kind.wayland)
        return WindowManager::None;
    switch (kind.desktop) {
    case DesktopKind::Gnome:
        return WindowManager::Mutter;
    case DesktopKind::Kde:
        return WindowManager::KWin;
    case DesktopKind::Xfce:
        return WindowManager::Xfwm4;
    case DesktopKind::Mate:
        return WindowManager::Marco;
    case DesktopKind::Cinnamon:
        return WindowManager::Muffin;
    case DesktopKind::Weston:
    case DesktopKind::GnomeShell:
        break;
    }
    return WindowManager::None;
}

CompositorKind compositorOf(DesktopKind desktop)
{
    switch (desktop) {
    case DesktopKind::Gnome:
        return CompositorKind::Mutter;
    case DesktopKind::Weston:
        return CompositorKind::Weston;
    default:
        return CompositorKind::KWin;
    }
}

// The window's black client area in `screen`; empty until it shows. Only runs of black as long
// as the client area's margins count: the icon in Qt's title bar has black too. Where `top` is
// said, the area starts at the first row black across that much of the width: the client area's
// first rows, above its title, are; those above them in a window's frame (its title bar, or the
// window behind where the frame reaches a pixel beyond it at a fractional scale) are not.
QRect blackArea(const QImage &screen, int top = 0)
{
    constexpr int longRun = 50;
    QRect black;
    for (int y = 0; y < screen.height(); ++y) {
        QRect row;
        int run = 0;
        int longest = 0;
        for (int x = 0; x < screen.width(); ++x) {
            run = (screen.pixel(x, y) & 0xffffff) == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
            if (run >= longRun)
                row |= QRect(x - run + 1, y, run, 1);
        }
        if (!black.isEmpty() || longest >= top)
            black |= row;
    }
    return black;
}

// Where GNOME Shell's session keeps its settings here, in a file of its own rather than the
// user's dconf; in a real session the shell, its settings daemon, its portal and every program
// share one store, which this stands in for.
QProcessEnvironment shellSettingsStore()
{
    QProcessEnvironment store;
    store.insert(u"GSETTINGS_BACKEND"_s, u"keyfile"_s);
    return store;
}

// What the desktop's own login puts in its programs' environment, by which Qt takes up the
// desktop's integration: its colours, and on Plasma 6 its style.
QProcessEnvironment loginVariables(DesktopKind desktop, const XDisplay &display)
{
    QProcessEnvironment variables;
    switch (desktop) {
    case DesktopKind::Gnome:
    case DesktopKind::GnomeShell:
        variables.insert(u"XDG_CURRENT_DESKTOP"_s, u"GNOME"_s);
        break;
    case DesktopKind::Kde:
        variables.insert(u"XDG_CURRENT_DESKTOP"_s, u"KDE"_s);
        variables.insert(u"KDE_FULL_SESSION"_s, u"true"_s);
        variables.insert(u"KDE_SESSION_VERSION"_s, QString::number(kwin::plasmaVersion(display)));
        break;
    case DesktopKind::Xfce:
        variables.insert(u"XDG_CURRENT_DESKTOP"_s, u"XFCE"_s);
        break;
    case DesktopKind::Mate:
        variables.insert(u"XDG_CURRENT_DESKTOP"_s, u"MATE"_s);
        break;
    case DesktopKind::Cinnamon:
        variables.insert(u"XDG_CURRENT_DESKTOP"_s, u"X-Cinnamon"_s);
        break;
    case DesktopKind::Weston:
        break;
    }
    return variables;
}

// What the session's services started on demand run with, as the desktop's login tells its bus
// before anything asks for them: its variables and its settings, so that the desktop portal,
// which Qt asks for the colour scheme, picks the desktop's own and reads the settings the
// desktop and the test change.
QProcessEnvironment activatedServices(SessionKind kind, const XDisplay &display)
{
    QProcessEnvironment variables = loginVariables(kind.desktop, display);
    variables.insert(u"XDG_SESSION_TYPE"_s, kind.wayland ? u"wayland"_s : u"x11"_s);
    variables.insert(u"XDG_CONFIG_HOME"_s, display.environment().value(u"XDG_CONFIG_HOME"_s));
    if (kind.desktop == DesktopKind::GnomeShell)
        variables.insert(shellSettingsStore());
    return variables;
}
} // namespace

Session::Session(SessionKind kind)
    : m_kind(kind), m_desktop(windowManagerOf(kind), xScreenSize(kind))
{
    m_failure = m_desktop.failure();
    m_session = m_desktop;
    if (m_failure.isEmpty() &&
        !m_desktop.setActivationEnvironment(activatedServices(kind, m_desktop)))
        m_failure = u"le bus de la session ne prend pas les variables de la connexion"_s;
    if (m_failure.isEmpty() && kind.desktop == DesktopKind::Kde &&
        !kwin::startDesktopPortal(m_desktop))
        m_failure = u"le portail de Plasma ne répond pas"_s;
    if (!m_failure.isEmpty() || !kind.wayland)
        return;
    if (kind.desktop == DesktopKind::GnomeShell) {
        QList monitors{GnomeShell::Monitor{shellMonitorSize(kind.scale), kind.scale}};
        if (kind.secondScreenScale > 0)
            monitors.append({secondScreenSize, kind.secondScreenScale});
        m_shell = std::make_unique<GnomeShell>(m_desktop, monitors);
        m_failure = m_shell->failure();
        m_session = XDisplay(m_shell->clientEnvironment());
        return;
    }
    m_compositor =
        std::make_unique<Compositor>(compositorOf(kind.desktop), &m_desktop, nestedOutputSize(kind),
                                     kind.scale, kind.secondScreenScale);
    m_failure = m_compositor->failure();
    QProcessEnvironment clients = m_compositor->clientEnvironment();
    // Weston's clients reach no X server: the one it runs in is the test's, not the session's.
    if (kind.desktop == DesktopKind::Weston) {
        clients.remove(u"DISPLAY"_s);
        // Weston follows the pointer only once it has entered its window from outside: from the
        // X server's corner, beyond weston's output.
        const QSize xScreen = xScreenSize(kind);
        m_desktop.run(u"xdotool"_s, {u"mousemove"_s, QString::number(xScreen.width() - 1),
                                     QString::number(xScreen.height() - 1)});
    }
    m_session = XDisplay(clients);
    // As GNOME's settings daemon does in a scaled session: mutter shows XWayland's windows
    // unscaled, and its X clients are told the resolution to draw at instead.
    if (m_failure.isEmpty() && kind.gnome() && kind.scale != 1)
        m_session.run(u"xprop"_s,
                      {u"-root"_s, u"-f"_s, u"RESOURCE_MANAGER"_s, u"8s"_s, u"-set"_s,
                       u"RESOURCE_MANAGER"_s, u"Xft.dpi:\t%1\n"_s.arg(qRound(96 * kind.scale))});
}

QSize Session::outputSize(qsizetype screen) const
{
    if (m_shell)
        return screen == 0 ? shellMonitorSize(m_kind.scale) : secondScreenSize;
    return m_kind.wayland ? nestedOutputSize(m_kind) : xScreenSize(m_kind);
}

std::unique_ptr<QProcess> Session::startProgram(const QString &workingDirectory,
                                                const QProcessEnvironment &changed,
                                                const std::function<void()> &inChild)
{
    QProcessEnvironment environment = m_session.environment();
    environment.insert(u"XDG_SESSION_TYPE"_s, m_kind.wayland ? u"wayland"_s : u"x11"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.insert(loginVariables(m_kind.desktop, m_desktop));
    if (m_shell)
        environment.insert(shellSettingsStore());
    environment.insert(changed);
    auto program = startWithTest(environment, builtBinary(), workingDirectory, {}, inChild);
    m_programPid = program->processId();
    return program;
}

bool Session::programIsAnXClient()
{
    if (m_shell) {
        const std::optional<GnomeShell::Window> window = m_shell->windowOf(m_programPid);
        return window && window->x11;
    }
    return !m_session.findWindow(m_programPid, WindowRole::Main).isEmpty();
}

QRect Session::clientArea()
{
    if (m_kind.desktop == DesktopKind::Weston)
        return westonClientArea();
    if (m_shell)
        return shellClientArea();
    if (m_kind.wayland && !m_kind.gnome())
        return kwinWindow().area;
    const QString window = m_session.findWindow(m_programPid, WindowRole::Main);
    if (window.isEmpty())
        return {};
    return m_session.screenGeometry(window);
}

QRect Session::waitForClientArea(const std::function<bool(const QRect &)> &condition, int timeoutMs)
{
    QRect area;
    waitUntil([&] { return condition(area = clientArea()); }, timeoutMs);
    return area;
}

void Session::waitUntilActive()
{
    if (m_shell) {
        waitUntil([&] { return m_shell->hasFocus(m_programPid); }, reactionWaitMs);
        return;
    }
    if (m_kind.wayland)
        return;
    waitUntil(
        [&] {
            const QString window = m_session.findWindow(m_programPid, WindowRole::Main);
            return !window.isEmpty() &&
                   m_desktop.run(u"xdotool"_s, {u"getactivewindow"_s}).trimmed() == window;
        },
        reactionWaitMs);
}

QImage Session::screen(qsizetype screen)
{
    if (m_shell)
        return m_shell->screen(screen);
    // Compositors draw the pointer into their output, mutter even once it has left: it waits
    // on the right edge, beside all that is compared. In a drag it stays, on the title bar.
    if (!m_dragging)
        pointTo({outputSize().width() - 1, outputSize().height() / 2});
    // Mutter and muffin fade and zoom windows in, and out of maximised, for a quarter of a second.
    if (m_kind.gnome() || m_kind.desktop == DesktopKind::Cinnamon)
        QTest::qWait(700);
    const QString path = m_files.filePath(u"screen.png"_s);
    m_desktop.screenshot(
        m_kind.desktop == DesktopKind::Weston ? m_compositor->outputWindow() : u"root"_s, path);
    // KWin's outputs lie side by side.
    const QRect shown(QPoint(int(screen) * outputSize().width(), 0), outputSize(screen));
    return QImage(path).convertToFormat(QImage::Format_RGB32).copy(shown);
}

void Session::click(QPoint at, int times)
{
    pointTo(at);
    if (m_shell) {
        for (int click = 0; click < times; ++click) {
            m_shell->press(true);
            m_shell->press(false);
            QThread::msleep(80);
        }
        return;
    }
    m_desktop.run(u"xdotool"_s, {u"click"_s, u"--repeat"_s, QString::number(times), u"--delay"_s,
                                 u"80"_s, u"1"_s});
}

void Session::drag(QPoint from, QPoint to, const std::function<bool()> &arrived)
{
    // In small steps, as a hand moves: each one a new size for the window.
    constexpr int steps = 15;
    const auto button = [&](bool down) {
        if (m_shell)
            m_shell->press(down);
        else
            m_desktop.run(u"xdotool"_s, {down ? u"mousedown"_s : u"mouseup"_s, u"1"_s});
        m_dragging = down;
    };
    pointTo(from);
    button(true);
    for (int step = 1; step <= steps; ++step)
        pointTo(from + (to - from) * step / steps);
    if (arrived)
        waitUntil(
            [&] {
                pointTo(to + QPoint(1, 0));
                pointTo(to);
                return arrived();
            },
            reactionWaitMs);
    button(false);
}

QByteArray Session::clipboard()
{
    if (m_shell)
        return m_shell->clipboard();
    return m_kind.wayland ? m_session.run(u"wl-paste"_s, {u"--no-newline"_s})
                          : m_session.clipboard();
}

bool Session::chooseDarkStyle(bool dark) const
{
    if (m_shell)
        return m_shell->chooseDarkStyle(dark);
    if (m_kind.desktop == DesktopKind::Kde)
        return kwin::chooseColourScheme(m_desktop, dark ? u"BreezeDark"_s : u"BreezeLight"_s);
    return false;
}

void Session::keys(const QStringList &keys)
{
    if (m_shell) {
        m_shell->keys(keys);
        return;
    }
    m_desktop.run(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"80"_s} + keys);
}

QPoint Session::titleBar(const QRect &client) const
{
    return client.topLeft() + QPoint(int(60 * m_kind.scale), -int(12 * m_kind.scale));
}

std::optional<QPoint> Session::maximiseButton(const QRect &client) const
{
    // GNOME's title bars have only a close button. The others' end in maximise and close
    // (xfwm4's default theme, Breeze, marco's and muffin's, Qt's own), at their own spacing.
    const auto offset = [this]() -> std::optional<QPoint> {
        switch (m_kind.desktop) {
        case DesktopKind::Gnome:
        case DesktopKind::GnomeShell:
            return std::nullopt;
        case DesktopKind::Kde:
            return QPoint(-49, -19);
        case DesktopKind::Xfce:
            return QPoint(-34, -14);
        case DesktopKind::Mate:
            return QPoint(-30, -10);
        case DesktopKind::Cinnamon:
            return QPoint(-52, -19);
        case DesktopKind::Weston:
            return QPoint(-36, -15);
        }
        return std::nullopt;
    }();
    if (!offset)
        return std::nullopt;
    return client.topRight() + *offset * m_kind.scale;
}

int Session::maximisedMargin() const
{
    return m_kind.desktop == DesktopKind::Weston ? 3 : 0;
}

QString Session::maximiseKey() const
{
    switch (m_kind.desktop) {
    case DesktopKind::Gnome:
    case DesktopKind::GnomeShell:
        return u"super+Up"_s;
    case DesktopKind::Kde:
        return u"super+Prior"_s;
    case DesktopKind::Weston:
        return {};
    default:
        return u"alt+F10"_s;
    }
}

QString Session::restoreKey() const
{
    return m_kind.gnome() ? u"super+Down"_s : maximiseKey();
}

void Session::pointTo(QPoint at)
{
    if (m_shell) {
        m_shell->pointTo(at);
        return;
    }
    QStringList window;
    if (m_kind.desktop == DesktopKind::Weston)
        window = {u"--window"_s, m_compositor->outputWindow()};
    m_desktop.run(u"xdotool"_s, QStringList{u"mousemove"_s} + window +
                                    QStringList{QString::number(at.x()), QString::number(at.y())});
}

qsizetype Session::programScreen() const
{
    if (!m_shell)
        return kwinWindow().output;
    const std::optional<GnomeShell::Window> window = m_shell->windowOf(m_programPid);
    return window ? window->monitor : 0;
}

void Session::moveProgramToScreen(qsizetype screen)
{
    if (m_shell) {
        m_shell->moveToMonitor(m_programPid, screen);
        return;
    }
    // Near the output's top left corner, as a user would drop it there.
    kwin::moveWindow(m_desktop, m_files.path(), m_compositor->logPath(), m_programPid,
                     m_compositor->outputs().at(screen).logical.topLeft() + QPoint(40, 40));
}

kwin::WindowPlace Session::kwinWindow() const
{
    return kwin::windowGeometry(m_desktop, m_files.path(), m_compositor->logPath(), m_programPid,
                                m_compositor->outputs());
}

// The shell tells where the window's frame is; inside it, its client area is black, once the
// window is drawn: two pictures in a row agree.
QRect Session::shellClientArea()
{
    QRect frame;
    QImage previous;
    QImage current;
    waitUntil(
        [&] {
            const std::optional<GnomeShell::Window> window = m_shell->windowOf(m_programPid);
            const qsizetype on = window ? window->monitor : 0;
            const QRect now =
                window ? window->frame.intersected(QRect({}, outputSize(on))) : QRect();
            previous = std::exchange(current, m_shell->screen(on).copy(now));
            const bool same = now == frame && current == previous;
            frame = now;
            return same;
        },
        reactionWaitMs);
    const QRect area = blackArea(current, current.width() * 3 / 4);
    // The window shows once its title bar does, above the client area. From GNOME 44 on, a
    // program of the shell's (mutter-x11-frames) draws X clients' title bars, which on a busy
    // machine may come seconds after the window: until then the title bar takes no click.
    const bool titled = area.top() >= int(10 * m_kind.scale);
    return !frame.isEmpty() && area.width() > 400 && titled ? area.translated(frame.topLeft())
                                                            : QRect();
}

// Weston tells no client where its windows are: the window is where its black client area shows,
// once weston has drawn the rest (until then all of its output is black), and two pictures in a
// row agree.
QRect Session::westonClientArea()
{
    QImage previous;
    QImage current = screen();
    waitUntil([&] { return (previous = std::exchange(current, screen())) == current; },
              reactionWaitMs);
    const QRect area = blackArea(current);
    return area.width() > 400 && area.top() > 0 ? area : QRect();
}
