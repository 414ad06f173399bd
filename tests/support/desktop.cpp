#include "desktop.h"

#include "kwin.h"

#include <QFile>
#include <QFileInfo>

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
    if (kwin && !(m_failure = kwin::startGlobalShortcuts(m_globalShortcuts, *this)).isEmpty())
        return;
    if (startWindowManager(windowManager) && kwin)
        m_failure = kwin::waitForShortcuts(*this);
}

Desktop::~Desktop()
{
    for (QProcess *process : {&m_windowManager, &m_globalShortcuts, &m_sessionBus, &m_server})
        stopProcess(*process);
    if (m_server.state() != QProcess::NotRunning)
        m_displayLock.keepForGood();
}

bool Desktop::startServer(QSize screenSize)
{
    // Nothing reads what the servers log: a full pipe would stall them.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    for (QProcess *process : {&m_server, &m_sessionBus, &m_globalShortcuts, &m_windowManager})
        endWithTest(*process);
    if (m_displayLock.number() < 0) {
        m_failure = u"no display number is free for Xvfb"_s;
        return false;
    }
    // On the display kept for it; -displayfd prints the number once the server accepts clients.
    // Never reset: an X server left by its last client starts anew, and drops a client whose
    // connection it was setting up meanwhile, as when a test's tool leaves while the program
    // starts on a server without a window manager.
    const QString screen = u"%1x%2x24"_s.arg(screenSize.width()).arg(screenSize.height());
    m_server.start(u"Xvfb"_s, {u":"_s + QString::number(m_displayLock.number()), u"-displayfd"_s,
                               u"1"_s, u"-noreset"_s, u"-screen"_s, u"0"_s, screen, u"-dpi"_s,
                               u"96"_s, u"-nolisten"_s, u"tcp"_s});
    if (!m_server.waitForStarted(startWaitMs)) {
        m_failure = u"Xvfb does not start: "_s + m_server.errorString();
        return false;
    }
    const QByteArray display = firstLine(m_server);
    if (display.isEmpty()) {
        m_failure = u"Xvfb gave no display number"_s;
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
        m_failure = u"dbus-daemon does not start: "_s + m_sessionBus.errorString() + u" "_s +
                    QString::fromLocal8Bit(m_sessionBus.readAllStandardError().right(2000));
        return false;
    }
    m_environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, QString::fromLatin1(address));
    // The desktops' settings of this test only, not the user's.
    m_environment.insert(u"XDG_CONFIG_HOME"_s, m_runtimeDir.filePath(u"config"_s));
    return true;
}

bool Desktop::startWindowManager(WindowManager windowManager)
{
    // Openbox takes the display before it listens to it: a window mapped in between waits, not
    // managed, for whatever next event wakes openbox. It is ready once it runs its startup
    // command.
    const QString ready = m_runtimeDir.filePath(u"openbox-ready"_s);
    const auto [program, arguments] = [&]() -> std::pair<QString, QStringList> {
        switch (windowManager) {
        case WindowManager::Mutter:
            return {u"mutter"_s, {u"--x11"_s, u"--replace"_s, u"--sm-disable"_s}};
        case WindowManager::KWin:
            return kwin::x11WindowManager();
        case WindowManager::Xfwm4:
            return {u"xfwm4"_s, {u"--replace"_s, u"--compositor=off"_s}};
        case WindowManager::Marco:
            return {u"marco"_s, {u"--replace"_s, u"--no-composite"_s}};
        case WindowManager::Muffin:
            return {u"muffin"_s, {u"--replace"_s, u"--x11"_s}};
        case WindowManager::I3:
            return {u"i3"_s, {u"-c"_s, u"/dev/null"_s}};
        default:
            return {u"openbox"_s, {u"--startup"_s, u"touch '%1'"_s.arg(ready)}};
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
            [&] {
                return run(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
                           .contains("window id") &&
                       (windowManager != WindowManager::Openbox || QFile::exists(ready));
            },
            startWaitMs / 2);
        if (managing)
            return true;
        m_windowManager.kill();
        m_windowManager.waitForFinished();
    }
    m_failure = program + u" does not start: "_s + tailOfLog(log);
    return false;
}

QString Desktop::stateFor(qint64 pid) const
{
    const auto runs = [](const QProcess &process) {
        return process.state() != QProcess::NotRunning ? u"runs"_s : u"ended"_s;
    };
    const QString display = m_environment.value(u"DISPLAY"_s);
    QStringList listeners;
    for (const QString &line : QString::fromLocal8Bit(run(u"ss"_s, {u"-xlp"_s})).split(u'\n')) {
        if (line.contains(u"X11-unix/X"_s + display.mid(1) + u' '))
            listeners << line.simplified();
    }
    // Its socket, which another server ending may have taken with it.
    const QString socket = u"/tmp/.X11-unix/X"_s + display.mid(1);
    listeners << (QFile::exists(socket) ? socket + u" there"_s : socket + u" gone"_s);
    return u"Xvfb %1 (pid %2) %3; the window manager %4; listening on it: %5; the program's "
           "windows: %6"_s.arg(display)
               .arg(m_server.processId())
               .arg(runs(m_server), runs(m_windowManager), listeners.join(u" | "_s),
                    QString::fromLatin1(
                        run(u"xdotool"_s, {u"search"_s, u"--pid"_s, QString::number(pid)}))
                        .simplified());
}

std::unique_ptr<QProcess> Desktop::start(const QString &program, const QString &workingDirectory,
                                         const QProcessEnvironment &extra,
                                         const QStringList &arguments,
                                         const std::function<void()> &inChild)
{
    QProcessEnvironment environment = m_environment;
    environment.insert(extra);
    return startWithTest(environment, program, workingDirectory, arguments, inChild);
}

bool Desktop::setActivationEnvironment(const QProcessEnvironment &variables) const
{
    QStringList assignments;
    for (const QString &name : variables.keys())
        assignments << name + u'=' + variables.value(name);
    return succeeds(u"dbus-update-activation-environment"_s, assignments);
}
