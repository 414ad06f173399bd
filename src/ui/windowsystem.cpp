#include "windowsystem.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

void noteGlobal(void *offersDecorations, wl_registry *, std::uint32_t, const char *interface,
                std::uint32_t)
{
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        *static_cast<bool *>(offersDecorations) = true;
}

void ignoreRemoval(void *, wl_registry *, std::uint32_t) {}

// Asks the compositor, as Qt would find it, for the list of what it offers. False also when no
// compositor answers: Qt then falls back to X11 by itself.
bool compositorLacksDecorations()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool offersDecorations = false;
    static const wl_registry_listener listener{noteGlobal, ignoreRemoval};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offersDecorations);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && !offersDecorations;
}
} // namespace

QByteArray preferredPlatform()
{
    if (isSet("QT_QPA_PLATFORM") || !isSet("DISPLAY"))
        return {};
    const char *session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland =
        isSet("WAYLAND_DISPLAY") || (session && std::strcmp(session, "wayland") == 0);
    return wayland && compositorLacksDecorations() ? QByteArray("xcb") : QByteArray();
}
