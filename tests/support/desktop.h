// A real X desktop for tests: an Xvfb server at 96 dpi with a session bus of its own and a window
// manager (openbox, GNOME's mutter or KDE's KWin), and the command-line tools that drive it as a
// user would (xdotool, xclip, wmctrl, xprop, xwininfo, import).
#pragma once

#include "patience.h"

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// A test killed half-way must not leave what it started behind. `inChild` runs in the child
// before the program starts.
void endWithTest(QProcess &process, const std::function<void()> &inChild = {});

// Runs a tool in `environment` and returns what it printed, if it ended well within
// `timeoutMs`. `inChild` runs in the child before the tool starts.
std::optional<QByteArray> toolOutput(const QProcessEnvironment &environment, const QString &program,
                                     const QStringList &arguments, int timeoutMs = toolWaitMs,
                                     const std::function<void()> &inChild = {});

// Polls `condition` until it holds or `timeoutMs` has passed; says whether it held.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

// The value of `key` in the program's desktop file, as the desktop reads it.
QString desktopFileEntry(const QString &key);

// The name a Wayland compositor knows the program's window by: its desktop file's, without
// ".desktop".
QString desktopFileId();

// Which of a program's windows: its main window, or a box it shows over it.
enum class WindowRole { Main, Box };

// I3: a tiling one, which gives every window the size of its tile.
// None: nothing manages the windows but a compositor nested in the server, if one runs there;
// a client's requests are then carried out as it makes them.
enum class WindowManager { Openbox, Mutter, KWin, Xfwm4, Marco, Muffin, I3, None };

class Desktop
{
    Q_DISABLE_COPY_MOVE(Desktop)

public:
    // The X server's screen is `screenSize`, at 96 dpi.
    explicit Desktop(WindowManager windowManager = WindowManager::Openbox,
                     QSize screenSize = {1024, 768});
    ~Desktop();

    // Empty when the server and the window manager are up; else what went wrong.
    QString failure() const { return m_failure; }

    QProcessEnvironment environment() const { return m_environment; }

    // Runs a tool on this display and returns what it printed; an empty result when it fails.
    QByteArray run(const QString &program, const QStringList &arguments,
                   int timeoutMs = toolWaitMs);
    // The same, in another environment: a display nested in this one, say.
    QByteArray runIn(const QProcessEnvironment &environment, const QString &program,
                     const QStringList &arguments);
    bool succeeds(const QString &program, const QStringList &arguments);

    // Starts a program on this display, its output going to the test's. `inChild` runs in the
    // child process before the program starts.
    std::unique_ptr<QProcess> start(const QString &program, const QString &workingDirectory,
                                    const QProcessEnvironment &extra = {},
                                    const QStringList &arguments = {},
                                    const std::function<void()> &inChild = {});
    // The same, in exactly `environment`, nothing of this display's added.
    static std::unique_ptr<QProcess> startIn(const QProcessEnvironment &environment,
                                             const QString &program,
                                             const QString &workingDirectory,
                                             const QStringList &arguments = {},
                                             const std::function<void()> &inChild = {});

    // The id of a visible top-level window of the process `pid`, on the X display that
    // `environment` names: its main window, or a box it shows (a window transient for another);
    // empty when there is none.
    QString findWindow(qint64 pid, WindowRole role, const QProcessEnvironment &environment);
    // The same on this display, waiting for the window to appear.
    QString waitForWindow(qint64 pid, WindowRole role = WindowRole::Main);
    bool isVisible(const QString &window);
    QSize clientSize(const QString &window);
    // Where `window` lies on the screen, and its size, on the X display `environment` names.
    QRect screenGeometry(const QString &window, const QProcessEnvironment &environment);

    void keys(const QString &window, const QStringList &keys);
    void type(const QString &window, const QString &text);
    void click(const QString &window, QPoint position);

    QByteArray clipboard();
    void setClipboard(const QByteArray &text);

    void screenshot(const QString &window, const QString &path);

private:
    bool startServer(QSize screenSize);
    bool startSessionBus();
    bool startWindowManager(WindowManager windowManager);
    bool startGlobalShortcuts();
    void waitForKWinsShortcuts();

    QProcess m_server;
    QProcess m_sessionBus;
    QProcess m_globalShortcuts;
    QProcess m_windowManager;
    QTemporaryDir m_runtimeDir;
    QProcessEnvironment m_environment;
    QString m_failure;
};
