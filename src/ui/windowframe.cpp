#include "windowframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace {
// A fixed size would make window managers grey out maximise, and on Wayland it is a protocol
// error once the compositor says maximised (weston ends the program for it). So the window may
// take any size it is given, but when neither maximised nor full screen it goes straight back to
// its own: a drag on its edges ends with the designed size, and maximised it keeps its controls
// where they were, with black around them.
//
// Some window managers (KWin on X11) drop a client's resize request while the user drags the
// frame, and say nothing when the drag ends: the request is repeated until the window system
// reports the window at its size. On X11 it goes to the server directly, for Qt would take its
// own request for done and report the size before the window manager has agreed to it.
class KeepSizeUnlessMaximised : public QObject
{
public:
    KeepSizeUnlessMaximised(QWidget *window, QSize clientSize)
        : QObject(window), m_window(window), m_clientSize(clientSize)
    {
        window->setMinimumSize(clientSize);
        window->installEventFilter(this);
        m_retry.setInterval(retryIntervalMs);
        connect(&m_retry, &QTimer::timeout, this, &KeepSizeUnlessMaximised::keepOwnSize);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)
            keepOwnSize();
        return false;
    }

private:
    static constexpr int retryIntervalMs = 100;

    void keepOwnSize()
    {
        const bool free = m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        if (free || m_window->size() == m_clientSize) {
            m_retry.stop();
            return;
        }
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            const std::uint32_t size[] = {std::uint32_t(m_clientSize.width()),
                                          std::uint32_t(m_clientSize.height())};
            xcb_configure_window(x11->connection(), xcb_window_t(m_window->winId()),
                                 XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
            xcb_flush(x11->connection());
        } else {
            m_window->resize(m_clientSize);
        }
        m_retry.start();
    }

    QWidget *m_window;
    QSize m_clientSize;
    QTimer m_retry;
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
    new KeepSizeUnlessMaximised(window, clientSize);
    const auto native = xcb_window_t(window->winId()); // which creates the native window
    if (QGuiApplication::platformName() != u"xcb"_s)
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    setIconName(x11->connection(), native, QGuiApplication::applicationName());
}
