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
                                 const QString &socket, QSize outputSize,
                                 const QList<double> &scales, const QString &sessionCommand)
{
    // /usr/bin/kwin_wayland carries a file capability that the sandbox's bounding set may lack,
    // which makes exec fail: a copy of the binary has none. KWin finds its platform plugins by
    // its own name, which the copy keeps.
    const QString program = QDir(folder).filePath(u"kwin_wayland"_s);
    QFile::copy(u"/usr/bin/kwin_wayland"_s, program);
    // KWin 5's --scale gives its one output that scale; KWin 6's only scales its window on the X
    // server. Otherwise the outputs are scaled afterwards, as Plasma's settings do it.
    const bool scalesByOption =
        scales.size() == 1 && majorVersion(xServer.run(program, {u"--version"_s})) < 6;
    const double startScale = scalesByOption ? scales.first() : 1;
    QStringList arguments{u"--no-lockscreen"_s, u"--x11-display"_s,
                          xServer.environment().value(u"DISPLAY"_s), u"--socket"_s, socket,
                          // in the output's own pixels: logical ones, at the scale
                          u"--width"_s, QString::number(qRound(outputSize.width() / startScale)),
                          u"--height"_s, QString::number(qRound(outputSize.height() / startScale))};
    if (startScale != 1)
        arguments += {u"--scale"_s, QString::number(startScale)};
    if (scales.size() > 1)
        arguments += {u"--output-count"_s, QString::number(scales.size())};
    // With XWayland, as a Plasma session has it: the program could open there, and must not.
    arguments += {u"--xwayland"_s, u"sh -c \"%1\""_s.arg(sessionCommand)};
    const bool scaledAlready =
        scalesByOption ||
        std::all_of(scales.begin(), scales.end(), [](double scale) { return scale == 1; });
    return {program, arguments, !scaledAlready};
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

std::optional<QList<Output>> arrangeOutputs(const QProcessEnvironment &clients,
                                            const QList<double> &scales)
{
    QProcessEnvironment doctor = clients;
    doctor.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    const auto outputs = [&] {
        const QJsonArray listed =
            QJsonDocument::fromJson(
                toolOutput(doctor, u"kscreen-doctor"_s, {u"--json"_s}).value_or(QByteArray()))
                .object()[u"outputs"_s]
                .toArray();
        QList<Output> shown;
        for (const QJsonValue output : listed) {
            const QJsonObject position = output[u"pos"_s].toObject();
            const QJsonObject size = output[u"size"_s].toObject();
            const double scale = output[u"scale"_s].toDouble();
            shown.append({output[u"name"_s].toString(),
                          QRect(position[u"x"_s].toInt(), position[u"y"_s].toInt(),
                                qRound(size[u"width"_s].toInt() / scale),
                                qRound(size[u"height"_s].toInt() / scale)),
                          scale});
        }
        return shown;
    };
    // On a busy machine a KWin just started may not list its outputs yet, or let the first
    // request pass: both are asked again.
    QList<Output> shown;
    waitUntil([&] { return (shown = outputs()).size() == scales.size(); }, startWaitMs);
    if (shown.size() != scales.size())
        return std::nullopt;
    // Each at its scale, each next one beginning where the one before ends.
    QStringList settings;
    QList<Output> wanted = shown;
    int left = 0;
    for (qsizetype index = 0; index < wanted.size(); ++index) {
        Output &output = wanted[index];
        output.logical =
            QRect(left, 0, qRound(output.logical.width() * output.scale / scales[index]),
                  qRound(output.logical.height() * output.scale / scales[index]));
        output.scale = scales[index];
        left = output.logical.right() + 1;
        settings << u"output.%1.scale.%2"_s.arg(output.name).arg(output.scale)
                 << u"output.%1.position.%2,0"_s.arg(output.name).arg(output.logical.x());
    }
    const bool arranged = waitUntil(
        [&] {
            shown = outputs();
            if (shown.size() == wanted.size() &&
                std::equal(shown.begin(), shown.end(), wanted.begin(),
                           [](const Output &one, const Output &other) {
                               return one.logical.topLeft() == other.logical.topLeft() &&
                                      one.scale == other.scale;
                           }))
                return true;
            toolOutput(doctor, u"kscreen-doctor"_s, settings);
            return false;
        },
        startWaitMs);
    if (!arranged)
        return std::nullopt;
    return shown;
}

namespace {
// What a script of KWin's own, `body`, printed in KWin's log, `logPath`, up to the line it ends
// with, "algaradix-done". The script is written into `folder`.
QString runScript(const XDisplay &sessionBus, const QString &folder, const QString &logPath,
                  const QString &body)
{
    const QString script = QDir(folder).filePath(u"script.js"_s);
    QFile file(script);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // KWin 6 calls the list windowList(), KWin 5 clientList().
    file.write((u"const windows = workspace.windowList ? workspace.windowList()"
                "                                  : workspace.clientList();\n"_s +
                body + u"\nprint('algaradix-done');\n"_s)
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
    call(u"unloadScript"_s, {u"string:algaradix"_s});
    call(u"loadScript"_s, {u"string:"_s + script, u"string:algaradix"_s});
    call(u"start"_s, {});
    QByteArray said;
    waitUntil(
        [&] {
            log.seek(before);
            said = log.readAll();
            return said.contains("algaradix-done");
        },
        reactionWaitMs);
    return QString::fromLatin1(said);
}
} // namespace

WindowPlace windowGeometry(const XDisplay &sessionBus, const QString &folder,
                           const QString &logPath, qint64 pid, const QList<Output> &outputs)
{
    const QString said = runScript(sessionBus, folder, logPath, uR"(for (const w of windows)
    if (w.pid == %1)
        print('algaradix-at', w.bufferGeometry.x, w.bufferGeometry.y,
              w.bufferGeometry.width, w.bufferGeometry.height);)"_s.arg(pid));
    const auto match =
        QRegularExpression(u"algaradix-at (\\S+) (\\S+) (\\S+) (\\S+)"_s).match(said);
    if (!match.hasMatch() || outputs.isEmpty())
        return {};
    const QRectF logical(match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble());
    // On the output that holds its middle, in that output's device pixels; on the first while
    // its middle lies beyond them all.
    auto on = std::find_if(outputs.begin(), outputs.end(), [&](const Output &output) {
        return QRectF(output.logical).contains(logical.center());
    });
    if (on == outputs.end())
        on = outputs.begin();
    const auto device = [&](double at) { return qRound(at * on->scale); };
    return {QRect(device(logical.x() - on->logical.x()), device(logical.y() - on->logical.y()),
                  device(logical.width()), device(logical.height())),
            on - outputs.begin()};
}

void moveWindow(const XDisplay &sessionBus, const QString &folder, const QString &logPath,
                qint64 pid, QPoint to)
{
    runScript(sessionBus, folder, logPath,
              uR"(for (const w of windows)
    if (w.pid == %1)
        w.frameGeometry = {x: %2, y: %3, width: w.frameGeometry.width,
                           height: w.frameGeometry.height};)"_s.arg(pid)
                  .arg(to.x())
                  .arg(to.y()));
}

} // namespace kwin
