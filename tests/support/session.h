// A desktop as its user meets it, whichever it is: the program started as the desktop's login
// starts it, where its window is, a picture of the screen, and the user's keyboard and mouse,
// all asked of the desktop's driver.
#pragma once

#include "sessiondriver.h"

class Session
{
    Q_DISABLE_COPY_MOVE(Session)

public:
    explicit Session(const SessionKind &kind);

    QString failure() const;
    bool scaleOffered() const { return m_driver && m_driver->scaleOffered(); }
    // What the compositor said, for a failure's message.
    QString compositorLog() const { return m_driver ? m_driver->log() : QString(); }
    // The screen's size in its device pixels: the first one's, or the one `screen` counts.
    QSize outputSize(qsizetype screen = 0) const { return m_driver->outputSize(screen); }

    // What the program is started in: the environment the desktop's own login gives it.
    QProcessEnvironment programEnvironment() const { return m_driver->programEnvironment(); }
    // The program, as the session's user, Qt left to choose, with `changed` changed in its
    // environment. `inChild` runs in the child before the program starts.
    std::unique_ptr<QProcess> startProgram(const QString &workingDirectory,
                                           const QProcessEnvironment &changed = {},
                                           const std::function<void()> &inChild = {});
    // A folder the session's user, who runs the program, may write in.
    bool giveToTheUser(const QString &dir) const { return m_driver->giveToTheUser(dir); }
    // Runs a tool of the session as its user; what it printed, if it ended well.
    std::optional<QByteArray> run(const QString &tool, const QStringList &arguments) const
    {
        return m_driver->run(tool, arguments);
    }

    // Whether the program's window is a client of the session's X server (XWayland in a
    // Wayland session) rather than of the compositor itself.
    bool programIsAnXClient() { return m_driver->isXClient(m_programPid); }
    // The application the desktop's dash and top bar show for the program's window (GNOME
    // Shell's); nothing on the desktops the test cannot ask.
    std::optional<ProgramApp> programApp() const { return m_driver->appOf(m_programPid); }

    // The program's client area in the pixels of the screen it is on; empty while it does not
    // show.
    QRect clientArea() { return m_driver->clientArea(m_programPid); }
    QRect waitForClientArea(const std::function<bool(const QRect &)> &condition,
                            int timeoutMs = reactionWaitMs);

    // Waits until the desktop has made the program's window the active one, as a click on it
    // does, where the test can tell.
    void waitUntilActive() { m_driver->waitUntilActive(m_programPid); }

    // What the screen shows, in its device pixels: the first one, or the one `screen` counts.
    QImage screen(qsizetype screen = 0) { return m_driver->screen(screen); }
    // The screen the program's window is on, and the window sent to another, as the keys that
    // send a window to another screen do.
    qsizetype programScreen() const { return m_driver->screenOf(m_programPid); }
    void moveProgramToScreen(qsizetype screen) { m_driver->moveToScreen(m_programPid, screen); }
    void click(QPoint at, int times = 1) { m_driver->click(at, times); }
    // With `arrived`, the button stays down, the pointer nudged where it stops, until arrived()
    // or a reaction's wait: a window manager may begin the move only a moment after the press.
    void drag(QPoint from, QPoint to, const std::function<bool()> &arrived = {});
    // What another program of the session would paste: a Wayland one where the session is
    // Wayland, across the compositor's bridge when the window is XWayland's.
    QByteArray clipboard() { return m_driver->clipboard(); }
    void keys(const QStringList &keys) { m_driver->keys(keys); }
    // The desktop's dark style chosen, or its light one, as its settings choose them: GNOME's
    // with the theme of its older applications, Plasma's Breeze Dark or Breeze Light colour
    // scheme; false where the test cannot choose it.
    bool chooseDarkStyle(bool dark) const { return m_driver->chooseDarkStyle(dark); }

    // Seen from the window's own pixels: where its title bar takes a double-click, and where
    // the maximise button lies, if there is one.
    QPoint titleBar(const QRect &client) const { return m_driver->titleBar(client); }
    std::optional<QPoint> maximiseButton(const QRect &client) const
    {
        return m_driver->maximiseButton(client);
    }
    // How far short of the screen's edges a maximised window's client area stops.
    int maximisedMargin() const { return m_driver->habits().maximisedMargin; }
    // The desktop's own keys; empty where it has none.
    QString maximiseKey() const { return m_driver->habits().maximiseKey; }
    QString restoreKey() const { return m_driver->habits().restoreKey; }

private:
    std::unique_ptr<SessionDriver> m_driver;
    qint64 m_programPid = 0;
    QString m_failure;
};
