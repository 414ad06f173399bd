// GNOME's whole Wayland session: the real GNOME Shell, headless, on a monitor of its own (and a
// second one beside it), driven through the shell itself.
#include "gnomeshell.h"
#include "xserverdriver.h"

#include <QThread>

#include <utility>

using namespace Qt::StringLiterals;

namespace {
// A laptop's monitor, or at 175 % one whose logical size comes out whole, where mutter offers
// exactly 1.75.
QSize monitorSize(double scale)
{
    return scale == 1.75 ? QSize(1680, 1050) : QSize(1920, 1080);
}

// The monitor beside it.
constexpr QSize secondMonitorSize(1920, 1080);

QList<GnomeShell::Monitor> monitorsOf(const SessionKind &kind)
{
    QList monitors{GnomeShell::Monitor{monitorSize(kind.scale), kind.scale}};
    if (kind.secondScreenScale > 0)
        monitors.append({secondMonitorSize, kind.secondScreenScale});
    return monitors;
}

// Where GNOME Shell's session keeps its settings here, in a file of its own rather than the
// user's dconf; in a real session the shell, its settings daemon, its portal and every program
// share one store, which this stands in for.
QProcessEnvironment settingsStore()
{
    QProcessEnvironment store;
    store.insert(u"GSETTINGS_BACKEND"_s, u"keyfile"_s);
    return store;
}

class GnomeShellDriver : public SessionDriver
{
public:
    explicit GnomeShellDriver(const SessionKind &kind)
        : SessionDriver(kind, gnomeHabits),
          m_desktop(WindowManager::None, xScreenSize(kind, QSize(1280, 800)))
    {
        m_failure = m_desktop.failure();
        if (m_failure.isEmpty())
            m_failure = tellTheBusTheLogin(m_desktop, settingsStore());
        if (!m_failure.isEmpty())
            return;
        m_shell = std::make_unique<GnomeShell>(m_desktop, monitorsOf(kind));
        m_failure = m_shell->failure();
    }

    QString failure() const override { return m_failure; }
    bool scaleOffered() const override { return !m_shell || m_shell->scaleOffered(); }
    QSize outputSize(qsizetype screen) const override
    {
        return screen == 0 ? monitorSize(kind().scale) : secondMonitorSize;
    }
    QProcessEnvironment clientEnvironment() const override
    {
        return m_shell ? m_shell->clientEnvironment() : m_desktop.environment();
    }

    QProcessEnvironment programEnvironment() const override
    {
        QProcessEnvironment environment = SessionDriver::programEnvironment();
        environment.insert(settingsStore());
        return environment;
    }

    bool isXClient(qint64 pid) override
    {
        const std::optional<GnomeShell::Window> window = m_shell->windowOf(pid);
        return window && window->x11;
    }
    std::optional<ProgramApp> appOf(qint64 pid) const override
    {
        const std::optional<GnomeShell::App> app = m_shell->appOf(pid);
        return app ? std::optional(ProgramApp{app->id, app->name}) : std::nullopt;
    }
    QRect clientArea(qint64 pid) override;
    void waitUntilActive(qint64 pid) override
    {
        waitUntil([&] { return m_shell->hasFocus(pid); }, reactionWaitMs);
    }
    qsizetype screenOf(qint64 pid) const override
    {
        const std::optional<GnomeShell::Window> window = m_shell->windowOf(pid);
        return window ? window->monitor : 0;
    }
    void moveToScreen(qint64 pid, qsizetype screen) override
    {
        m_shell->moveToMonitor(pid, screen);
    }

    QImage screen(qsizetype screen) override { return m_shell->screen(screen); }
    void pointTo(QPoint at) override { m_shell->pointTo(at); }
    void press(bool down) override { m_shell->press(down); }
    void click(QPoint at, int times) override
    {
        pointTo(at);
        for (int click = 0; click < times; ++click) {
            m_shell->press(true);
            m_shell->press(false);
            QThread::msleep(80);
        }
    }
    void keys(const QStringList &keys) override { m_shell->keys(keys); }
    QByteArray clipboard() override { return m_shell->clipboard(); }
    bool chooseDarkStyle(bool dark) const override { return m_shell->chooseDarkStyle(dark); }

private:
    // Its session bus, and the X server of the services the bus starts (the desktop portal), as
    // large as the nested compositors' at the scale. Beside a smaller one (1024x768) a shell at
    // 200 % on Debian 13 lost most drags and double-clicks on an X client's title bar, for a
    // reason not known yet.
    Desktop m_desktop;
    std::unique_ptr<GnomeShell> m_shell;
    QString m_failure;
};

// The shell tells where the window's frame is; inside it, its client area is black, once the
// window is drawn: two pictures in a row agree.
QRect GnomeShellDriver::clientArea(qint64 pid)
{
    QRect frame;
    QImage previous;
    QImage current;
    waitUntil(
        [&] {
            const std::optional<GnomeShell::Window> window = m_shell->windowOf(pid);
            const qsizetype on = window ? window->monitor : 0;
            const QRect now =
                window ? window->frame.intersected(QRect({}, outputSize(on))) : QRect();
            previous = std::exchange(current, m_shell->screen(on).copy(now));
            const bool same = now == frame && current == previous;
            frame = now;
            return same;
        },
        reactionWaitMs);
    const QRect area = blackArea(current, current.width() * 3 / 4);
    // The window shows once its title bar does, above the client area. From GNOME 44 on, a
    // program of the shell's (mutter-x11-frames) draws X clients' title bars, which on a busy
    // machine may come seconds after the window: until then the title bar takes no click.
    const bool titled = area.top() >= int(10 * kind().scale);
    return !frame.isEmpty() && area.width() > 400 && titled ? area.translated(frame.topLeft())
                                                            : QRect();
}

const DriverRegistration registration({u"gnome-shell"_s}, [](const SessionKind &kind) {
    return std::make_unique<GnomeShellDriver>(kind);
});
} // namespace
