// The desktops a test drives through an X server of its own, Xvfb: a window manager managing it,
// or a Wayland compositor nested in it, whose clients xdotool's pointer and keys reach.
#pragma once

#include "desktop.h"
#include "sessiondriver.h"

// The X server's screen: an X session's whole screen; a nested compositor's output, or two side
// by side, inside it.
QSize xScreenSize(const SessionKind &kind, QSize nestedOutputs);

class XServerDriver : public SessionDriver
{
public:
    XServerDriver(const SessionKind &kind, const DesktopHabits &habits, WindowManager windowManager,
                  QSize screenSize);

    QString failure() const override { return m_failure; }
    QProcessEnvironment clientEnvironment() const override { return m_session.environment(); }
    bool isXClient(qint64 pid) override;
    // Where the window manager, or XWayland, has put the program's main window.
    QRect clientArea(qint64 pid) override;
    QImage screen(qsizetype screen) override;
    void pointTo(QPoint at) override;
    void press(bool down) override;
    void click(QPoint at, int times) override;
    void keys(const QStringList &keys) override;

protected:
    // Tells the session's bus what the login gives, once the X server is up; a driver's
    // constructor calls it before it starts the rest of its session.
    void logIn();

    Desktop m_desktop;
    // The session's X server, where the program and the tools of the session run: XWayland in a
    // Wayland session.
    XDisplay m_session;
    // The window of the X server that shows the session, where it is not the whole screen.
    QString m_outputWindow;
    QTemporaryDir m_files;
    QString m_failure;

private:
    bool m_dragging = false;
};
