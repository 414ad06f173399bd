// The window on a Wayland compositor.
#pragma once

#include "platformchoice.h"
#include "windowsystem.h"

#include <optional>

// wl-copy, the clipboard's holder on Wayland.
ClipboardHolderCommand waylandClipboardHolder();

class WaylandWindowSystem : public WindowSystem
{
public:
    QList<ClipboardHolderCommand> clipboardHolders() const override;

    // Qt's Wayland client (6.4 to 6.8 at least) can hang for good as it stops its event threads:
    // a read the main thread prepared for one of them, just before, is never cancelled, and the
    // other then waits for it in wl_display_read_events(). With those threads slow to wake,
    // destroying the window raced too: a frame callback came for the window gone.
    bool shutsDownSafely() const override { return false; }

    // Asks the compositor, as Qt would find it and before Qt does, whether it draws title bars
    // (offers zxdg_decoration_manager_v1), and whether it scales an output by a fraction (its
    // logical size, from xdg-output, against its mode); nothing when no compositor answers.
    static std::optional<WaylandCompositor> askCompositor();

    // Whether Qt finds its Wayland module (a package of its own) where it looks for its
    // platforms, before Qt starts.
    static bool qtHasModule();
};
