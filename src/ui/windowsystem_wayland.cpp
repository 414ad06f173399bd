/*
 * Learns what a Wayland compositor offers over a short connection of its own, separate from Qt's.
 * askCompositor() gathers the globals in one round trip and the outputs' details in a second; the
 * listeners write into a Globals on its stack, which must outlive the connection's last dispatch.
 * qtHasModule() needs no compositor, as it only searches folders for the plugin.
 */
#include "windowsystem_wayland.h"

#include "xdg-output-unstable-v1-client-protocol.h"

#include <QDir>
#include <QLibraryInfo>

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>

using namespace Qt::StringLiterals;

namespace {
// One output: its current mode in device pixels, and its size in the compositor's logical ones.
struct Output
{
    wl_output *output = nullptr;
    zxdg_output_v1 *logical = nullptr;
    std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    // The sizes stay 0 until their events come; without an xdg-output manager the logical ones
    // stay 0 throughout.
    std::int32_t modeWidth = 0;
    std::int32_t logicalWidth = 0;
    std::int32_t logicalHeight = 0;

    // A quarter turn swaps the logical size's sides against the mode's.
    bool scaledByDrawableFraction() const
    {
        // The odd transforms are the turns by 90 and 270 degrees, flipped or not. A 1920x1080 mode
        // turned by 90 degrees at scale 1.5 has a logical size of 720x1280, so 1920 has to be set
        // against the height, 1280.
        const bool quarterTurned = transform % 2 == 1;
        const std::int32_t logical = quarterTurned ? logicalHeight : logicalWidth;
        // The leading :: reaches the free function, which this member's name would otherwise hide.
        return ::scaledByDrawableFraction(modeWidth, logical);
    }
};

struct Globals
{
    bool decorations = false;
    bool dataControl = false;
    zxdg_output_manager_v1 *outputManager = nullptr;
    std::list<Output> outputs; // where the listeners find them, so never moved
};

void noteGeometry(void *data, wl_output *, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                  std::int32_t, const char *, const char *, std::int32_t transform)
{
    static_cast<Output *>(data)->transform = transform;
}

void noteMode(void *data, wl_output *, std::uint32_t flags, std::int32_t width, std::int32_t,
              std::int32_t)
{
    // An output may also announce modes it is not using; taking their widths would spoil the
    // comparison with the logical size.
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output *>(data)->modeWidth = width;
}

void noteLogicalSize(void *data, zxdg_output_v1 *, std::int32_t width, std::int32_t height)
{
    auto *output = static_cast<Output *>(data);
    output->logicalWidth = width;
    output->logicalHeight = height;
}

// Fills the listener slots for events of no interest, its arguments deduced from each slot's type.
// No slot may be left null: libwayland aborts the program when an event arrives for one.
template <typename... Arguments> void ignore(void *, Arguments...) {}

const wl_output_listener outputListener{noteGeometry, noteMode, ignore, ignore, ignore, ignore};
const zxdg_output_v1_listener logicalOutputListener{ignore, noteLogicalSize, ignore, ignore,
                                                    ignore};

void noteGlobal(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
                std::uint32_t version)
{
    auto *globals = static_cast<Globals *>(data);
    // This global and the data-control ones are only noted by name, never bound, so their protocol
    // headers are not needed.
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
        globals->decorations = true;
    } else if (std::strcmp(interface, "zwlr_data_control_manager_v1") == 0 ||
               std::strcmp(interface, "ext_data_control_manager_v1") == 0) {
        globals->dataControl = true;
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        globals->outputManager = static_cast<zxdg_output_manager_v1 *>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        Output &output = globals->outputs.emplace_back();
        // Binding above the advertised version is a protocol error, hence the minimum. The cap at
        // 2 means the listener's last two slots, events of version 4, are never called.
        output.output = static_cast<wl_output *>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2U)));
        wl_output_add_listener(output.output, &outputListener, &output);
    }
}

const wl_registry_listener registryListener{noteGlobal, ignore};
} // namespace

ClipboardHolderCommand waylandClipboardHolder()
{
    // Naming the type keeps wl-copy from guessing it from the content.
    return {QStringLiteral("wl-copy"), {"wl-copy", "--type", "text/plain;charset=utf-8"}};
}

QList<ClipboardHolderCommand> WaylandWindowSystem::clipboardHolders() const
{
    return {waylandClipboardHolder()};
}

std::optional<WaylandCompositor> WaylandWindowSystem::askCompositor()
{
    // A null name means the display in WAYLAND_DISPLAY, or wayland-0 where that is unset.
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    // The globals first, then what the outputs say of themselves.
    bool answered = wl_display_roundtrip(display) >= 0;
    // The logical outputs are requested only now because the registry may announce an output
    // before the manager that describes it.
    if (answered && globals.outputManager) {
        for (Output &output : globals.outputs) {
            output.logical =
                zxdg_output_manager_v1_get_xdg_output(globals.outputManager, output.output);
            zxdg_output_v1_add_listener(output.logical, &logicalOutputListener, &output);
        }
    }
    // Brings the events of the outputs bound during the first round trip and of the logical
    // outputs just requested.
    answered = answered && wl_display_roundtrip(display) >= 0;
    const bool scalesByFraction = std::any_of(globals.outputs.begin(), globals.outputs.end(),
                                              std::mem_fn(&Output::scaledByDrawableFraction));
    // This runs whether or not the compositor answered, and before the disconnect, since the
    // proxies belong to the connection.
    for (Output &output : globals.outputs) {
        if (output.logical)
            zxdg_output_v1_destroy(output.logical);
        wl_output_destroy(output.output);
    }
    if (globals.outputManager)
        zxdg_output_manager_v1_destroy(globals.outputManager);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return std::nullopt;
    return WaylandCompositor{globals.decorations, scalesByFraction, globals.dataControl};
}

bool WaylandWindowSystem::qtHasModule()
{
    // Where Qt looks: the folder the user named for platforms, the plugin folders the user added,
    // Qt's own.
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(u':');
    for (const QString &plugins : qEnvironmentVariable("QT_PLUGIN_PATH").split(u':'))
        folders.append(plugins + u"/platforms"_s);
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s);
    // An unset QT_QPA_PLATFORM_PLUGIN_PATH splits into one empty entry; the test for a leading
    // slash drops it, where QDir would read it as the current folder.
    return std::ranges::any_of(folders, [](const QString &folder) {
        return folder.startsWith(u'/') && !QDir(folder).entryList({u"libqwayland*.so"_s}).isEmpty();
    });
}
