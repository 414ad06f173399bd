#include "windowframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace {
// Wayland has neither size steps nor a fixed size that can still be maximised: Qt would keep a
// fixed size while the compositor says maximised, a protocol error for which weston ends the
// program. So the window may take any size the compositor gives, but when neither maximised nor
// full screen it goes straight back to its own, which a window being resized is allowed to do:
// a drag on its edges changes nothing, and maximised it keeps its controls where they were, with
// black around them, as on X11.
class KeepSizeUnlessMaximised : public QObject
{
public:
    KeepSizeUnlessMaximised(QWidget *window, QSize clientSize)
        : QObject(window), m_window(window), m_clientSize(clientSize)
    {
        window->setMinimumSize(clientSize);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_window->size() != m_clientSize &&
            !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            m_window->resize(m_clientSize);
        return false;
    }

private:
    QWidget *m_window;
    QSize m_clientSize;
};

// Qt sets only _NET_WM_ICON_NAME; older panels read WM_ICON_NAME.
void setIconName(xcb_connection_t *connection, xcb_window_t window, const QString &name)
{
    const QByteArray latin1 = name.toLatin1();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_ICON_NAME,
                        XCB_ATOM_STRING, 8, std::uint32_t(latin1.size()), latin1.constData());
}
} // namespace

void keepFixedSizeButMaximisable(QWidget *window, QSize clientSize)
{
    // The task bar labels the window with the program's name, not with its caption.
    window->setWindowIconText(QGuiApplication::applicationName());
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(u"wayland"_s)) {
        new KeepSizeUnlessMaximised(window, clientSize);
        return;
    }
    // A fixed size would make window managers grey out maximise. Instead, on X11, the frame may
    // only grow by steps too large for any screen: dragging its edges does nothing, maximise works.
    // Qt passes these two hints on only once the native window exists.
    window->setMinimumSize(clientSize);
    const auto native = xcb_window_t(window->winId()); // which creates the native window
    if (platform != u"xcb"_s)
        return;
    window->windowHandle()->setBaseSize(clientSize);
    window->windowHandle()->setSizeIncrement({100000, 100000});
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    setIconName(x11->connection(), native, QGuiApplication::applicationName());
}
