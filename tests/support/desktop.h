// A real X desktop for tests: an Xvfb server at 96 dpi with a session bus of its own and a window
// manager (openbox, GNOME's mutter, KDE's KWin, Xfce's, MATE's, Cinnamon's or i3), driven as an
// XDisplay.
#pragma once

#include "builtprogram.h"
#include "displaylock.h"
#include "xdisplay.h"

#include <QTemporaryDir>

// I3: a tiling one, which gives every window the size of its tile.
// None: nothing manages the windows but a compositor nested in the server, if one runs there;
// a client's requests are then carried out as it makes them.
enum class WindowManager { Openbox, Mutter, KWin, Xfwm4, Marco, Muffin, I3, None };

class Desktop : public XDisplay
{
    Q_DISABLE_COPY_MOVE(Desktop)

public:
    // The X server's screen is `screenSize`, at 96 dpi.
    explicit Desktop(WindowManager windowManager = WindowManager::Openbox,
                     QSize screenSize = {1024, 768});
    ~Desktop();

    // Empty when the server and the window manager are up; else what went wrong.
    QString failure() const { return m_failure; }
    // For a window that never shows: whether the server and the window manager still run, who
    // listens on the display's sockets, and the windows the server has for the process `pid`.
    QString stateFor(qint64 pid) const;

    // Starts a program on this display, its output going to the test's. `inChild` runs in the
    // child process before the program starts.
    std::unique_ptr<QProcess> start(const QString &program, const QString &workingDirectory,
                                    const QProcessEnvironment &extra = {},
                                    const QStringList &arguments = {},
                                    const std::function<void()> &inChild = {});

    // Gives the services that the session's bus starts on demand (the desktop portal, the
    // settings store) `variables`, as a desktop's login tells its bus the session's own. False
    // when the bus did not take them.
    bool setActivationEnvironment(const QProcessEnvironment &variables) const;

private:
    bool startServer(QSize screenSize);
    bool startSessionBus();
    bool startWindowManager(WindowManager windowManager);

    // Kept until the server has ended: declared before it, destroyed after it.
    DisplayLock m_displayLock;
    QProcess m_server;
    QProcess m_sessionBus;
    QProcess m_globalShortcuts;
    QProcess m_windowManager;
    QTemporaryDir m_runtimeDir;
    QString m_failure;
};
