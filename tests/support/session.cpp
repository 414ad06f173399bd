#include "session.h"

using namespace Qt::StringLiterals;

Session::Session(const SessionKind &kind) : m_driver(startDriver(kind))
{
    if (!m_driver)
        m_failure = u"no driver starts the session "_s + kind.desktop;
}

QString Session::failure() const
{
    return m_driver ? m_driver->failure() : m_failure;
}

std::unique_ptr<QProcess> Session::startProgram(const QString &workingDirectory,
                                                const QProcessEnvironment &changed,
                                                const std::function<void()> &inChild)
{
    QProcessEnvironment environment = m_driver->programEnvironment();
    environment.insert(changed);
    const std::function<void()> asTheUser = m_driver->asTheUser();
    auto program = startWithTest(environment, m_driver->programBinary(), workingDirectory, {},
                                 [asTheUser, inChild] {
                                     if (inChild)
                                         inChild();
                                     if (asTheUser)
                                         asTheUser();
                                 });
    m_programPid = program->processId();
    return program;
}

QRect Session::waitForClientArea(const std::function<bool(const QRect &)> &condition, int timeoutMs)
{
    QRect area;
    waitUntil([&] { return condition(area = clientArea()); }, timeoutMs);
    return area;
}

void Session::drag(QPoint from, QPoint to, const std::function<bool()> &arrived)
{
    // In small steps, as a hand moves: each one a new size for the window.
    constexpr int steps = 15;
    m_driver->pointTo(from);
    m_driver->press(true);
    for (int step = 1; step <= steps; ++step)
        m_driver->pointTo(from + (to - from) * step / steps);
    if (arrived)
        waitUntil(
            [&] {
                m_driver->pointTo(to + QPoint(1, 0));
                m_driver->pointTo(to);
                return arrived();
            },
            reactionWaitMs);
    m_driver->press(false);
}
