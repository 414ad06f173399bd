#include "windowsystem_wayland.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace {
void noteGlobal(void *offersDecorations, wl_registry *, std::uint32_t, const char *interface,
                std::uint32_t)
{
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        *static_cast<bool *>(offersDecorations) = true;
}

void ignoreRemoval(void *, wl_registry *, std::uint32_t) {}
} // namespace

ClipboardHolderCommand WaylandWindowSystem::clipboardHolder() const
{
    return {QStringLiteral("wl-copy"), {"wl-copy", "--type", "text/plain;charset=utf-8"}};
}

std::optional<bool> WaylandWindowSystem::compositorDrawsTitleBars()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    bool offersDecorations = false;
    static const wl_registry_listener listener{noteGlobal, ignoreRemoval};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offersDecorations);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return std::nullopt;
    return offersDecorations;
}
