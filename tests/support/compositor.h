// A Wayland compositor of the test's own. Weston, mutter and KWin run nested in a Desktop's X
// server, whose input (xdotool) reaches their clients; sway runs headless, driven by wtype and
// swaymsg, and as nobody when the test is root, as sway refuses root.
#pragma once

#include "desktop.h"
#include "kwin.h"

enum class CompositorKind { Weston, Mutter, KWin, Sway };

class Compositor
{
    Q_DISABLE_COPY_MOVE(Compositor)

public:
    // The nested output is `outputSize` in device pixels, at `scale` (mutter's and KWin's; a whole
    // one for mutter); KWin shows another such output beside it, to its right, at
    // `secondOutputScale` unless that is 0. Mutter and KWin want a Desktop started with
    // WindowManager::None, for its session bus.
    Compositor(CompositorKind kind, Desktop *desktop, QSize outputSize = {1000, 700},
               double scale = 1, double secondOutputScale = 0);
    ~Compositor();

    // Empty once the compositor takes clients; else what went wrong.
    QString failure() const { return m_failure; }
    // The last of what the compositor said, for a failure's message.
    QString log() const { return tailOfLog(m_log); }
    // Where it writes all it says.
    QString logPath() const { return m_log; }

    // What a client of this compositor's session is given: the Wayland socket, and the X
    // display of the session where there is one (XWayland for mutter and KWin; weston's own X
    // server).
    QProcessEnvironment clientEnvironment() const { return m_clients; }

    // The program built here, as this compositor's user can run it.
    QString programBinary() const { return m_programBinary; }

    // Runs a tool as a client, as the compositor's user; what it printed, if it ended well.
    std::optional<QByteArray> run(const QString &program, const QStringList &arguments,
                                  int timeoutMs = toolWaitMs) const;
    // Starts a program as a client, as the compositor's user, its output going to the test's.
    std::unique_ptr<QProcess> start(const QString &program, const QString &workingDirectory,
                                    const QProcessEnvironment &extra = {}) const;
    // A folder the compositor's user may write in.
    bool giveToTheUser(const QString &dir) const;

    // The window of the X server that shows weston's output.
    QString outputWindow() const { return m_outputWindow; }
    // KWin's outputs, left to right, as KWin arranged them; their windows on the X server lie side
    // by side in the same order.
    const QList<kwin::Output> &outputs() const { return m_outputs; }

private:
    // What a child runs before its program: it drops to nobody under sway started as root.
    std::function<void()> asItsUser() const;
    void startWeston(QSize outputSize);
    void startMutter(QSize outputSize, double scale);
    void startKWin(QSize outputSize, const QList<double> &scales);
    bool placeOutputWindows(QSize outputSize);
    void startSway();
    void startProcess(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment);
    bool waitForSocket(const QString &name);
    bool takeSessionsXServer();

    CompositorKind m_kind;
    Desktop *m_desktop;
    QTemporaryDir m_files;
    QString m_log = m_files.filePath(QStringLiteral("compositor.log"));
    QProcess m_process;
    QProcessEnvironment m_clients;
    QString m_programBinary;
    QString m_outputWindow;
    QList<kwin::Output> m_outputs;
    QString m_failure;
};
