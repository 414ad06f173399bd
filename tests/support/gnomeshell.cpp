/*
 * Runs a headless GNOME Shell for a test and drives it from outside over D-Bus. The constructor
 * writes the settings, then starts a private system bus, the shell, its virtual input devices and
 * the settings daemon in that order; the first step to fail leaves its reason in m_failure and
 * ends the sequence. While starting, the shell is asked where it placed its monitors, and those
 * placements later convert between its stage and device pixels for windows, pointer and pictures.
 * Nearly all queries and actions are JavaScript snippets passed through eval(), which blocks until
 * the shell answers. Objects that must survive from one snippet to the next are kept on the
 * shell's `global`.
 */
#include "gnomeshell.h"

#include "builtprogram.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// As GNOME's display settings leave them for mutter's virtual monitors: the first one primary,
// the others to its left, right to left.
QByteArray monitorsXml(const QList<GnomeShell::Monitor> &monitors)
{
    // Positions are in logical pixels, as the layout mode below says. With 1920 wide at 1.5 first
    // and 1024 wide at 1 second, `right` starts at 1280 + 1024 = 2304; the first monitor then gets
    // x = 1024 and the second x = 0.
    QString logical;
    double right = 0; // where the monitors left of the last one placed end
    for (const GnomeShell::Monitor &monitor : monitors)
        right += monitor.size.width() / monitor.scale;
    for (qsizetype index = 0; index < monitors.size(); ++index) {
        const GnomeShell::Monitor &monitor = monitors[index];
        right -= monitor.size.width() / monitor.scale;
        // The connector and serial carry the monitor's index, so they match the shell's virtual
        // monitors only while startShell() passes those in the same order.
        logical += uR"(
    <logicalmonitor>
      <x>%1</x><y>0</y><scale>%2</scale><primary>%3</primary>
      <monitor>
        <monitorspec>
          <connector>Meta-%4</connector><vendor>MetaVendor</vendor>
          <product>MetaVirtualMonitor</product><serial>0x%5</serial>
        </monitorspec>
        <mode><width>%6</width><height>%7</height><rate>60.000</rate></mode>
      </monitor>
    </logicalmonitor>)"_s.arg(qRound(right))
                       .arg(monitor.scale)
                       .arg(index == 0 ? u"yes"_s : u"no"_s)
                       .arg(index)
                       .arg(index, 2, 16, QChar(u'0'))
                       .arg(monitor.size.width())
                       .arg(monitor.size.height());
    }
    return uR"(<monitors version="2">
  <configuration>
    <layoutmode>logical</layoutmode>%1
  </configuration>
</monitors>
)"_s.arg(logical)
        .toUtf8();
}

// The settings of a test's session: no animation to wait for, and no banner over the top (a
// shell run as root shows one).
constexpr QByteArrayView settings = "[org/gnome/desktop/interface]\n"
                                    "enable-animations=false\n"
                                    "[org/gnome/desktop/notifications]\n"
                                    "show-banners=false\n";

// False when the file cannot be opened or takes fewer bytes than given. The result of mkpath()
// needs no check of its own: without the folder, the open fails.
bool writeFile(const QString &path, QByteArrayView bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), bytes.size()) == bytes.size();
}

// A key as Clutter names it, from xdotool's name.
QString clutterKey(const QString &name)
{
    // Modifiers are matched in any case and become the left-hand key; other names pass unchanged,
    // so "super" gives "Super_L" and "Up" stays "Up". keys() puts "KEY_" before the result, so an
    // unlisted name must already be spelt as Clutter spells it.
    static const QHash<QString, QString> modifiers{{u"alt"_s, u"Alt_L"_s},
                                                   {u"super"_s, u"Super_L"_s},
                                                   {u"ctrl"_s, u"Control_L"_s},
                                                   {u"shift"_s, u"Shift_L"_s}};
    return modifiers.value(name.toLower(), name);
}
} // namespace

GnomeShell::GnomeShell(const Desktop &desktop, const QList<Monitor> &monitors)
    : m_monitors(monitors)
{
    // Done for all three before one of them is started, so that a return halfway through the
    // constructor leaves none out.
    for (QProcess *process : {&m_systemBus, &m_shell, &m_settings})
        endWithTest(*process);
    m_environment = desktop.environment();
    m_busAddress = m_environment.value(u"DBUS_SESSION_BUS_ADDRESS"_s);
    const QString config = m_environment.value(u"XDG_CONFIG_HOME"_s);
    // A single monitor at scale 1 needs no monitors.xml. Otherwise the file must be in place
    // before the shell starts, like the keyfile, since both are what it starts from.
    const bool asMutterLeavesIt = monitors.size() == 1 && monitors.first().scale == 1;
    if (!writeFile(config + u"/glib-2.0/settings/keyfile"_s, settings) ||
        (!asMutterLeavesIt && !writeFile(config + u"/monitors.xml"_s, monitorsXml(monitors)))) {
        m_failure = u"GNOME's settings cannot be written in "_s + config;
        return;
    }
    // Each step needs what the one before it set up, and each records its own failure. That is why
    // the result of the last one is not looked at.
    if (startSystemBus() && startShell() && makeInputDevices())
        startSettingsDaemon();
}

GnomeShell::~GnomeShell()
{
    // The reverse of the starting order: the daemon goes before the shell it is a client of, and
    // the shell before its system bus.
    for (QProcess *process : {&m_settings, &m_shell, &m_systemBus})
        stopProcess(*process);
}

// The shell ends at its start without a system bus; one of the test's own stands in for the
// machine's.
bool GnomeShell::startSystemBus()
{
    const QString socket = m_files.filePath(u"system_bus_socket"_s);
    m_systemBus.setStandardErrorFile(m_files.filePath(u"system-bus.log"_s));
    // The session bus's configuration serves here; what makes this the shell's system bus is the
    // address inserted below.
    m_systemBus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s,
                                         u"--address=unix:path="_s + socket});
    // The daemon makes the socket file itself, so its appearance tells that the bus has come up.
    if (!waitUntil([&] { return QFile::exists(socket); }, startWaitMs)) {
        m_failure = u"GNOME Shell's system bus does not start"_s;
        return false;
    }
    m_environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, u"unix:path="_s + socket);
    return true;
}

// Completes m_environment before the shell is given a copy of it, starts the shell, waits for its
// desktop, then checks that every monitor came out as asked. Fills m_placements, m_interfaceScale
// and m_clients on the way, on which the input, picture and window methods depend.
bool GnomeShell::startShell()
{
    // Mutter refuses an X socket folder that others may not write in, as it makes XWayland's.
    if (::geteuid() == 0)
        ::chmod("/tmp/.X11-unix", 01777);
    // These still name the test desktop's X server. The shell is to be a display of its own, and
    // its clients get its own values at the end of this method.
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        m_environment.remove(name);
    m_environment.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
    m_environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"GNOME"_s);
    // Makes GSettings read the keyfile that the constructor wrote under XDG_CONFIG_HOME.
    m_environment.insert(u"GSETTINGS_BACKEND"_s, u"keyfile"_s);
    // The program as installed: its desktop file where the shell looks for them, and the program
    // it starts on the search path, without which the shell takes the file for a stale one.
    const QString applications = m_files.filePath(u"share/applications"_s);
    const QString bin = m_files.filePath(u"bin"_s);
    QDir().mkpath(applications);
    QDir().mkpath(bin);
    QFile::copy(desktopFilePath(), QDir(applications).filePath(desktopFileId() + u".desktop"_s));
    // The link is named after the desktop file's Exec entry, since the built binary's own path
    // need not match it.
    QFile::link(builtBinary(), QDir(bin).filePath(desktopFileEntry(u"Exec"_s)));
    // The test's folder comes first, so that its copy of the desktop file wins over one installed
    // on the machine; PATH below is ordered likewise.
    m_environment.insert(u"XDG_DATA_DIRS"_s,
                         m_files.filePath(u"share"_s) + u":/usr/local/share:/usr/share"_s);
    m_environment.insert(u"PATH"_s, bin + u':' + m_environment.value(u"PATH"_s));
    m_shell.setProcessEnvironment(m_environment);
    const QString log = m_files.filePath(u"gnome-shell.log"_s);
    m_shell.setStandardOutputFile(log);
    m_shell.setStandardErrorFile(log);
    QStringList arguments{u"--headless"_s, u"--wayland"_s, u"--unsafe-mode"_s};
    // The order decides which connector each monitor gets, and so which entry of monitors.xml
    // applies to it.
    for (const Monitor &monitor : m_monitors)
        arguments << u"--virtual-monitor"_s
                  << u"%1x%2"_s.arg(monitor.size.width()).arg(monitor.size.height());
    m_shell.start(u"gnome-shell"_s, arguments);
    m_shell.waitForStarted(startWaitMs);
    // Up once it has started, then showing the desktop, not the overview it starts in.
    const auto holds = [&](const QString &script) {
        return waitUntil(
            [&] {
                // An eval() that is refused or fails gives nothing, which becomes null here; that
                // differs from true, so the wait goes on while the shell is not yet answering.
                return m_shell.state() == QProcess::Running &&
                       eval(script).value_or(QJsonValue()) == QJsonValue(true);
            },
            startWaitMs);
    };
    const bool started = holds(u"!Main.layoutManager._startingUp"_s);
    // The script hides the overview anew at each attempt, so a call that comes too early to take
    // effect is made good by a later one. It is not run at all when the shell has not started.
    if (!started || !holds(u"Main.overview.hide(); !Main.overview.visible"_s)) {
        m_failure = (started ? u"GNOME Shell does not leave its overview: "_s
                             : u"gnome-shell does not start: "_s) +
                    tailOfLog(log);
        return false;
    }
    // One call fetches everything: the X display, its authority file, a row per monitor of shell
    // index, scale, x, y, width and height, and the interface's scale. Sorting by falling x puts
    // row n beside m_monitors[n]; the shell's own index is kept in the row because the sort loses
    // it.
    const QJsonArray session =
        eval(u"const G = imports.gi.GLib; const d = global.display;"
             "[G.getenv('DISPLAY'), G.getenv('XAUTHORITY'), [...Array(d.get_n_monitors()).keys()]"
             ".map(i => [i, d.get_monitor_scale(i), d.get_monitor_geometry(i)])"
             ".map(([i, s, g]) => [i, s, g.x, g.y, g.width, g.height])"
             // Right to left, as they were asked for.
             ".sort((one, other) => other[2] - one[2]),"
             "imports.gi.St.ThemeContext.get_for_stage(global.stage).scale_factor]"_s)
            .value_or(QJsonValue())
            .toArray();
    const QJsonArray placed = session.at(2).toArray();
    m_interfaceScale = session.at(3).toInt(1);
    // Checked before the loop below, which takes one row for each monitor asked for.
    if (placed.size() != m_monitors.size()) {
        m_failure =
            u"GNOME Shell shows %1 monitors, not %2"_s.arg(placed.size()).arg(m_monitors.size());
        return false;
    }
    for (qsizetype index = 0; index < m_monitors.size(); ++index) {
        const Monitor &monitor = m_monitors[index];
        // Only a scale the display settings offer: mutter 43 takes a fraction from monitors.xml
        // that its settings would never offer without its experimental fractional scaling.
        const QList<double> offered = offeredScales(index);
        // The loop returns at the first scale not offered, so a later monitor cannot turn this
        // back to true. It also stays true when the start fails earlier, which lets a test tell an
        // unsupported scale from other failures.
        m_scaleOffered = std::any_of(offered.begin(), offered.end(), [&](double scale) {
            return qAbs(scale - monitor.scale) < 0.001;
        });
        if (!m_scaleOffered) {
            QStringList listed;
            for (const double scale : offered)
                listed << QString::number(scale);
            m_failure =
                u"GNOME does not offer the scale %1 on this monitor, but %2"_s.arg(monitor.scale)
                    .arg(listed.join(u", "_s));
            return false;
        }
        const QJsonArray shown = placed.at(index).toArray();
        if (shown.at(1).toDouble() != monitor.scale) {
            m_failure = u"GNOME Shell did not take the scale %1, but %2"_s.arg(monitor.scale)
                            .arg(shown.at(1).toDouble());
            return false;
        }
        const QRect stage(shown.at(2).toInt(), shown.at(3).toInt(), shown.at(4).toInt(),
                          shown.at(5).toInt());
        // The last value is measured, not taken from the scale, so it fits both layouts. A
        // 1920-pixel mode at 1.5 on a logical stage is 1280 wide and gives 1.5; at 2 on a stage of
        // device pixels it is 1920 wide and gives 1.
        m_placements.append(
            {stage, shown.at(0).toInt(), double(monitor.size.width()) / stage.width()});
    }
    m_clients = m_environment;
    m_clients.remove(u"GSETTINGS_BACKEND"_s);
    m_clients.remove(u"DBUS_SYSTEM_BUS_ADDRESS"_s);
    // The first name a compositor tries in the runtime folder, so no other compositor may have its
    // socket there.
    m_clients.insert(u"WAYLAND_DISPLAY"_s, u"wayland-0"_s);
    m_clients.insert(u"DISPLAY"_s, session.at(0).toString());
    // An unset variable comes back from the shell as null, and so as an empty string here.
    if (!session.at(1).toString().isEmpty())
        m_clients.insert(u"XAUTHORITY"_s, session.at(1).toString());
    return true;
}

// As GNOME's display settings list them, for the current mode of the monitor `index`.
QList<double> GnomeShell::offeredScales(qsizetype index) const
{
    // A failed call gives empty text, hence an empty list, which startShell() takes as the scale
    // not being offered.
    const QString state = QString::fromUtf8(
        toolOutput(m_environment, u"gdbus"_s,
                   {u"call"_s, u"--session"_s, u"--dest"_s, u"org.gnome.Mutter.DisplayConfig"_s,
                    u"--object-path"_s, u"/org/gnome/Mutter/DisplayConfig"_s, u"--method"_s,
                    u"org.gnome.Mutter.DisplayConfig.GetCurrentState"_s})
            .value_or(QByteArray()));
    // Matches a mode's list of scales where the properties after it begin with is-current. A
    // monitor has one current mode, so the matches count monitors, and the loop below walks to the
    // one wanted.
    QRegularExpressionMatchIterator current =
        QRegularExpression(u", \\[([\\d., ]+)\\], \\{'is-current': <true>"_s).globalMatch(state);
    QString listed;
    for (qsizetype monitor = 0; monitor <= index && current.hasNext(); ++monitor)
        listed = current.next().captured(1);
    // From "1.0, 1.25, 1.5" come the numbers 1, 1.25 and 1.5.
    QList<double> scales;
    for (const QString &scale : listed.split(u", "_s, Qt::SkipEmptyParts))
        scales << scale.toDouble();
    return scales;
}

// As a GNOME session runs it on XWayland: it tells X clients the resolution of the scale.
bool GnomeShell::startSettingsDaemon()
{
    // m_clients had the backend taken out; the daemon needs it back to read the same settings as
    // the shell.
    QProcessEnvironment environment = m_clients;
    environment.insert(u"GSETTINGS_BACKEND"_s, u"keyfile"_s);
    m_settings.setProcessEnvironment(environment);
    m_settings.setStandardOutputFile(QProcess::nullDevice());
    m_settings.setStandardErrorFile(QProcess::nullDevice());
    m_settings.start(u"/usr/libexec/gsd-xsettings"_s, {});
    const XDisplay xWayland(m_clients);
    // The resolution, once published, stands among the resources on XWayland's root window.
    // Waiting for it here means that an X client started afterwards finds it.
    if (!waitUntil(
            [&] {
                return xWayland.run(u"xprop"_s, {u"-root"_s, u"RESOURCE_MANAGER"_s})
                    .contains("Xft.dpi");
            },
            startWaitMs)) {
        m_failure = u"gsd-xsettings does not give XWayland its resolution"_s;
        return false;
    }
    return true;
}

// The shell's own pointer and keyboard, which take a moment to join its seat once made.
bool GnomeShell::makeInputDevices()
{
    // Kept on `global` so that the devices outlive this script and pointTo(), press() and keys()
    // can reach them. The answer is not looked at, as the wait below notices when they are
    // missing.
    eval(u"const C = imports.gi.Clutter; const seat = C.get_default_backend().get_default_seat();"
         "global.algaradixPointer = seat.create_virtual_device(C.InputDeviceType.POINTER_DEVICE);"
         "global.algaradixKeyboard = "
         "seat.create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE); true"_s);
    // Counts the seat's devices by the start of their name; two stand for the pointer and the
    // keyboard.
    const bool joined = waitUntil(
        [&] {
            return eval(u"imports.gi.Clutter.get_default_backend().get_default_seat()"
                        ".list_devices().filter(d => d.get_device_name().startsWith('Virtual'))"
                        ".length"_s)
                       .value_or(QJsonValue())
                       .toInt() >= 2;
        },
        startWaitMs);
    if (!joined)
        m_failure = u"GNOME Shell does not take its virtual devices"_s;
    return joined;
}

// A method of one of the shell's services, on the session's bus; the interface is named as the
// service.
QDBusMessage GnomeShell::callShell(const QString &service, const QString &method,
                                   const QVariantList &arguments) const
{
    // The object path follows from the service's name: org.gnome.Shell.Screenshot is found at
    // /org/gnome/Shell/Screenshot.
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, u'/' + QString(service).replace(u'.', u'/'), service, method);
    call.setArguments(arguments);
    // Qt keeps a connection by its name: one for each shell's bus, for a test that starts another.
    return QDBusConnection::connectToBus(m_busAddress, m_busAddress)
        .call(call, QDBus::Block, toolWaitMs);
}

std::optional<QJsonValue> GnomeShell::eval(const QString &script) const
{
    // Eval answers with two values, whether the script succeeded and its result as text. A D-Bus
    // error, a timeout included, lacks them and gives nothing.
    const QDBusMessage reply = callShell(u"org.gnome.Shell"_s, u"Eval"_s, {script});
    const QList<QVariant> answer = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || answer.size() != 2 || !answer[0].toBool())
        return std::nullopt;
    // The shell answers in JSON, nothing for undefined.
    return QJsonDocument::fromJson("[" + answer[1].toString().toUtf8() + "]").array().at(0);
}

QImage GnomeShell::screen(qsizetype monitor) const
{
    const QString path = m_files.filePath(u"screen.png"_s);
    // Without this, a picture that could not be taken would leave the last one to be read; now the
    // result is a null image.
    QFile::remove(path);
    // The shell takes the area in its interface's pixels, which it scales itself.
    const QRect stage = m_placements.at(monitor).stage;
    // A 1920x1080 stage area at an interface scale of 2 is asked for as 960x540.
    const QRect area(stage.topLeft() / m_interfaceScale, stage.size() / m_interfaceScale);
    callShell(u"org.gnome.Shell.Screenshot"_s, u"ScreenshotArea"_s,
              {area.x(), area.y(), area.width(), area.height(), false, path});
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QJsonArray GnomeShell::askOfWindow(qint64 pid, const QString &answer) const
{
    // The main window is the one of that process that is transient for no other. `w` is undefined
    // when there is none, so the answers must allow for it. The pid is filled in before `answer`
    // is appended, which keeps the two from sharing place markers.
    return eval(u"const w = global.get_window_actors().map(a => a.meta_window)"
                ".find(w => w.get_pid() == %1 && !w.get_transient_for());"_s.arg(pid) +
                answer)
        .value_or(QJsonValue())
        .toArray();
}

std::optional<GnomeShell::Window> GnomeShell::windowOf(qint64 pid) const
{
    // The frame, whether the window is an X client, and where the monitor it is on begins.
    const QJsonArray window = askOfWindow(
        pid, u"const f = w?.get_frame_rect();"
             "const m = w ? global.display.get_monitor_geometry(w.get_monitor()) : null;"
             "w ? [f.x, f.y, f.width, f.height, "
             "w.get_client_type() == imports.gi.Meta.WindowClientType.X11, m.x, m.y] : null"_s);
    // Null, for no window, arrives as an empty array.
    if (window.size() != 7)
        return std::nullopt;
    // Monitors do not overlap, so the place where one begins is enough to find its placement.
    const QPoint origin(window.at(5).toInt(), window.at(6).toInt());
    const auto on =
        std::find_if(m_placements.begin(), m_placements.end(),
                     [&](const Placement &placed) { return placed.stage.topLeft() == origin; });
    if (on == m_placements.end())
        return std::nullopt;
    // Positions are taken from the monitor's own corner, sizes from 0. A frame at x = 1124 on a
    // monitor that begins at 1024, with 1.5 device pixels per stage pixel, is at (1124 - 1024) *
    // 1.5 = 150.
    const auto device = [&](int index, int from) {
        return qRound((window.at(index).toDouble() - from) * on->devicePixel);
    };
    // The monitor is given as its index in the constructor's list, not the shell's;
    // moveToMonitor() takes the same and translates it.
    return Window{{device(0, origin.x()), device(1, origin.y()), device(2, 0), device(3, 0)},
                  window.at(4).toBool(),
                  on - m_placements.begin()};
}

void GnomeShell::moveToMonitor(qint64 pid, qsizetype monitor) const
{
    // Does nothing when the process shows no window, and reports nothing either way; windowOf()
    // tells where the window is.
    askOfWindow(pid, u"w?.move_to_monitor(%1); []"_s.arg(m_placements.at(monitor).shellIndex));
}

std::optional<GnomeShell::App> GnomeShell::appOf(qint64 pid) const
{
    const QJsonArray app = askOfWindow(
        pid, u"const a = w ? imports.gi.Shell.WindowTracker.get_default().get_window_app(w) : null;"
             "a ? [a.get_id() ?? '', a.get_name()] : null"_s);
    // Nothing when there is no window or the shell's tracker has no application for it.
    if (app.size() != 2)
        return std::nullopt;
    return App{app.at(0).toString(), app.at(1).toString()};
}

bool GnomeShell::hasFocus(qint64 pid) const
{
    // Counts every window of the process, dialogs too, unlike askOfWindow(). With no window
    // focused the comparison is false.
    return eval(u"global.display.focus_window?.get_pid() == %1"_s.arg(pid))
               .value_or(QJsonValue()) == QJsonValue(true);
}

void GnomeShell::pointTo(QPoint at) const
{
    // The inverse of the conversion in windowOf(): with the first monitor at x = 1024 and 1.5
    // device pixels per stage pixel, the point (300, 150) becomes (1224, 100) on the stage.
    const Placement &first = m_placements.first();
    const QPointF stage = first.stage.topLeft() + QPointF(at) / first.devicePixel;
    eval(u"global.algaradixPointer.notify_absolute_motion(imports.gi.GLib.get_monotonic_time(), "
         "%1, %2)"_s.arg(stage.x())
             .arg(stage.y()));
}

void GnomeShell::press(bool down) const
{
    // Acts where pointTo() last left the pointer. The button stays down until a call with false,
    // so a drag is press(true), pointTo(), press(false).
    eval(u"const C = imports.gi.Clutter; global.algaradixPointer.notify_button("
         "imports.gi.GLib.get_monotonic_time(), C.BUTTON_PRIMARY, C.ButtonState.%1)"_s.arg(
             down ? u"PRESSED"_s : u"RELEASED"_s));
}

void GnomeShell::keys(const QStringList &keys) const
{
    for (const QString &combination : keys) {
        // "super+Up" becomes 'Super_L','Up'. The keys go down in that order and come up in
        // reverse, so the modifier is held for as long as the key it modifies.
        QStringList names;
        for (const QString &key : combination.split(u'+'))
            names << u"'%1'"_s.arg(clutterKey(key));
        eval(u"const C = imports.gi.Clutter; const keys = [%1];"
             "const send = (k, s) => global.algaradixKeyboard.notify_keyval("
             "imports.gi.GLib.get_monotonic_time(), C['KEY_' + k], s);"
             "keys.forEach(k => send(k, C.KeyState.PRESSED));"
             "keys.reverse().forEach(k => send(k, C.KeyState.RELEASED)); true"_s.arg(
                 names.join(u',')));
        // Leaves the shell a moment between one combination and the next.
        QThread::msleep(80);
    }
}

QByteArray GnomeShell::clipboard() const
{
    // The shell delivers the text later, through the callback. Clearing the variable first keeps
    // the wait below from taking the text of an earlier call, and an empty clipboard is stored as
    // '' so that it ends the wait too.
    eval(u"const S = imports.gi.St; global.algaradixClipboard = undefined;"
         "S.Clipboard.get_default().get_text(S.ClipboardType.CLIPBOARD,"
         "(clipboard, text) => { global.algaradixClipboard = text ?? ''; }); true"_s);
    QJsonValue text;
    waitUntil(
        [&] {
            return (text = eval(u"global.algaradixClipboard"_s).value_or(QJsonValue())).isString();
        },
        reactionWaitMs);
    // Empty also when no text came in time; the two cases look the same to the caller.
    return text.toString().toUtf8();
}

bool GnomeShell::chooseDarkStyle(bool dark) const
{
    // Run with the shell's environment, not the clients', because that one names the keyfile
    // backend the shell reads its settings from.
    const auto set = [&](const QString &key, const QString &value) {
        return toolOutput(m_environment, u"gsettings"_s,
                          {u"set"_s, u"org.gnome.desktop.interface"_s, key, value})
            .has_value();
    };
    // The colour scheme is not touched when setting the theme fails.
    return set(u"gtk-theme"_s, dark ? u"Adwaita-dark"_s : u"Adwaita"_s) &&
           set(u"color-scheme"_s, dark ? u"prefer-dark"_s : u"default"_s);
}
