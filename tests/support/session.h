// The desktops as a user meets them: their window manager managing an X server, or mutter, KWin
// or weston running a nested Wayland session, with where the program's window is, a picture of
// the screen, and the user's keyboard and mouse.
#pragma once

#include "compositor.h"
#include "gnomeshell.h"

#include <QImage>
#include <QRect>

// GNOME and KDE on X11 or Wayland; Xfce, MATE and Cinnamon on X11; weston, Wayland's reference
// compositor, on Wayland only, with no XWayland: its clients are Wayland ones. GNOME's sessions
// run its window manager, mutter, nested in the test's X server; GnomeShell is the whole of
// GNOME's Wayland session, the shell itself, on a monitor of its own.
enum class DesktopKind { Gnome, Kde, Xfce, Mate, Cinnamon, Weston, GnomeShell };

struct SessionKind
{
    DesktopKind desktop;
    bool wayland;
    double scale;
    // A second screen beside the first, as a monitor beside a laptop, at this scale; none at 0.
    // GNOME Shell's and KWin's Wayland sessions only.
    double secondScreenScale = 0;

    bool gnome() const
    {
        return desktop == DesktopKind::Gnome || desktop == DesktopKind::GnomeShell;
    }
};

class Session
{
    Q_DISABLE_COPY_MOVE(Session)

public:
    explicit Session(SessionKind kind);

    QString failure() const { return m_failure; }
    // Whether the desktop offers the session's scale on its screen.
    bool scaleOffered() const { return !m_shell || m_shell->scaleOffered(); }
    // What the compositor said, for a failure's message.
    QString compositorLog() const { return m_compositor ? m_compositor->log() : QString(); }
    // The screen's size in its device pixels: the first one's, or the one `screen` counts.
    QSize outputSize(qsizetype screen = 0) const;

    // The program, in the environment the desktop's own login gives it, Qt left to choose, with
    // `changed` changed in it. `inChild` runs in the child before the program starts.
    std::unique_ptr<QProcess> startProgram(const QString &workingDirectory,
                                           const QProcessEnvironment &changed = {},
                                           const std::function<void()> &inChild = {});

    // Whether the program's window is a client of the session's X server (XWayland in a
    // Wayland session) rather than of the compositor itself.
    bool programIsAnXClient();
    // The application GNOME Shell's dash and top bar show for the program's window; nothing on
    // the other desktops, which the test cannot ask.
    std::optional<GnomeShell::App> programApp() const
    {
        return m_shell ? m_shell->appOf(m_programPid) : std::nullopt;
    }

    // The program's client area in the pixels of the screen it is on; empty while it does not
    // show.
    QRect clientArea();
    QRect waitForClientArea(const std::function<bool(const QRect &)> &condition,
                            int timeoutMs = reactionWaitMs);

    // Waits, on an X session, until the window manager has made the program's window the active
    // one, as a click on it does.
    void waitUntilActive();

    // What the screen shows, in its device pixels: the first one, or the one `screen` counts.
    QImage screen(qsizetype screen = 0);
    // The screen the program's window is on, and the window sent to another, as the keys that
    // send a window to another screen do.
    qsizetype programScreen() const;
    void moveProgramToScreen(qsizetype screen);
    void click(QPoint at, int times = 1);
    // With `arrived`, the button stays down, the pointer nudged where it stops, until arrived()
    // or a reaction's wait: a window manager may begin the move only a moment after the press.
    void drag(QPoint from, QPoint to, const std::function<bool()> &arrived = {});
    // What another program of the session would paste: a Wayland one where the session is
    // Wayland, across the compositor's bridge when the window is XWayland's.
    QByteArray clipboard();
    void keys(const QStringList &keys);
    // The desktop's dark style chosen, or its light one, as its settings choose them: GNOME's
    // with the theme of its older applications, Plasma's Breeze Dark or Breeze Light colour
    // scheme; false where the test cannot choose it.
    bool chooseDarkStyle(bool dark) const;

    // Seen from the window's own pixels: where its title bar takes a double-click, and where
    // the maximise button lies, if there is one.
    QPoint titleBar(const QRect &client) const;
    std::optional<QPoint> maximiseButton(const QRect &client) const;
    // How far short of the screen's edges a maximised window's client area stops: Qt's own
    // title bar, which weston's clients draw, keeps its border when maximised.
    int maximisedMargin() const;
    // GNOME's keys; the others' toggle; empty where the desktop has none.
    QString maximiseKey() const;
    QString restoreKey() const;

private:
    void pointTo(QPoint at);
    QRect westonClientArea();
    QRect shellClientArea();
    // The program's window as KWin places it.
    kwin::WindowPlace kwinWindow() const;

    SessionKind m_kind;
    Desktop m_desktop;
    std::unique_ptr<Compositor> m_compositor;
    std::unique_ptr<GnomeShell> m_shell;
    QTemporaryDir m_files;
    // The session's X server, where the program and the tools of the session run: XWayland in a
    // Wayland session.
    XDisplay m_session;
    qint64 m_programPid = 0;
    bool m_dragging = false;
    QString m_failure;
};
