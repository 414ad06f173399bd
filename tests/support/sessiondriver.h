// What a session test asks of a desktop, whichever it is: the verbs of one driver per desktop
// program, each in a file of its own that starts the desktop, owns its processes, logs and
// scripts, and registers itself under the names of the sessions it runs.
#pragma once

#include "desktop.h"
#include "desktophabits.h"

#include <QImage>
#include <QRect>

// A session as tests/user/CMakeLists.txt names it: its desktop, then x11 or wayland ("kde-x11",
// "weston-wayland"), or "gnome-shell" or "sway"; a name ending in a percentage scales the
// session's first screen by it ("kde-wayland-150").
struct SessionKind
{
    QString desktop;
    double scale = 1;
    // A second screen beside the first, as a monitor beside a laptop, at this scale; none at 0.
    double secondScreenScale = 0;

    static SessionKind fromName(const QString &name, double secondScreenScale = 0);
    bool wayland() const { return !desktop.endsWith(u"-x11"); }
    bool gnome() const { return desktop.startsWith(u"gnome-"); }
    bool kde() const { return desktop.startsWith(u"kde-"); }
};

// The application a desktop's dash and top bar show for a window: its desktop file's id
// ("…desktop"; empty when the desktop found none, and made one up) and name.
struct ProgramApp
{
    QString id;
    QString name;
};

class SessionDriver
{
    Q_DISABLE_COPY_MOVE(SessionDriver)

public:
    SessionDriver(const SessionKind &kind, const DesktopHabits &habits)
        : m_kind(kind), m_habits(habits)
    {
    }
    virtual ~SessionDriver() = default;

    const SessionKind &kind() const { return m_kind; }
    // Empty once the desktop takes clients; else what went wrong.
    virtual QString failure() const = 0;
    // Whether the desktop offers the session's scale on its screen.
    virtual bool scaleOffered() const { return true; }
    // The last of what the compositor said, for a failure's message.
    virtual QString log() const { return {}; }
    // The screen `screen` counts, in its device pixels.
    virtual QSize outputSize(qsizetype screen) const = 0;

    // What the session gives its clients: its display or Wayland socket, its bus.
    virtual QProcessEnvironment clientEnvironment() const = 0;
    // What the desktop's own login gives its programs, Qt left to choose: the session's type and
    // XDG_CURRENT_DESKTOP, by which Qt takes up the desktop's integration.
    virtual QProcessEnvironment programEnvironment() const;
    // The program built here, as the session's user can run it.
    virtual QString programBinary() const;
    // What a child runs before its program, to become the session's user.
    virtual std::function<void()> asTheUser() const { return {}; }
    // A folder the session's user may write in.
    virtual bool giveToTheUser(const QString &) const { return true; }
    // Runs a tool of the session as its user; what it printed, if it ended well.
    std::optional<QByteArray> run(const QString &tool, const QStringList &arguments) const;

    // Whether the window of the process `pid` is a client of the session's X server (XWayland
    // in a Wayland session) rather than of the compositor itself.
    virtual bool isXClient(qint64 pid) = 0;
    // The application the desktop shows for the window; nothing where the test cannot ask.
    virtual std::optional<ProgramApp> appOf(qint64) const { return std::nullopt; }
    // The window's client area in the pixels of the screen it is on; empty while it does not
    // show.
    virtual QRect clientArea(qint64 pid) = 0;
    // Waits until the desktop has made the window the active one, as a click on it does, where
    // the test can tell.
    virtual void waitUntilActive(qint64) {}
    // The screen the window is on, and the window sent to another, as the keys that send a
    // window to another screen do.
    virtual qsizetype screenOf(qint64) const { return 0; }
    virtual void moveToScreen(qint64, qsizetype) {}

    // What the screen shows, in its device pixels.
    virtual QImage screen(qsizetype screen) = 0;
    // The user's pointer, in the device pixels of the first screen, its button and its keys,
    // named as xdotool names them ("alt+g", "super+Up").
    virtual void pointTo(QPoint at) = 0;
    virtual void press(bool down) = 0;
    virtual void click(QPoint at, int times) = 0;
    virtual void keys(const QStringList &keys) = 0;
    // What another program of the session would paste.
    virtual QByteArray clipboard() = 0;
    // The desktop's dark style chosen, or its light one, as its settings choose them; false
    // where the test cannot choose it.
    virtual bool chooseDarkStyle(bool) const { return false; }

    // Seen from the window's own pixels: where its title bar takes a double-click, and where
    // the maximise button lies, if there is one.
    QPoint titleBar(const QRect &client) const;
    std::optional<QPoint> maximiseButton(const QRect &client) const;
    const DesktopHabits &habits() const { return m_habits; }

protected:
    // What the login gives the session's programs: the session's type, the desktop's name, and
    // what else addLoginVariables() adds.
    QProcessEnvironment loginVariables() const;
    // What else the login gives, for a desktop that gives more.
    virtual void addLoginVariables(QProcessEnvironment &) const {}
    // As the desktop's login tells its bus before anything asks for the services it starts on
    // demand: the login's variables, `settings` and the desktop's settings folder, so that the
    // desktop portal, which Qt asks for the colour scheme, picks the desktop's own and reads the
    // settings the desktop and the test change. Empty when the bus took them, else what went
    // wrong. Called from a driver's constructor, once its bus is up.
    QString tellTheBusTheLogin(const Desktop &desktop,
                               const QProcessEnvironment &settings = {}) const;

private:
    const SessionKind m_kind;
    const DesktopHabits m_habits;
};

// A driver's sessions: each of `desktops` (SessionKind::desktop) started by `make`. A driver file
// registers its own at its start, as a constant of this type.
struct DriverRegistration
{
    using Make = std::function<std::unique_ptr<SessionDriver>(const SessionKind &)>;
    DriverRegistration(const QStringList &desktops, const Make &make);
};

// The driver registered for `kind`'s desktop, started; nothing when none is.
std::unique_ptr<SessionDriver> startDriver(const SessionKind &kind);

// The window's black client area in `screen`; empty until it shows. Only runs of black as long
// as the client area's margins count: the icon in Qt's title bar has black too. Where `top` is
// said, the area starts at the first row black across that much of the width: the client area's
// first rows, above its title, are; those above them in a window's frame (its title bar, or the
// window behind where the frame reaches a pixel beyond it at a fractional scale) are not.
QRect blackArea(const QImage &screen, int top = 0);
