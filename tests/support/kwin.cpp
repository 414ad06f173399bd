/*
 * Sets up and queries KDE's services through command-line tools run in an XDisplay's environment.
 * Calls that can fail for a reason worth telling return it as text, empty for success; the others
 * return a bool. The shortcuts' daemon has to be up before KWin starts, and waitForShortcuts then
 * polls the same bus until KWin's keys are there. Both waits rest on busAnswers, which looks for a
 * piece of text in dbus-send's printed reply.
 */
#include "kwin.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace kwin {

std::pair<QString, QStringList> x11WindowManager()
{
    return {u"kwin_x11"_s, {u"--replace"_s}};
}

QString startGlobalShortcuts(QProcess &process, const XDisplay &display)
{
    // No autostart file counts as success: there is no daemon to start here, and `process` stays
    // unstarted.
    QFile autostart(u"/etc/xdg/autostart/kglobalacceld.desktop"_s);
    if (!autostart.open(QIODevice::ReadOnly))
        return {};
    // Takes the first word after Exec= alone, so arguments that follow the program's path are
    // dropped.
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
            // Asks the bus itself who owns the name, which does not activate the service as a call
            // to it could.
            return busAnswers(display,
                              {u"--dest=org.freedesktop.DBus"_s, u"/"_s,
                               u"org.freedesktop.DBus.NameHasOwner"_s,
                               u"string:org.kde.kglobalaccel"_s},
                              "boolean true");
        },
        startWaitMs / 2);
    return up ? QString() : command + u" does not start"_s;
}

QString waitForShortcuts(const XDisplay &display)
{
    const bool held = waitUntil(
        [&] {
            // The quotes are part of the match: without them a longer name such as "Window
            // Maximize Vertical" would do as well.
            return busAnswers(display,
                              {u"--dest=org.kde.kglobalaccel"_s, u"/component/kwin"_s,
                               u"org.kde.kglobalaccel.Component.shortcutNames"_s},
                              "\"Window Maximize\"");
        },
        startWaitMs);
    return held ? QString() : u"KWin did not register its shortcuts"_s;
}

void addLoginVariables(QProcessEnvironment &environment, const XDisplay &display)
{
    environment.insert(u"KDE_FULL_SESSION"_s, u"true"_s);
    environment.insert(u"KDE_SESSION_VERSION"_s,
                       QString::number(majorVersion(display.run(u"kwin_x11"_s, {u"--version"_s}))));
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
    // The file is replaced only on commit, so a failure before it leaves the old settings whole;
    // the signal goes out after it, when listeners can read the new colours.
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

int majorVersion(const QByteArray &said)
{
    // The first digits before a dot and another digit: "kwin 5.27.5" gives 5. Without a match the
    // capture is empty and the result 0.
    return QRegularExpression(u"(\\d+)\\.\\d+"_s)
        .match(QString::fromLatin1(said))
        .captured(1)
        .toInt();
}

bool busAnswers(const XDisplay &display, const QStringList &arguments, const QByteArray &answer)
{
    // An empty `answer` is contained in whatever was printed, so such a call tells nothing about
    // success.
    return display.run(u"dbus-send"_s, QStringList{u"--session"_s, u"--print-reply"_s} + arguments)
        .contains(answer);
}

} // namespace kwin
