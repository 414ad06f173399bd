// A Wayland compositor nested in the test's X server (weston, mutter, KWin), its clients reached
// by xdotool's pointer and keys through the server's window that shows its output.
#pragma once

#include "xserverdriver.h"

class NestedCompositor : public XServerDriver
{
public:
    NestedCompositor(const SessionKind &kind, const DesktopHabits &habits);
    ~NestedCompositor() override;

    QString log() const override { return tailOfLog(m_log); }
    // The output, in device pixels, with room for the window and its title bar at the scale,
    // inside the X server's screen. With a second screen, each is a laptop's, side by side.
    QSize outputSize(qsizetype) const override;
    // Another Wayland client's paste, across the compositor's bridge when the window is
    // XWayland's.
    QByteArray clipboard() override;

protected:
    // Starts the compositor, all it says going to its log.
    void startProcess(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment);
    // Whether it opened its Wayland socket `name` in the test's runtime folder; else the
    // failure says what it said.
    bool waitForSocket(const QString &name);
    // Mutter and KWin start XWayland and run sessionCommand() there; then the session's X server
    // is XWayland, where the program is to open unless it chooses Wayland.
    QString sessionCommand() const;
    bool takeSessionsXServer();

    // The Wayland socket the compositor opens, in the test's runtime folder.
    static QString socketName();

    // The compositor's clients' environment, once it takes them.
    QProcessEnvironment m_clients;
    QString m_log = m_files.filePath(QStringLiteral("compositor.log"));

private:
    QProcess m_process;
};
