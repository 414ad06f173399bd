// KDE Plasma's Wayland session as KWin runs it nested in the test's X server, with XWayland, on
// one output or two side by side, scaled as Plasma's display settings do; where its windows are,
// and on which output, asked of a script of KWin's own, which also moves them.
#include "kwin.h"
#include "nestedcompositor.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
// One of KWin's outputs: its name, where it lies in KWin's logical pixels, and its scale.
struct Output
{
    QString name;
    QRect logical;
    double scale;
};

// The outputs of the KWin that `clients` reach, as kscreen-doctor lists them.
QList<Output> listedOutputs(const QProcessEnvironment &doctor)
{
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
}

// Scales the outputs of the KWin that `clients` reach by `scales`, in KWin's order of them, as
// Plasma's display settings do: through KWin's output management, with kscreen-doctor. Each next
// one begins where the one before ends, left to right. The outputs once KWin has taken it all,
// nothing when it did not.
std::optional<QList<Output>> arrangeOutputs(const QProcessEnvironment &clients,
                                            const QList<double> &scales)
{
    QProcessEnvironment doctor = clients;
    doctor.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    // On a busy machine a KWin just started may not list its outputs yet, or let the first
    // request pass: both are asked again.
    QList<Output> shown;
    waitUntil([&] { return (shown = listedOutputs(doctor)).size() == scales.size(); }, startWaitMs);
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
            shown = listedOutputs(doctor);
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

// Where a window is: on which output, in that output's device pixels.
struct WindowPlace
{
    QRect area;
    qsizetype output = 0;
};

class KWinWaylandDriver : public NestedCompositor
{
public:
    explicit KWinWaylandDriver(const SessionKind &kind) : NestedCompositor(kind, kdeHabits)
    {
        logIn();
        if (m_failure.isEmpty() && !kwin::startDesktopPortal(m_desktop))
            m_failure = u"Plasma's portal does not answer"_s;
        if (m_failure.isEmpty())
            start(kind.secondScreenScale > 0 ? QList{kind.scale, kind.secondScreenScale}
                                             : QList{kind.scale});
        m_session = XDisplay(m_clients);
    }

    QRect clientArea(qint64 pid) override { return windowPlace(pid).area; }
    qsizetype screenOf(qint64 pid) const override { return windowPlace(pid).output; }
    // Near the output's top left corner, as a user would drop it there.
    void moveToScreen(qint64 pid, qsizetype screen) override
    {
        const QPoint to = m_outputs.at(screen).logical.topLeft() + QPoint(40, 40);
        runScript(uR"(for (const w of windows)
    if (w.pid == %1)
        w.frameGeometry = {x: %2, y: %3, width: w.frameGeometry.width,
                           height: w.frameGeometry.height};)"_s.arg(pid)
                      .arg(to.x())
                      .arg(to.y()));
    }

    bool chooseDarkStyle(bool dark) const override
    {
        return kwin::chooseColourScheme(m_desktop, dark ? u"BreezeDark"_s : u"BreezeLight"_s);
    }

protected:
    void addLoginVariables(QProcessEnvironment &environment) const override
    {
        kwin::addLoginVariables(environment, m_desktop);
    }

private:
    void start(const QList<double> &scales);
    bool placeOutputWindows();
    QString runScript(const QString &body) const;
    WindowPlace windowPlace(qint64 pid) const;

    // Its outputs, left to right, as KWin arranged them; their windows on the X server lie side
    // by side in the same order.
    QList<Output> m_outputs;
};

void KWinWaylandDriver::start(const QList<double> &scales)
{
    const QString socket = socketName();
    const QSize outputSize = this->outputSize(0);
    // /usr/bin/kwin_wayland carries a file capability that the sandbox's bounding set may lack,
    // which makes exec fail: a copy of the binary has none. KWin finds its platform plugins by
    // its own name, which the copy keeps.
    const QString program = m_files.filePath(u"kwin_wayland"_s);
    QFile::copy(u"/usr/bin/kwin_wayland"_s, program);
    // KWin 5's --scale gives its one output that scale; KWin 6's only scales its window on the X
    // server. Otherwise the outputs are scaled afterwards, as Plasma's settings do it.
    const bool scalesByOption =
        scales.size() == 1 && kwin::majorVersion(m_desktop.run(program, {u"--version"_s})) < 6;
    const double startScale = scalesByOption ? scales.first() : 1;
    QStringList arguments{u"--no-lockscreen"_s, u"--x11-display"_s,
                          m_desktop.environment().value(u"DISPLAY"_s), u"--socket"_s, socket,
                          // in the output's own pixels: logical ones, at the scale
                          u"--width"_s, QString::number(qRound(outputSize.width() / startScale)),
                          u"--height"_s, QString::number(qRound(outputSize.height() / startScale))};
    if (startScale != 1)
        arguments += {u"--scale"_s, QString::number(startScale)};
    if (scales.size() > 1)
        arguments += {u"--output-count"_s, QString::number(scales.size())};
    // With XWayland, as a Plasma session has it: the program could open there, and must not.
    arguments += {u"--xwayland"_s, u"sh -c \"%1\""_s.arg(sessionCommand())};
    const bool scaledAlready =
        scalesByOption ||
        std::all_of(scales.begin(), scales.end(), [](double scale) { return scale == 1; });
    QProcessEnvironment environment = m_clients;
    // Where KWin prints what the test's scripts say.
    environment.insert(u"QT_LOGGING_RULES"_s, u"kwin_scripting=true"_s);
    startProcess(program, arguments, environment);
    if (!waitForSocket(socket))
        return;
    if (!takeSessionsXServer()) {
        m_failure = u"KWin does not start XWayland"_s;
        return;
    }
    const std::optional<QList<Output>> outputs =
        !scaledAlready
            ? arrangeOutputs(m_clients, scales)
            : QList{Output{{}, QRect(QPoint(0, 0), outputSize / scales.first()), scales.first()}};
    if (!outputs) {
        m_failure = u"kscreen-doctor does not set KWin's outputs to the scales asked for"_s;
        return;
    }
    m_outputs = *outputs;
    if (!placeOutputWindows())
        m_failure = u"the windows of KWin's outputs do not go side by side"_s;
}

// KWin opens a window of the X server for each of its outputs, all at its top left corner, in
// the order of its outputs: they are placed side by side, as the outputs lie.
bool KWinWaylandDriver::placeOutputWindows()
{
    if (m_outputs.size() < 2)
        return true;
    const QStringList windows = m_desktop.topLevelWindows();
    if (windows.size() != m_outputs.size())
        return false;
    for (qsizetype index = 1; index < windows.size(); ++index)
        m_desktop.run(u"xdotool"_s, {u"windowmove"_s, windows[index],
                                     QString::number(index * outputSize(0).width()), u"0"_s});
    return true;
}

// What a script of KWin's own, `body`, printed in KWin's log, up to the line it ends with,
// "algaradix-done".
QString KWinWaylandDriver::runScript(const QString &body) const
{
    const QString script = m_files.filePath(u"script.js"_s);
    QFile file(script);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // KWin 6 calls the list windowList(), KWin 5 clientList().
    file.write((u"const windows = workspace.windowList ? workspace.windowList()"
                "                                  : workspace.clientList();\n"_s +
                body + u"\nprint('algaradix-done');\n"_s)
                   .toUtf8());
    file.close();
    auto call = [&](const QString &method, const QStringList &arguments) {
        kwin::busAnswers(m_desktop,
                         QStringList{u"--dest=org.kde.KWin"_s, u"/Scripting"_s,
                                     u"org.kde.kwin.Scripting."_s + method} +
                             arguments,
                         {});
    };
    QFile log(m_log);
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

// An empty area when KWin knows no window of the process.
WindowPlace KWinWaylandDriver::windowPlace(qint64 pid) const
{
    const QString said = runScript(uR"(for (const w of windows)
    if (w.pid == %1)
        print('algaradix-at', w.bufferGeometry.x, w.bufferGeometry.y,
              w.bufferGeometry.width, w.bufferGeometry.height);)"_s.arg(pid));
    const auto match =
        QRegularExpression(u"algaradix-at (\\S+) (\\S+) (\\S+) (\\S+)"_s).match(said);
    if (!match.hasMatch() || m_outputs.isEmpty())
        return {};
    const QRectF logical(match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble());
    // On the output that holds its middle, in that output's device pixels; on the first while
    // its middle lies beyond them all.
    auto on = std::find_if(m_outputs.begin(), m_outputs.end(), [&](const Output &output) {
        return QRectF(output.logical).contains(logical.center());
    });
    if (on == m_outputs.end())
        on = m_outputs.begin();
    const auto device = [&](double at) { return qRound(at * on->scale); };
    return {QRect(device(logical.x() - on->logical.x()), device(logical.y() - on->logical.y()),
                  device(logical.width()), device(logical.height())),
            on - m_outputs.begin()};
}

const DriverRegistration registration({u"kde-wayland"_s}, [](const SessionKind &kind) {
    return std::make_unique<KWinWaylandDriver>(kind);
});
} // namespace
