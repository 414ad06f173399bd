#include "windowframe.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace {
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
        // Wayland has no size steps: the frame stays fixed, and the compositor maximises such a
        // window only where it chooses to.
        window->setFixedSize(clientSize);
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
