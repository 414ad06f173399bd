// What is KDE's in the desktops the tests start, on X11 and on Wayland alike: KWin on X11 with
// Plasma's global shortcuts, what Plasma's login gives its programs, and KDE's command-line
// answers.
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

// What Plasma's login adds to its programs' environment, by which Qt takes up its integration:
// that the session is Plasma's, and the major version of the Plasma whose KWin is installed, 5 or
// 6 (KDE_SESSION_VERSION).
void addLoginVariables(QProcessEnvironment &environment, const XDisplay &display);

// Plasma's session starts its desktop portal as it logs in; the portal then tells programs of the
// settings that change, Qt's own KDE integration among them. Started on `display`'s bus, asked for
// the colour scheme; false when it does not answer.
bool startDesktopPortal(const XDisplay &display);

// Plasma's Colours page: the colour scheme `name` (BreezeDark, BreezeLight) as the system under
// test installs it, written into the kdeglobals of `display`'s session, then the change told to
// its programs, as Plasma's settings tell it. False where the system has no such scheme.
bool chooseColourScheme(const XDisplay &display, const QString &name);

// The major version in what a KDE program said of its version ("kwin 5.27.5").
int majorVersion(const QByteArray &said);
// Whether the session bus of `display` answers `arguments` with something containing `answer`.
bool busAnswers(const XDisplay &display, const QStringList &arguments, const QByteArray &answer);

} // namespace kwin
