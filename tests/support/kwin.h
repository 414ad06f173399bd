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

// KWin nested in `xServer`, its Wayland socket `socket`, its output `outputSize`
// device pixels at `scale`, starting XWayland and `sessionCommand` there. Its binary is copied
// into `folder`.
WaylandCommand waylandCompositor(const QString &folder, const XDisplay &xServer,
                                 const QString &socket, QSize outputSize, double scale,
                                 const QString &sessionCommand);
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

// Scales the output of the KWin that `clients` reach, as Plasma's display settings do: through
// KWin's output management, with kscreen-doctor. Empty once KWin has taken the scale, else what
// went wrong.
QString scaleOutput(const QProcessEnvironment &clients, double scale);

// Where the window of the process `pid` is, in device pixels at `scale`, as a script of KWin's
// own prints it in KWin's log, `logPath`; empty when KWin knows no such window. The script is
// written into `folder`.
QRect windowGeometry(const XDisplay &sessionBus, const QString &folder, const QString &logPath,
                     qint64 pid, double scale);

} // namespace kwin
