#include "desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace {

// The first line a starting server prints (its display number, its address); empty when it
// prints none in time.
QByteArray firstLine(QProcess &server)
{
    QByteArray said;
    waitUntil(
        [&] {
            server.waitForReadyRead(100);
            said += server.readAllStandardOutput();
            return said.endsWith('\n') || server.state() != QProcess::Running;
        },
        startWaitMs);
    return said.endsWith('\n') ? said.trimmed() : QByteArray();
}
} // namespace

void endWithTest(QProcess &process, const std::function<void()> &inChild)
{
    process.setChildProcessModifier([inChild] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (inChild)
            inChild();
    });
}

std::optional<QByteArray> toolOutput(const QProcessEnvironment &environment, const QString &program,
                                     const QStringList &arguments, int timeoutMs,
                                     const std::function<void()> &inChild)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString desktopFileEntry(const QString &key)
{
    QFile file(QStringLiteral(DESKTOP_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString prefix = key + u'=';
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

QString desktopFileId()
{
    return QFileInfo(QStringLiteral(DESKTOP_FILE)).completeBaseName();
}

Desktop::Desktop(WindowManager windowManager, QSize screenSize)
{
    if (!startServer(screenSize))
        return;
    // A bus of its own for every desktop: without one, the first program that asks for a bus
    // has libdbus start one that outlives the test (dbus-launch --autolaunch).
    if (!startSessionBus())
        return;
    if (windowManager == WindowManager::None)
        return;
    const bool kwin = windowManager == WindowManager::KWin;
    if ((kwin && !startGlobalShortcuts()) || !startWindowManager(windowManager))
        return;
    if (kwin)
        waitForKWinsShortcuts();
}

Desktop::~Desktop()
{
    for (QProcess *process : {&m_windowManager, &m_globalShortcuts, &m_sessionBus, &m_server}) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
    }
}

bool Desktop::startServer(QSize screenSize)
{
    // Nothing reads what the servers log: a full pipe would stall them.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    for (QProcess *process : {&m_server, &m_sessionBus, &m_globalShortcuts, &m_windowManager})
        endWithTest(*process);
    // -displayfd picks a free display and prints its number once the server accepts clients.
    const QString screen = u"%1x%2x24"_s.arg(screenSize.width()).arg(screenSize.height());
    m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, screen, u"-dpi"_s,
                               u"96"_s, u"-nolisten"_s, u"tcp"_s});
    if (!m_server.waitForStarted(startWaitMs)) {
        m_failure = u"Xvfb ne démarre pas : "_s + m_server.errorString();
        return false;
    }
    const QByteArray display = firstLine(m_server);
    if (display.isEmpty()) {
        m_failure = u"Xvfb n'a pas donné de numéro d'écran"_s;
        return false;
    }

    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(u"DISPLAY"_s, u":"_s + QString::fromLatin1(display));
    m_environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    m_environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtimeDir.path());
    for (const QString &name :
         {u"WAYLAND_DISPLAY"_s, u"QT_SCALE_FACTOR"_s, u"QT_SCREEN_SCALE_FACTORS"_s})
        m_environment.remove(name);
    return true;
}

// Started once the display is known: KWin's bus starts kglobalaccel, and the accessibility bus
// starts on it when first asked for, both of which need it.
bool Desktop::startSessionBus()
{
    m_sessionBus.setProcessEnvironment(m_environment);
    // Seen once in a busy sanitizer run: the bus ended at once. Like a window manager, it gets a
    // few tries, and what it said when it never starts.
    QByteArray address;
    for (int attempt = 0; attempt < 3 && address.isEmpty(); ++attempt) {
        m_sessionBus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address"_s});
        address = firstLine(m_sessionBus);
        if (address.isEmpty()) {
            m_sessionBus.kill();
            m_sessionBus.waitForFinished();
        }
    }
    if (address.isEmpty()) {
        m_failure = u"dbus-daemon ne démarre pas : "_s + m_sessionBus.errorString() + u" "_s +
                    QString::fromLocal8Bit(m_sessionBus.readAllStandardError().right(2000));
        return false;
    }
    m_environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, QString::fromLatin1(address));
    // The desktops' settings of this test only, not the user's.
    m_environment.insert(u"XDG_CONFIG_HOME"_s, m_runtimeDir.filePath(u"config"_s));
    return true;
}

// Plasma 6's session starts the global shortcuts' daemon, kglobalacceld, as its autostart file
// says, before KWin registers its keys there; Plasma 5's KWin brings kglobalaccel5 up itself.
bool Desktop::startGlobalShortcuts()
{
    QFile autostart(u"/etc/xdg/autostart/kglobalacceld.desktop"_s);
    if (!autostart.open(QIODevice::ReadOnly))
        return true;
    const QString command =
        QRegularExpression(u"^Exec=(\\S+)"_s, QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(autostart.readAll()))
            .captured(1);
    m_globalShortcuts.setProcessEnvironment(m_environment);
    m_globalShortcuts.setStandardOutputFile(QProcess::nullDevice());
    m_globalShortcuts.setStandardErrorFile(QProcess::nullDevice());
    m_globalShortcuts.start(command, {});
    const bool up = waitUntil(
        [this] {
            return run(u"dbus-send"_s,
                       {u"--session"_s, u"--print-reply"_s, u"--dest=org.freedesktop.DBus"_s,
                        u"/"_s, u"org.freedesktop.DBus.NameHasOwner"_s,
                        u"string:org.kde.kglobalaccel"_s})
                .contains("boolean true");
        },
        startWaitMs / 2);
    if (!up)
        m_failure = command + u" ne démarre pas"_s;
    return up;
}

// KWin's keys work once the shortcuts' daemon holds them, which on a busy machine may come some
// seconds after KWin manages the screen.
void Desktop::waitForKWinsShortcuts()
{
    const bool held = waitUntil(
        [this] {
            return run(u"dbus-send"_s,
                       {u"--session"_s, u"--print-reply"_s, u"--dest=org.kde.kglobalaccel"_s,
                        u"/component/kwin"_s, u"org.kde.kglobalaccel.Component.shortcutNames"_s})
                .contains("\"Window Maximize\"");
        },
        startWaitMs);
    if (!held)
        m_failure = u"KWin n'a pas enregistré ses raccourcis"_s;
}

bool Desktop::startWindowManager(WindowManager windowManager)
{
    const auto [program, arguments] = [windowManager]() -> std::pair<QString, QStringList> {
        switch (windowManager) {
        case WindowManager::Mutter:
            return {u"mutter"_s, {u"--x11"_s, u"--replace"_s, u"--sm-disable"_s}};
        case WindowManager::KWin:
            return {u"kwin_x11"_s, {u"--replace"_s}};
        case WindowManager::Xfwm4:
            return {u"xfwm4"_s, {u"--replace"_s, u"--compositor=off"_s}};
        case WindowManager::Marco:
            return {u"marco"_s, {u"--replace"_s, u"--no-composite"_s}};
        case WindowManager::Muffin:
            return {u"muffin"_s, {u"--replace"_s, u"--x11"_s}};
        case WindowManager::I3:
            return {u"i3"_s, {u"-c"_s, u"/dev/null"_s}};
        default:
            return {u"openbox"_s, {}};
        }
    }();
    // Now and then, with other desktops starting beside it, a window manager does not take the
    // display: give it a few tries, and say what it said when it never does.
    const QString log = m_runtimeDir.filePath(program + u".log"_s);
    m_windowManager.setProcessEnvironment(m_environment);
    m_windowManager.setStandardOutputFile(log, QIODevice::Append);
    m_windowManager.setStandardErrorFile(log, QIODevice::Append);
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_windowManager.start(program, arguments);
        const bool managing = waitUntil(
            [this] {
                return run(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
                    .contains("window id");
            },
            startWaitMs / 2);
        if (managing)
            return true;
        m_windowManager.kill();
        m_windowManager.waitForFinished();
    }
    QFile said(log);
    said.open(QIODevice::ReadOnly);
    m_failure =
        program + u" ne démarre pas : "_s + QString::fromLocal8Bit(said.readAll().right(2000));
    return false;
}

QByteArray Desktop::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    return toolOutput(m_environment, program, arguments, timeoutMs).value_or(QByteArray());
}

QByteArray Desktop::runIn(const QProcessEnvironment &environment, const QString &program,
                          const QStringList &arguments)
{
    return toolOutput(environment, program, arguments).value_or(QByteArray());
}

bool Desktop::succeeds(const QString &program, const QStringList &arguments)
{
    return toolOutput(m_environment, program, arguments).has_value();
}

QString Desktop::findWindow(qint64 pid, WindowRole role, const QProcessEnvironment &environment)
{
    // By its process, never by its title: a window manager's frame may carry the same title,
    // as mutter's frames client does since mutter 44.
    const QStringList windows = QString::fromLatin1(toolOutput(environment, u"xdotool"_s,
                                                               {u"search"_s, u"--onlyvisible"_s,
                                                                u"--pid"_s, QString::number(pid)})
                                                        .value_or(QByteArray()))
                                    .split(u'\n', Qt::SkipEmptyParts);
    for (const QString &window : windows) {
        const QByteArray transient =
            toolOutput(environment, u"xprop"_s, {u"-id"_s, window, u"WM_TRANSIENT_FOR"_s})
                .value_or(QByteArray());
        if (transient.contains("window id") == (role == WindowRole::Box))
            return window;
    }
    return {};
}

QString Desktop::waitForWindow(qint64 pid, WindowRole role)
{
    QString window;
    waitUntil([&] { return !(window = findWindow(pid, role, m_environment)).isEmpty(); },
              startWaitMs);
    return window;
}

bool Desktop::isVisible(const QString &window)
{
    return run(u"xwininfo"_s, {u"-id"_s, window}).contains("IsViewable");
}

QSize Desktop::clientSize(const QString &window)
{
    return screenGeometry(window, m_environment).size();
}

QRect Desktop::screenGeometry(const QString &window, const QProcessEnvironment &environment)
{
    const QString info = QString::fromLatin1(runIn(environment, u"xwininfo"_s, {u"-id"_s, window}));
    auto field = [&](const QString &name) {
        return QRegularExpression(name + u":\\s+(-?\\d+)"_s).match(info).captured(1).toInt();
    };
    return {field(u"Absolute upper-left X"_s), field(u"Absolute upper-left Y"_s), field(u"Width"_s),
            field(u"Height"_s)};
}

void Desktop::keys(const QString &window, const QStringList &keys)
{
    run(u"xdotool"_s,
        QStringList{u"windowactivate"_s, u"--sync"_s, window, u"key"_s, u"--delay"_s, u"50"_s} +
            keys);
}

void Desktop::type(const QString &window, const QString &text)
{
    run(u"xdotool"_s,
        {u"windowactivate"_s, u"--sync"_s, window, u"type"_s, u"--delay"_s, u"50"_s, text});
}

void Desktop::click(const QString &window, QPoint position)
{
    run(u"xdotool"_s,
        {u"windowactivate"_s, u"--sync"_s, window, u"mousemove"_s, u"--window"_s, window,
         QString::number(position.x()), QString::number(position.y()), u"click"_s, u"1"_s});
}

QByteArray Desktop::clipboard()
{
    return run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s});
}

void Desktop::setClipboard(const QByteArray &text)
{
    // xclip goes to the background and serves the selection until another program takes it.
    QProcess xclip;
    xclip.setProcessEnvironment(m_environment);
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s});
    xclip.write(text);
    xclip.closeWriteChannel();
    xclip.waitForFinished();
    waitUntil([&] { return clipboard() == text; }, reactionWaitMs);
}

std::unique_ptr<QProcess> Desktop::start(const QString &program, const QString &workingDirectory,
                                         const QProcessEnvironment &extra,
                                         const QStringList &arguments,
                                         const std::function<void()> &inChild)
{
    QProcessEnvironment environment = m_environment;
    environment.insert(extra);
    return startIn(environment, program, workingDirectory, arguments, inChild);
}

std::unique_ptr<QProcess> Desktop::startIn(const QProcessEnvironment &environment,
                                           const QString &program, const QString &workingDirectory,
                                           const QStringList &arguments,
                                           const std::function<void()> &inChild)
{
    auto process = std::make_unique<QProcess>();
    endWithTest(*process, inChild);
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(workingDirectory);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    process->waitForStarted();
    return process;
}

void Desktop::screenshot(const QString &window, const QString &path)
{
    run(u"import"_s, {u"-window"_s, window, path});
}
