// The window on a Wayland compositor.
#pragma once

#include "windowsystem.h"

class WaylandWindowSystem : public WindowSystem
{
public:
    ClipboardHolderCommand clipboardHolder() const override;

    // Asks the compositor, as Qt would find it and before Qt does, whether it draws title bars
    // (offers zxdg_decoration_manager_v1). False also when no compositor answers: Qt then falls
    // back to X11 by itself.
    static bool compositorLacksTitleBars();
};
