#include "session.h"

#include "runningprogram.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The nested compositors' screen, in device pixels, with room for the window and its title bar
// at the scale, inside the X server's; an X session has the whole X server's.
QSize nestedOutputSize(double scale)
{
    return scale <= 1.5 ? QSize(1000, 700) : QSize(1400, 1000);
}

QSize xScreenSize(double scale)
{
    return scale <= 1.5 ? QSize(1024, 768) : QSize(1600, 1200);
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
    }
    return WindowManager::None;
}
} // namespace

Session::Session(SessionKind kind)
    : m_kind(kind), m_desktop(windowManagerOf(kind), xScreenSize(kind.scale))
{
    m_failure = m_desktop.failure();
    m_inner = m_desktop.environment();
    if (!m_failure.isEmpty() || !kind.wayland)
        return;
    m_compositor =
        std::make_unique<Compositor>(kind.gnome() ? CompositorKind::Mutter : CompositorKind::KWin,
                                     &m_desktop, nestedOutputSize(kind.scale), kind.scale);
    m_failure = m_compositor->failure();
    m_inner = m_compositor->clientEnvironment();
    // As GNOME's settings daemon does in a scaled session: mutter shows XWayland's windows
    // unscaled, and its X clients are told the resolution to draw at instead.
    if (m_failure.isEmpty() && kind.gnome() && kind.scale != 1)
        m_desktop.runIn(m_inner, u"xprop"_s,
                        {u"-root"_s, u"-f"_s, u"RESOURCE_MANAGER"_s, u"8s"_s, u"-set"_s,
                         u"RESOURCE_MANAGER"_s, u"Xft.dpi:\t%1\n"_s.arg(qRound(96 * kind.scale))});
}

QSize Session::outputSize() const
{
    return m_kind.wayland ? nestedOutputSize(m_kind.scale) : xScreenSize(m_kind.scale);
}

std::unique_ptr<QProcess> Session::startProgram(const QString &workingDirectory,
                                                const QProcessEnvironment &changed,
                                                const std::function<void()> &inChild)
{
    QProcessEnvironment environment = m_inner;
    environment.insert(u"XDG_SESSION_TYPE"_s, m_kind.wayland ? u"wayland"_s : u"x11"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.insert(changed);
    auto program =
        Desktop::startIn(environment, RunningProgram::builtBinary(), workingDirectory, {}, inChild);
    m_programPid = program->processId();
    return program;
}

bool Session::programIsAnXClient()
{
    return !m_desktop.findWindow(m_programPid, WindowRole::Main, m_inner).isEmpty();
}

QRect Session::clientArea()
{
    if (m_kind.wayland && !m_kind.gnome())
        return kwinClientArea();
    const QString window = m_desktop.findWindow(m_programPid, WindowRole::Main, m_inner);
    if (window.isEmpty())
        return {};
    return m_desktop.screenGeometry(window, m_inner);
}

QRect Session::waitForClientArea(const std::function<bool(const QRect &)> &condition, int timeoutMs)
{
    QRect area;
    waitUntil([&] { return condition(area = clientArea()); }, timeoutMs);
    return area;
}

void Session::waitUntilActive()
{
    if (m_kind.wayland)
        return;
    waitUntil(
        [&] {
            const QString window = m_desktop.findWindow(m_programPid, WindowRole::Main, m_inner);
            return !window.isEmpty() &&
                   m_desktop.run(u"xdotool"_s, {u"getactivewindow"_s}).trimmed() == window;
        },
        reactionWaitMs);
}

QImage Session::screen()
{
    // Compositors draw the pointer into their output, mutter even once it has left: it waits
    // on the right edge, beside all that is compared.
    pointTo({outputSize().width() - 1, outputSize().height() / 2});
    // Mutter and muffin fade and zoom windows in, and out of maximised, for a quarter of a second.
    if (m_kind.gnome() || m_kind.desktop == DesktopKind::Cinnamon)
        QTest::qWait(700);
    const QString path = m_files.filePath(u"screen.png"_s);
    m_desktop.run(u"import"_s, {u"-window"_s, u"root"_s, path});
    return QImage(path).convertToFormat(QImage::Format_RGB32).copy(QRect({}, outputSize()));
}

void Session::click(QPoint at, int times)
{
    pointTo(at);
    m_desktop.run(u"xdotool"_s, {u"click"_s, u"--repeat"_s, QString::number(times), u"--delay"_s,
                                 u"80"_s, u"1"_s});
}

void Session::drag(QPoint from, QPoint to)
{
    // In small steps, as a hand moves: each one a new size for the window.
    constexpr int steps = 15;
    pointTo(from);
    m_desktop.run(u"xdotool"_s, {u"mousedown"_s, u"1"_s});
    for (int step = 1; step <= steps; ++step)
        pointTo(from + (to - from) * step / steps);
    m_desktop.run(u"xdotool"_s, {u"mouseup"_s, u"1"_s});
}

QByteArray Session::clipboard()
{
    return m_kind.wayland
               ? m_desktop.runIn(m_inner, u"wl-paste"_s, {u"--no-newline"_s})
               : m_desktop.runIn(m_inner, u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s});
}

void Session::keys(const QStringList &keys)
{
    m_desktop.run(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"80"_s} + keys);
}

QPoint Session::titleBar(const QRect &client) const
{
    return client.topLeft() + QPoint(int(60 * m_kind.scale), -int(12 * m_kind.scale));
}

std::optional<QPoint> Session::maximiseButton(const QRect &client) const
{
    // GNOME's title bars have only a close button. The others' end in maximise and close
    // (xfwm4's default theme, Breeze, marco's and muffin's), at their own spacing.
    const auto offset = [this]() -> std::optional<QPoint> {
        switch (m_kind.desktop) {
        case DesktopKind::Gnome:
            return std::nullopt;
        case DesktopKind::Kde:
            return QPoint(-49, -19);
        case DesktopKind::Xfce:
            return QPoint(-34, -14);
        case DesktopKind::Mate:
            return QPoint(-30, -10);
        case DesktopKind::Cinnamon:
            return QPoint(-52, -19);
        }
        return std::nullopt;
    }();
    if (!offset)
        return std::nullopt;
    return client.topRight() + *offset * m_kind.scale;
}

QString Session::maximiseKey() const
{
    switch (m_kind.desktop) {
    case DesktopKind::Gnome:
        return u"super+Up"_s;
    case DesktopKind::Kde:
        return u"super+Prior"_s;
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
    m_desktop.run(u"xdotool"_s, {u"mousemove"_s, QString::number(at.x()), QString::number(at.y())});
}

// KWin tells where its windows are to a script of its own, which prints it in its log.
QRect Session::kwinClientArea()
{
    const QString script = m_files.filePath(u"where.js"_s);
    QFile file(script);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // KWin 6 calls the list windowList(), KWin 5 clientList().
    file.write(uR"(const windows = workspace.windowList ? workspace.windowList()
                                         : workspace.clientList();
for (const w of windows)
    if (w.pid == %1)
        print('algaradix-at', w.bufferGeometry.x, w.bufferGeometry.y,
              w.bufferGeometry.width, w.bufferGeometry.height);
print('algaradix-done');
)"_s.arg(m_programPid)
                   .toUtf8());
    file.close();
    auto call = [&](const QString &method, const QStringList &arguments) {
        m_desktop.run(u"dbus-send"_s,
                      QStringList{u"--session"_s, u"--print-reply"_s, u"--dest=org.kde.KWin"_s,
                                  u"/Scripting"_s, u"org.kde.kwin.Scripting."_s + method} +
                          arguments);
    };
    QFile log(m_compositor->logPath());
    log.open(QIODevice::ReadOnly);
    const qint64 before = log.size();
    call(u"unloadScript"_s, {u"string:where"_s});
    call(u"loadScript"_s, {u"string:"_s + script, u"string:where"_s});
    call(u"start"_s, {});
    QByteArray said;
    waitUntil(
        [&] {
            log.seek(before);
            said = log.readAll();
            return said.contains("algaradix-done");
        },
        reactionWaitMs);
    const auto match = QRegularExpression(u"algaradix-at (\\S+) (\\S+) (\\S+) (\\S+)"_s)
                           .match(QString::fromLatin1(said));
    if (!match.hasMatch())
        return {};
    auto device = [&](int index) {
        return qRound(match.captured(index).toDouble() * m_kind.scale);
    };
    return {device(1), device(2), device(3), device(4)};
}
