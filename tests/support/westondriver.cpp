// Weston, Wayland's reference compositor, nested in the test's X server, with no XWayland: its
// clients are Wayland ones, and draw their own title bars (Qt's own).
#include "nestedcompositor.h"

using namespace Qt::StringLiterals;

namespace {
class WestonDriver : public NestedCompositor
{
public:
    explicit WestonDriver(const SessionKind &kind)
        : NestedCompositor(kind, {.maximiseButton = QPoint(-36, -15), .maximisedMargin = 3})
    {
        logIn();
        if (m_failure.isEmpty())
            start();
        // Its clients reach no X server: the one it runs in is the test's, not the session's.
        m_clients.remove(u"DISPLAY"_s);
        m_session = XDisplay(m_clients);
        // Weston follows the pointer only once it has entered its window from outside: from the
        // X server's corner, beyond weston's output. Not before weston has drawn its desktop
        // (its output is black until then): on a first run, with no shader cached yet, weston's
        // pointer stayed in the output's top-left corner, on the panel, whatever the test did.
        if (m_failure.isEmpty() &&
            !waitUntil([&] { return !blackArea(screen(0)).contains(QPoint(0, 0)); }, startWaitMs))
            m_failure = u"weston does not draw its desktop"_s;
        const QSize xScreen = xScreenSize(kind, outputSize(0));
        m_desktop.run(u"xdotool"_s, {u"mousemove"_s, QString::number(xScreen.width() - 1),
                                     QString::number(xScreen.height() - 1)});
    }

    // Weston tells no client where its windows are: the window is where its black client area
    // shows, once weston has drawn the rest (until then all of its output is black), and two
    // pictures in a row agree.
    QRect clientArea(qint64) override
    {
        QImage previous;
        QImage current = screen(0);
        waitUntil([&] { return (previous = std::exchange(current, screen(0))) == current; },
                  reactionWaitMs);
        const QRect area = blackArea(current);
        return area.width() > 400 && area.top() > 0 ? area : QRect();
    }

private:
    void start()
    {
        const QString socket = socketName();
        const QSize output = outputSize(0);
        startProcess(u"weston"_s,
                     {u"--backend=x11-backend.so"_s, u"--socket="_s + socket,
                      u"--width=%1"_s.arg(output.width()), u"--height=%1"_s.arg(output.height()),
                      u"--idle-time=0"_s},
                     m_clients);
        if (!waitForSocket(socket))
            return;
        // Weston names its window only in _NET_WM_NAME, which xdotool does not search.
        const bool shows = waitUntil(
            [&] {
                m_outputWindow =
                    QString::fromLatin1(m_desktop
                                            .run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s,
                                                                u"--class"_s, u"^weston"_s})
                                            .trimmed());
                return !m_outputWindow.isEmpty();
            },
            startWaitMs);
        if (!shows)
            m_failure = u"weston does not show its window"_s;
    }
};

const DriverRegistration registration({u"weston-wayland"_s}, [](const SessionKind &kind) {
    return std::make_unique<WestonDriver>(kind);
});
} // namespace
