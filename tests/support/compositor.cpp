/*
 * Starts one of four Wayland compositors and builds m_clients, the environment through which tools
 * and programs reach it. The constructor does all the starting: the start function for the kind
 * launches m_process, waits for its Wayland socket and records that socket in m_clients; for
 * mutter and KWin the X display of their session then replaces the Desktop's. A start that goes
 * wrong leaves its message in m_failure, so failure() is to be read before run() or start(). When
 * root tests sway, the compositor and its clients run as nobody, from copies kept in m_files.
 */
#include "compositor.h"

#include "builtprogram.h"
#include "isolatedenvironment.h"
#include "kwin.h"
#include "nobody.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The copies nobody runs as root's stand-in: nobody cannot enter a checkout in root's home folder
// (mode 0700).
QString copiedInto(const QString &dir, const QString &file)
{
    QDir().mkpath(dir);
    QString copy = QDir(dir).filePath(QFileInfo(file).fileName());
    QFile::copy(file, copy);
    return copy;
}

// The program, its data and the files that the sanitizers' settings name, copied into `dir`,
// which anyone may read, and `environment` naming the copies; the program's copy.
QString copyForNobody(const QString &dir, QProcessEnvironment &environment)
{
    QDir().mkpath(dir);
    // This gives mode 0705: nobody, who is neither the owner nor meant to write here, can list and
    // enter the folder.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadOther | QFile::ExeOther);
    // bin and share/algaradix lie side by side as in the build, since the data is looked up at
    // ../share/algaradix from the binary's folder.
    QString program = copiedInto(dir + u"/bin"_s, builtBinary());
    const QDir data(builtDataDir());
    for (const QString &file : data.entryList(QDir::Files))
        copiedInto(dir + u"/share/algaradix"_s, data.filePath(file));

    // Each library is copied and the list rebuilt in the same order: /a/x.so:/b/y.so becomes
    // preload/x.so:preload/y.so under `dir`.
    QStringList preloaded = environment.value(u"LD_PRELOAD"_s).split(u':', Qt::SkipEmptyParts);
    for (QString &library : preloaded)
        library = copiedInto(dir + u"/preload"_s, library);
    if (!preloaded.isEmpty())
        environment.insert(u"LD_PRELOAD"_s, preloaded.join(u':'));
    QString leakOptions = environment.value(u"LSAN_OPTIONS"_s);
    // The capture stops at the ':' that separates options, so in
    // suppressions=/a/leaks.txt:verbosity=1 the path alone is replaced and the rest stays.
    const auto suppressions = QRegularExpression(u"suppressions=([^:]+)"_s).match(leakOptions);
    if (suppressions.hasMatch()) {
        leakOptions.replace(suppressions.capturedStart(1), suppressions.capturedLength(1),
                            copiedInto(dir, suppressions.captured(1)));
        environment.insert(u"LSAN_OPTIONS"_s, leakOptions);
    }
    return program;
}

void runAsNobody()
{
    // This runs in the child before its program. If the change of user fails, the child ends there
    // instead of going on as root; _exit skips the exit handlers and buffers inherited from the
    // test.
    if (!becomeNobody())
        ::_exit(126);
}

// What mutter and KWin start once their X server (XWayland) is up: it writes the session's
// environment into `file`, where the test reads the X server's address, then watches that server
// until it goes, with the compositor, so that nothing of it outlives the test.
QString sessionCommand(const QString &file)
{
    // env has finished writing before xprop starts, and exec puts xprop in the shell's place. The
    // path stands in single quotes, so it may hold spaces but no single quote.
    return u"env > '%1'; exec xprop -root -spy > /dev/null"_s.arg(file);
}

// The Wayland socket a nested compositor opens, in the test's runtime folder.
QString socketName()
{
    // The process id keeps tests running at once apart: process 4711 gets algaradix-4711. Two
    // nested compositors of one test would need a Desktop each, as they would ask for the same
    // name.
    return u"algaradix-%1"_s.arg(QCoreApplication::applicationPid());
}
} // namespace

Compositor::Compositor(CompositorKind kind, Desktop *desktop, QSize outputSize, double scale,
                       double secondOutputScale)
    : m_kind(kind), m_desktop(desktop), m_programBinary(builtBinary())
{
    // A null desktop suits sway alone; the other three starts dereference it.
    if (m_desktop && !m_desktop->failure().isEmpty()) {
        m_failure = m_desktop->failure();
        return;
    }
    switch (kind) {
    case CompositorKind::Weston:
        startWeston(outputSize);
        break;
    case CompositorKind::Mutter:
        startMutter(outputSize, scale);
        break;
    case CompositorKind::KWin:
        startKWin(outputSize,
                  secondOutputScale > 0 ? QList{scale, secondOutputScale} : QList{scale});
        break;
    case CompositorKind::Sway:
        startSway();
        break;
    }
}

Compositor::~Compositor()
{
    // The destructor's body runs before the members go, so the compositor is stopped while m_files
    // still holds its log and files.
    stopProcess(m_process);
}

std::optional<QByteArray> Compositor::run(const QString &program, const QStringList &arguments,
                                          int timeoutMs) const
{
    return toolOutput(m_clients, program, arguments, timeoutMs, asItsUser());
}

std::unique_ptr<QProcess> Compositor::start(const QString &program, const QString &workingDirectory,
                                            const QProcessEnvironment &extra) const
{
    QProcessEnvironment environment = m_clients;
    // Inserted last, `extra` wins over the session's value for the same variable.
    environment.insert(extra);
    return startWithTest(environment, program, workingDirectory, {}, asItsUser());
}

std::function<void()> Compositor::asItsUser() const
{
    return m_kind == CompositorKind::Sway ? std::function<void()>(runAsNobody)
                                          : std::function<void()>();
}

bool Compositor::giveToTheUser(const QString &dir) const
{
    // There are three ways to succeed: the compositor is not sway, the test is not root, or the
    // chown works. The group argument is chown's -1, which leaves the group unchanged.
    return m_kind != CompositorKind::Sway || ::geteuid() != 0 ||
           ::chown(QFile::encodeName(dir), nobody, ~gid_t(0)) == 0;
}

void Compositor::startProcess(const QString &program, const QStringList &arguments,
                              const QProcessEnvironment &environment)
{
    // QProcess takes its environment and redirections at launch, so they are set before start().
    m_process.setProcessEnvironment(environment);
    endWithTest(m_process, asItsUser());
    m_process.setStandardOutputFile(m_log);
    m_process.setStandardErrorFile(m_log);
    m_process.start(program, arguments);
}

bool Compositor::waitForSocket(const QString &name)
{
    const QString path = QDir(m_clients.value(u"XDG_RUNTIME_DIR"_s)).filePath(name);
    if (waitUntil([&] { return QFile::exists(path); }, startWaitMs)) {
        // Clients learn the name once the socket exists. The nested compositors were launched with
        // an environment copied before this, so they do not get their own socket as
        // WAYLAND_DISPLAY.
        m_clients.insert(u"WAYLAND_DISPLAY"_s, name);
        return true;
    }
    m_failure = m_process.program() + u" ne démarre pas : "_s + log();
    return false;
}

void Compositor::startWeston(QSize outputSize)
{
    const QString socket = socketName();
    m_clients = m_desktop->environment();
    startProcess(u"weston"_s,
                 {u"--backend=x11-backend.so"_s, u"--socket="_s + socket,
                  u"--width=%1"_s.arg(outputSize.width()),
                  u"--height=%1"_s.arg(outputSize.height()), u"--idle-time=0"_s},
                 m_clients);
    if (!waitForSocket(socket))
        return;
    // Weston names its window only in _NET_WM_NAME, which xdotool does not search.
    const bool shows = waitUntil(
        [&] {
            // Each try overwrites the member, which stays empty if no window shows in time.
            m_outputWindow =
                QString::fromLatin1(m_desktop
                                        ->run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s,
                                                             u"--class"_s, u"^weston"_s})
                                        .trimmed());
            return !m_outputWindow.isEmpty();
        },
        startWaitMs);
    if (!shows)
        m_failure = u"weston ne montre pas sa fenêtre"_s;
}

void Compositor::startMutter(QSize outputSize, double scale)
{
    const QString socket = socketName();
    m_clients = m_desktop->environment();
    // A copy, so that the settings for the dummy monitor reach mutter but not the clients started
    // later from m_clients.
    QProcessEnvironment environment = m_clients;
    environment.insert(u"MUTTER_DEBUG_DUMMY_MODE_SPECS"_s,
                       u"%1x%2"_s.arg(outputSize.width()).arg(outputSize.height()));
    environment.insert(u"MUTTER_DEBUG_DUMMY_MONITOR_SCALES"_s, QString::number(scale));
    startProcess(u"mutter"_s,
                 {u"--nested"_s, u"--wayland"_s, u"--wayland-display"_s, socket, u"--"_s, u"sh"_s,
                  u"-c"_s, sessionCommand(m_files.filePath(u"session"_s))},
                 environment);
    // If the socket never comes, && skips the session and waitForSocket()'s message, with the log,
    // is kept.
    if (waitForSocket(socket) && !takeSessionsXServer())
        m_failure = u"mutter ne lance pas sa session"_s;
}

// Its clients find the X server of the session, XWayland, where the program is to open unless
// it chooses Wayland.
bool Compositor::takeSessionsXServer()
{
    QFile session(m_files.filePath(u"session"_s));
    QByteArray written;
    const bool whole = waitUntil(
        [&] {
            if (session.open(QIODevice::ReadOnly)) {
                written = session.readAll();
                session.close();
            }
            // The file may be read while env is still writing it, hence the wait for a final
            // newline. The newline before DISPLAY= keeps WAYLAND_DISPLAY= from passing for it.
            return written.contains("\nDISPLAY=") && written.endsWith('\n');
        },
        startWaitMs);
    if (!whole)
        return false;
    // The value from the Desktop belongs to the outer X server. It goes first, so that the loop
    // below can put the session's own in its place, or leave none.
    m_clients.remove(u"XAUTHORITY"_s);
    for (const QByteArray &line : written.split('\n')) {
        for (const char *name : {"DISPLAY=", "XAUTHORITY="}) {
            // A variable with an empty value is skipped. DISPLAY=:1 is stored as the name DISPLAY,
            // its '=' chopped off, and the value :1.
            if (line.startsWith(name) && line.size() > qsizetype(qstrlen(name)))
                m_clients.insert(QString::fromLatin1(name).chopped(1),
                                 QString::fromLocal8Bit(line.mid(qsizetype(qstrlen(name)))));
        }
    }
    return true;
}

void Compositor::startKWin(QSize outputSize, const QList<double> &scales)
{
    const QString socket = socketName();
    m_clients = m_desktop->environment();
    const auto [program, arguments, scaleOnceRunning] =
        kwin::waylandCompositor(m_files.path(), *m_desktop, socket, outputSize, scales,
                                sessionCommand(m_files.filePath(u"session"_s)));
    QProcessEnvironment environment = m_clients;
    kwin::prepareEnvironment(environment);
    startProcess(program, arguments, environment);
    if (!waitForSocket(socket))
        return;
    if (!takeSessionsXServer()) {
        m_failure = u"KWin ne lance pas XWayland"_s;
        return;
    }
    // Unless the outputs are to be arranged in the running KWin, one output is described from what
    // was asked: 1000x700 device pixels at scale 2 make a 500x350 rectangle at 0,0.
    const std::optional<QList<kwin::Output>> outputs =
        scaleOnceRunning
            ? kwin::arrangeOutputs(m_clients, scales)
            : QList{kwin::Output{
                  {}, QRect(QPoint(0, 0), outputSize / scales.first()), scales.first()}};
    if (!outputs) {
        m_failure = u"kscreen-doctor ne met pas les écrans de KWin aux échelles voulues"_s;
        return;
    }
    // Set before the windows are placed, as placeOutputWindows() counts them.
    m_outputs = *outputs;
    if (!placeOutputWindows(outputSize))
        m_failure = u"les fenêtres des écrans de KWin ne se placent pas côte à côte"_s;
}

// KWin opens a window of the X server for each of its outputs, all at its top left corner, in
// the order of its outputs: they are placed side by side, as the outputs lie.
bool Compositor::placeOutputWindows(QSize outputSize)
{
    if (m_outputs.size() < 2)
        return true;
    const QStringList windows = m_desktop->topLevelWindows();
    // Windows and outputs are matched by index alone, which holds only if there are as many of one
    // as of the other.
    if (windows.size() != m_outputs.size())
        return false;
    // The first window stays at the left edge; with outputs 1000 pixels wide, the second goes to x
    // = 1000. The step is in device pixels, whatever the scales.
    for (qsizetype index = 1; index < windows.size(); ++index)
        m_desktop->run(u"xdotool"_s, {u"windowmove"_s, windows[index],
                                      QString::number(index * outputSize.width()), u"0"_s});
    return true;
}

// Headless, with no clipboard manager and nothing of the caller's desktop: its own runtime
// folder, which is nobody's when the test is root.
void Compositor::startSway()
{
    m_clients = isolatedEnvironment();
    const QString runtimeDir = m_files.filePath(u"runtime"_s);
    QDir().mkpath(runtimeDir);
    // The XDG base directory specification wants the runtime folder owned by its user, with mode
    // 0700.
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!giveToTheUser(runtimeDir)) {
        m_failure = u"le dossier de sway ne peut être donné à nobody"_s;
        return;
    }
    if (::geteuid() == 0) {
        // Mode 0701 lets nobody pass through to the paths it is given inside, without listing the
        // folder.
        QFile::setPermissions(m_files.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ExeOther);
        // This also rewrites the sanitizers' paths in m_clients, so it comes before `headless` is
        // copied from it: sway and its clients both need files that nobody can read.
        m_programBinary = copyForNobody(m_files.filePath(u"nobody"_s), m_clients);
    }
    m_clients.insert(u"XDG_RUNTIME_DIR"_s, runtimeDir);
    const QString config = m_files.filePath(u"sway.conf"_s);
    // Opening it for writing creates an empty file; named with --config, it keeps sway from
    // loading the user's or the system's configuration.
    QFile(config).open(QIODevice::WriteOnly);
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // The WLR_ settings go to sway through this copy and stay out of the clients' environment.
    QProcessEnvironment headless = m_clients;
    headless.insert(u"WLR_BACKENDS"_s, u"headless"_s);
    headless.insert(u"WLR_RENDERER"_s, u"pixman"_s);
    headless.insert(u"WLR_HEADLESS_OUTPUTS"_s, u"1"_s);
    headless.insert(u"WLR_LIBINPUT_NO_DEVICES"_s, u"1"_s);
    startProcess(u"sway"_s, {u"--config"_s, config}, headless);
    const bool up = waitUntil(
        [&] {
            const QDir dir(runtimeDir);
            // QDir lists sockets under the System filter, not under Files.
            const QStringList sockets = dir.entryList({u"wayland-*"_s}, QDir::System);
            // Sway picks its own socket name, so it is searched for instead of awaited by name.
            // The pattern accepts wayland-1 but not wayland-1.lock, and value(0) gives an empty
            // string when nothing matches.
            const QString socket = sockets.filter(QRegularExpression(u"^wayland-\\d+$"_s)).value(0);
            const QStringList ipc = dir.entryList({u"sway-ipc.*.sock"_s}, QDir::System);
            // Both sockets must be there before m_clients changes: programs connect through the
            // first, swaymsg through the second.
            if (socket.isEmpty() || ipc.isEmpty())
                return false;
            m_clients.insert(u"WAYLAND_DISPLAY"_s, socket);
            m_clients.insert(u"SWAYSOCK"_s, dir.filePath(ipc.first()));
            return true;
        },
        startWaitMs);
    if (!up)
        m_failure = u"sway n'ouvre pas sa socket : "_s + log();
}
