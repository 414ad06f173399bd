#include "windowsystem_x11.h"

#include "windowsystem_wayland.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace {
xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}
} // namespace

// Straight to the server: Qt would take its own request for done, and report the size before
// the window manager has agreed to it. The server counts the screen's pixels, Qt its own.
void X11WindowSystem::requestSize(QWidget *window, QSize size) const
{
    const qreal ratio = window->devicePixelRatio();
    const std::uint32_t values[] = {std::uint32_t(qRound(size.width() * ratio)),
                                    std::uint32_t(qRound(size.height() * ratio))};
    xcb_configure_window(connection(), xcb_window_t(window->winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection());
}

// Qt sets only _NET_WM_ICON_NAME; older panels read WM_ICON_NAME.
void X11WindowSystem::labelTaskBarEntry(QWidget *window, const QString &name) const
{
    WindowSystem::labelTaskBarEntry(window, name);
    const QByteArray latin1 = name.toLatin1();
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, std::uint32_t(latin1.size()),
                        latin1.constData());
}

QList<ClipboardHolderCommand> X11WindowSystem::clipboardHolders() const
{
    QList<ClipboardHolderCommand> holders{
        {QStringLiteral("xclip"), {"xclip", "-selection", "clipboard", "-in"}}};
    // A Wayland session's own programs read an X window's clipboard through the compositor's
    // bridge, which may lose it with the program (KWin 5.27): a Wayland holder serves them too,
    // where the compositor lets it do so without a window (mutter bridges the X holder's well).
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        const std::optional<WaylandCompositor> compositor = WaylandWindowSystem::askCompositor();
        if (compositor && compositor->controlsClipboards)
            holders.append(waylandClipboardHolder());
    }
    return holders;
}

// At exit, Qt hands what this program owns to a clipboard manager and waits up to 5 s for it to
// answer; some never do (xfce4-clipman), having taken a copy of their own already.
bool X11WindowSystem::clipboardManagerRuns() const
{
    const char name[] = "CLIPBOARD_MANAGER";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), true, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection(), xcb_get_selection_owner(connection(), atom->atom), nullptr);
    const bool runs = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return runs;
}

bool X11WindowSystem::displayAnswers()
{
    xcb_connection_t *probe = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(probe) == 0;
    xcb_disconnect(probe);
    return answers;
}
