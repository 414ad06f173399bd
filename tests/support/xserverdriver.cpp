/*
 * Pointer, keys and pictures go through m_desktop, the X server the test runs, while windows are
 * looked up in m_session, which a nested session may point at another display. Once m_outputWindow
 * is set, pointer positions and pictures are relative to that window; while it is empty they refer
 * to the whole screen.
 */
#include "xserverdriver.h"

#include <QTest>

using namespace Qt::StringLiterals;

QSize xScreenSize(const SessionKind &kind, QSize nestedOutputs)
{
    // Two outputs of 1024x768 need a screen of 2048x768.
    if (kind.wayland() && kind.secondScreenScale > 0)
        return {2 * nestedOutputs.width(), nestedOutputs.height()};
    // A scale of 1.5 still gets the small screen, a scale of 2 the large one.
    return kind.scale <= 1.5 ? QSize(1024, 768) : QSize(1600, 1200);
}

XServerDriver::XServerDriver(const SessionKind &kind, const DesktopHabits &habits,
                             WindowManager windowManager, QSize screenSize)
    : SessionDriver(kind, habits), m_desktop(windowManager, screenSize),
      m_session(m_desktop.environment()), m_failure(m_desktop.failure())
{
}

void XServerDriver::logIn()
{
    // An earlier failure is kept, as it is the cause to report.
    if (m_failure.isEmpty())
        m_failure = tellTheBusTheLogin(m_desktop);
}

bool XServerDriver::isXClient(qint64 pid)
{
    return !m_session.findWindow(pid, WindowRole::Main).isEmpty();
}

QRect XServerDriver::clientArea(qint64 pid)
{
    const QString window = m_session.findWindow(pid, WindowRole::Main);
    if (window.isEmpty())
        return {};
    return m_session.screenGeometry(window);
}

QImage XServerDriver::screen(qsizetype screen)
{
    // Compositors draw the pointer into their output, mutter even once it has left: it waits
    // on the right edge, beside all that is compared. In a drag it stays, on the title bar.
    const QSize first = outputSize(0);
    // On a first output of 1024x768 the pointer goes to 1023,384.
    if (!m_dragging)
        pointTo({first.width() - 1, first.height() / 2});
    if (habits().animates)
        QTest::qWait(700);
    const QString path = m_files.filePath(u"screen.png"_s);
    m_desktop.screenshot(m_outputWindow.isEmpty() ? u"root"_s : m_outputWindow, path);
    // Outputs lie side by side.
    const QRect shown(QPoint(int(screen) * first.width(), 0), outputSize(screen));
    // With a first output 1024 wide, screen 1 is cut out from x = 1024. A picture that could not
    // be read gives a null image.
    return QImage(path).convertToFormat(QImage::Format_RGB32).copy(shown);
}

void XServerDriver::pointTo(QPoint at)
{
    QStringList window;
    if (!m_outputWindow.isEmpty())
        window = {u"--window"_s, m_outputWindow};
    m_desktop.run(u"xdotool"_s, QStringList{u"mousemove"_s} + window +
                                    QStringList{QString::number(at.x()), QString::number(at.y())});
}

void XServerDriver::press(bool down)
{
    m_desktop.run(u"xdotool"_s, {down ? u"mousedown"_s : u"mouseup"_s, u"1"_s});
    // Until the button is released, screen() leaves the pointer where it is.
    m_dragging = down;
}

void XServerDriver::click(QPoint at, int times)
{
    pointTo(at);
    m_desktop.run(u"xdotool"_s, {u"click"_s, u"--repeat"_s, QString::number(times), u"--delay"_s,
                                 u"80"_s, u"1"_s});
}

void XServerDriver::keys(const QStringList &keys)
{
    // No window is named, so the keys go to whichever has the focus.
    m_desktop.run(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"80"_s} + keys);
}
