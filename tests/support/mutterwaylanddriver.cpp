// GNOME's Wayland session as mutter runs it nested in the test's X server, with XWayland, where
// GNOME sends the program's window.
#include "nestedcompositor.h"

using namespace Qt::StringLiterals;

namespace {
class MutterWaylandDriver : public NestedCompositor
{
public:
    explicit MutterWaylandDriver(const SessionKind &kind) : NestedCompositor(kind, gnomeHabits)
    {
        logIn();
        if (!m_failure.isEmpty())
            return;
        start();
        m_session = XDisplay(m_clients);
        // As GNOME's settings daemon does in a scaled session: mutter shows XWayland's windows
        // unscaled, and its X clients are told the resolution to draw at instead.
        if (m_failure.isEmpty() && kind.scale != 1)
            m_session.run(u"xprop"_s, {u"-root"_s, u"-f"_s, u"RESOURCE_MANAGER"_s, u"8s"_s,
                                       u"-set"_s, u"RESOURCE_MANAGER"_s,
                                       u"Xft.dpi:\t%1\n"_s.arg(qRound(96 * kind.scale))});
    }

private:
    // At a whole scale, mutter's.
    void start()
    {
        const QString socket = socketName();
        const QSize output = outputSize(0);
        QProcessEnvironment environment = m_clients;
        environment.insert(u"MUTTER_DEBUG_DUMMY_MODE_SPECS"_s,
                           u"%1x%2"_s.arg(output.width()).arg(output.height()));
        environment.insert(u"MUTTER_DEBUG_DUMMY_MONITOR_SCALES"_s, QString::number(kind().scale));
        startProcess(u"mutter"_s,
                     {u"--nested"_s, u"--wayland"_s, u"--wayland-display"_s, socket, u"--"_s,
                      u"sh"_s, u"-c"_s, sessionCommand()},
                     environment);
        if (waitForSocket(socket) && !takeSessionsXServer())
            m_failure = u"mutter does not start its session"_s;
    }
};

const DriverRegistration registration({u"gnome-wayland"_s}, [](const SessionKind &kind) {
    return std::make_unique<MutterWaylandDriver>(kind);
});
} // namespace
