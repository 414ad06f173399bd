#include "kwin.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
int majorVersion(const QByteArray &said)
{
    return QRegularExpression(u"(\\d+)\\.\\d+"_s)
        .match(QString::fromLatin1(said))
        .captured(1)
        .toInt();
}

// Whether the session bus of `display` answers `arguments` with something containing `answer`.
bool busAnswers(const XDisplay &display, const QStringList &arguments, const QByteArray &answer)
{
    return display.run(u"dbus-send"_s, QStringList{u"--session"_s, u"--print-reply"_s} + arguments)
        .contains(answer);
}
} // namespace

namespace kwin {

std::pair<QString, QStringList> x11WindowManager()
{
    return {u"kwin_x11"_s, {u"--replace"_s}};
}

QString startGlobalShortcuts(QProcess &process, const XDisplay &display)
{
    QFile autostart(u"/etc/xdg/autostart/kglobalacceld.desktop"_s);
    if (!autostart.open(QIODevice::ReadOnly))
        return {};
    const QString command =
        QRegularExpression(u"^Exec=(\\S+)"_s, QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(autostart.readAll()))
            .captured(1);
    process.setProcessEnvironment(display.environment());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(command, {});
    const bool up = waitUntil(
        [&] {
            return busAnswers(display,
                              {u"--dest=org.freedesktop.DBus"_s, u"/"_s,
                               u"org.freedesktop.DBus.NameHasOwner"_s,
                               u"string:org.kde.kglobalaccel"_s},
                              "boolean true");
        },
        startWaitMs / 2);
    return up ? QString() : command + u" ne démarre pas"_s;
}

QString waitForShortcuts(const XDisplay &display)
{
    const bool held = waitUntil(
        [&] {
            return busAnswers(display,
                              {u"--dest=org.kde.kglobalaccel"_s, u"/component/kwin"_s,
                               u"org.kde.kglobalaccel.Component.shortcutNames"_s},
                              "\"Window Maximize\"");
        },
        startWaitMs);
    return held ? QString() : u"KWin n'a pas enregistré ses raccourcis"_s;
}

WaylandCommand waylandCompositor(const QString &folder, const XDisplay &xServer,
                                 const QString &socket, QSize outputSize, double scale,
                                 const QString &sessionCommand)
{
    // /usr/bin/kwin_wayland carries a file capability that the sandbox's bounding set may lack,
    // which makes exec fail: a copy of the binary has none. KWin finds its platform plugins by
    // its own name, which the copy keeps.
    const QString program = QDir(folder).filePath(u"kwin_wayland"_s);
    QFile::copy(u"/usr/bin/kwin_wayland"_s, program);
    // KWin 5's --scale gives its output that scale; KWin 6's only scales its window on the X
    // server, and the output is scaled afterwards, as Plasma's settings do it.
    const bool scalesByOption = majorVersion(xServer.run(program, {u"--version"_s})) < 6;
    const double startScale = scalesByOption ? scale : 1;
    QStringList arguments{u"--no-lockscreen"_s, u"--x11-display"_s,
                          xServer.environment().value(u"DISPLAY"_s), u"--socket"_s, socket,
                          // in the output's own pixels: logical ones, at the scale
                          u"--width"_s, QString::number(qRound(outputSize.width() / startScale)),
                          u"--height"_s, QString::number(qRound(outputSize.height() / startScale))};
    if (startScale != 1)
        arguments += {u"--scale"_s, QString::number(startScale)};
    // With XWayland, as a Plasma session has it: the program could open there, and must not.
    arguments += {u"--xwayland"_s, u"sh -c \"%1\""_s.arg(sessionCommand)};
    return {program, arguments, !scalesByOption && scale != 1};
}

int plasmaVersion(const XDisplay &display)
{
    return majorVersion(display.run(u"kwin_x11"_s, {u"--version"_s}));
}

bool startDesktopPortal(const XDisplay &display)
{
    return display.succeeds(u"gdbus"_s, {u"call"_s, u"--session"_s, u"--dest"_s,
                                         u"org.freedesktop.portal.Desktop"_s, u"--object-path"_s,
                                         u"/org/freedesktop/portal/desktop"_s, u"--method"_s,
                                         u"org.freedesktop.portal.Settings.ReadAll"_s,
                                         u"['org.kde.kdeglobals.General']"_s});
}

bool chooseColourScheme(const XDisplay &display, const QString &name)
{
    QFile scheme(QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                        u"color-schemes/%1.colors"_s.arg(name)));
    QSaveFile globals(display.environment().value(u"XDG_CONFIG_HOME"_s) + u"/kdeglobals"_s);
    // The scheme's every group, its name in [General] among them, as the Colours page copies it.
    if (!scheme.open(QIODevice::ReadOnly) || !globals.open(QIODevice::WriteOnly) ||
        globals.write(scheme.readAll()) < 0 || !globals.commit())
        return false;
    // KGlobalSettings' PaletteChanged, which Plasma 6's Qt integration and Plasma's desktop
    // portal, which tells Qt's own KDE integration, listen to.
    return display.succeeds(
        u"gdbus"_s, {u"emit"_s, u"--session"_s, u"--object-path"_s, u"/KGlobalSettings"_s,
                     u"--signal"_s, u"org.kde.KGlobalSettings.notifyChange"_s, u"0"_s, u"0"_s});
}

void prepareEnvironment(QProcessEnvironment &environment)
{
    environment.insert(u"QT_LOGGING_RULES"_s, u"kwin_scripting=true"_s);
}

QString scaleOutput(const QProcessEnvironment &clients, double scale)
{
    QProcessEnvironment doctor = clients;
    doctor.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    auto output = [&] {
        const QJsonArray outputs =
            QJsonDocument::fromJson(
                toolOutput(doctor, u"kscreen-doctor"_s, {u"--json"_s}).value_or(QByteArray()))
                .object()[u"outputs"_s]
                .toArray();
        return outputs.isEmpty() ? QJsonObject() : outputs.first().toObject();
    };
    // On a busy machine a KWin just started may not list its output yet, or let the first
    // request pass: both are asked again.
    QString name;
    waitUntil([&] { return !(name = output()[u"name"_s].toString()).isEmpty(); }, startWaitMs);
    const bool scaled =
        !name.isEmpty() && waitUntil(
                               [&] {
                                   if (output()[u"scale"_s].toDouble() == scale)
                                       return true;
                                   toolOutput(doctor, u"kscreen-doctor"_s,
                                              {u"output.%1.scale.%2"_s.arg(name).arg(scale)});
                                   return false;
                               },
                               startWaitMs);
    return scaled ? QString()
                  : u"kscreen-doctor ne met pas l'écran de KWin à l'échelle %1"_s.arg(scale);
}

QRect windowGeometry(const XDisplay &sessionBus, const QString &folder, const QString &logPath,
                     qint64 pid, double scale)
{
    const QString script = QDir(folder).filePath(u"where.js"_s);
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
)"_s.arg(pid)
                   .toUtf8());
    file.close();
    auto call = [&](const QString &method, const QStringList &arguments) {
        busAnswers(sessionBus,
                   QStringList{u"--dest=org.kde.KWin"_s, u"/Scripting"_s,
                               u"org.kde.kwin.Scripting."_s + method} +
                       arguments,
                   {});
    };
    QFile log(logPath);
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
    auto device = [&](int index) { return qRound(match.captured(index).toDouble() * scale); };
    return {device(1), device(2), device(3), device(4)};
}

} // namespace kwin
