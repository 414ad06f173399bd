// What is KDE's in the desktops the tests start: KWin on X11 with Plasma's global shortcuts, KWin
// as a nested Wayland compositor, its output scaled as Plasma's display settings do, and where
// its windows are, asked of KWin itself.
#pragma once

#include "xdisplay.h"

namespace kwin {

// KWin managing an X server, as Plasma's X11 session starts it.
std::pair<QString, QStringList> x11WindowManager();

// Plasma 6's session starts the global shortcuts' daemon, kglobalacceld, as its autostart file
// says, before KWin registers its keys there; Plasma 5's KWin brings kglobalaccel5 up itself.
// Starts it in `process` on `display`'s bus where there is one; empty when it is up, else what
// went wrong.
QString startGlobalShortcuts(QProcess &process, const XDisplay &display);
// KWin's keys work once the shortcuts' daemon holds them, which on a busy machine may come some
// seconds after KWin manages the screen. Empty once it holds them, else what went wrong.
QString waitForShortcuts(const XDisplay &display);

struct WaylandCommand
{
    QString program;
    QStringList arguments;
    // KWin 6 scales its output once it runs, through scaleOutput(); KWin 5 by an argument.
    bool scaleOnceRunning;
};

// KWin nested in `xServer`, its Wayland socket `socket`, with an output `outputSize` device
// pixels large for each of `scales`, starting XWayland and `sessionCommand` there. Its binary is
// copied into `folder`.
WaylandCommand waylandCompositor(const QString &folder, const XDisplay &xServer,
                                 const QString &socket, QSize outputSize,
                                 const QList<double> &scales, const QString &sessionCommand);
// The major version of the Plasma whose KWin is installed: 5 or 6, as its login says it to its
// programs (KDE_SESSION_VERSION).
int plasmaVersion(const XDisplay &display);

// Plasma's session starts its desktop portal as it logs in; the portal then tells programs of the
// settings that change, Qt's own KDE integration among them. Started on `display`'s bus, asked for
// the colour scheme; false when it does not answer.
bool startDesktopPortal(const XDisplay &display);

// Plasma's Colours page: the colour scheme `name` (BreezeDark, BreezeLight) as the system under
// test installs it, written into the kdeglobals of `display`'s session, then the change told to
// its programs, as Plasma's settings tell it. False where the system has no such scheme.
bool chooseColourScheme(const XDisplay &display, const QString &name);

// What KWin needs in its own environment to print what the tests' scripts say.
void prepareEnvironment(QProcessEnvironment &environment);

// One of KWin's outputs: its name, where it lies in KWin's logical pixels, and its scale.
struct Output
{
    QString name;
    QRect logical;
    double scale;
};

// Scales the outputs of the KWin that `clients` reach by `scales`, in KWin's order of them, as
// Plasma's display settings do: through KWin's output management, with kscreen-doctor. Each next
// one begins where the one before ends, left to right. The outputs once KWin has taken it all,
// nothing when it did not.
std::optional<QList<Output>> arrangeOutputs(const QProcessEnvironment &clients,
                                            const QList<double> &scales);

// Where the window of the process `pid` is: on which of `outputs`, in that output's device
// pixels, as a script of KWin's own prints it in KWin's log, `logPath`; an empty area when KWin
// knows no such window. The scripts are written into `folder`.
struct WindowPlace
{
    QRect area;
    qsizetype output = 0;
};
WindowPlace windowGeometry(const XDisplay &sessionBus, const QString &folder,
                           const QString &logPath, qint64 pid, const QList<Output> &outputs);
// Moves the window of the process `pid` to `to`, in KWin's logical pixels, as a user's drag does.
void moveWindow(const XDisplay &sessionBus, const QString &folder, const QString &logPath,
                qint64 pid, QPoint to);

} // namespace kwin
