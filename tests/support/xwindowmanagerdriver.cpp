// The X11 sessions: GNOME's mutter, KDE's KWin, Xfce's xfwm4, MATE's marco and Cinnamon's
// muffin managing the test's X server, the program their X client. What differs between them is
// the row each has here.
#include "kwin.h"
#include "xserverdriver.h"

using namespace Qt::StringLiterals;

namespace {
struct XSession
{
    WindowManager windowManager;
    DesktopHabits habits;
    // Plasma's login also says which Plasma it is, by which Qt takes up its style.
    bool plasma = false;
};

const QHash<QString, XSession> &xSessions()
{
    // Xfce's, MATE's and Cinnamon's alt+F10 toggles.
    const auto toggledByAltF10 = [](const QString &currentDesktop, QPoint maximiseButton,
                                    bool animates = false) {
        return DesktopHabits{.currentDesktop = currentDesktop,
                             .maximiseButton = maximiseButton,
                             .maximiseKey = u"alt+F10"_s,
                             .restoreKey = u"alt+F10"_s,
                             .animates = animates};
    };
    static const QHash<QString, XSession> sessions{
        {u"gnome-x11"_s, {WindowManager::Mutter, gnomeHabits}},
        {u"kde-x11"_s, {WindowManager::KWin, kdeHabits, true}},
        {u"xfce-x11"_s, {WindowManager::Xfwm4, toggledByAltF10(u"XFCE"_s, {-34, -14})}},
        {u"mate-x11"_s, {WindowManager::Marco, toggledByAltF10(u"MATE"_s, {-30, -10})}},
        {u"cinnamon-x11"_s,
         {WindowManager::Muffin, toggledByAltF10(u"X-Cinnamon"_s, {-52, -19}, true)}},
    };
    return sessions;
}

class XWindowManagerDriver : public XServerDriver
{
public:
    XWindowManagerDriver(const SessionKind &kind, const XSession &session)
        : XServerDriver(kind, session.habits, session.windowManager, xScreenSize(kind, {})),
          m_plasma(session.plasma)
    {
        logIn();
        if (m_failure.isEmpty() && m_plasma && !kwin::startDesktopPortal(m_desktop))
            m_failure = u"Plasma's portal does not answer"_s;
    }

    QSize outputSize(qsizetype) const override { return xScreenSize(kind(), {}); }

    void waitUntilActive(qint64 pid) override
    {
        waitUntil(
            [&] {
                const QString window = m_session.findWindow(pid, WindowRole::Main);
                return !window.isEmpty() &&
                       m_desktop.run(u"xdotool"_s, {u"getactivewindow"_s}).trimmed() == window;
            },
            reactionWaitMs);
    }

    QByteArray clipboard() override { return m_session.clipboard(); }
    bool chooseDarkStyle(bool dark) const override
    {
        return m_plasma &&
               kwin::chooseColourScheme(m_desktop, dark ? u"BreezeDark"_s : u"BreezeLight"_s);
    }

protected:
    void addLoginVariables(QProcessEnvironment &environment) const override
    {
        if (m_plasma)
            kwin::addLoginVariables(environment, m_desktop);
    }

private:
    bool m_plasma;
};

const DriverRegistration registration(xSessions().keys(), [](const SessionKind &kind) {
    return std::make_unique<XWindowManagerDriver>(kind, xSessions().value(kind.desktop));
});
} // namespace
