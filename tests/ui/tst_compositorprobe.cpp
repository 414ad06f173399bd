// What the program reads of a Wayland compositor before Qt starts, asked of a compositor of the
// test's own over a real Wayland socket: the outputs of a laptop with a second screen, a monitor
// run below its native mode, a screen turned a quarter, and the globals KWin, sway and others
// offer under the names of their protocols' releases.
#include "ui/windowsystem_wayland.h"

#include "xdg-output-unstable-v1-server-protocol.h"

#include <QTemporaryDir>
#include <QTest>

#include <wayland-server.h>

#include <list>
#include <thread>

namespace {
struct FakeMode
{
    int width;
    int height;
    std::uint32_t flags;
};

// One output as the compositor shows it: its modes, how it is turned, and its logical size.
struct FakeOutput
{
    QList<FakeMode> modes;
    QSize logical;
    std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
};

FakeOutput screen(int width, int height, QSize logical)
{
    return {{{width, height, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED}}, logical};
}

// A global of which the program reads only its name, never binding it.
wl_interface namedOnly(const char *name)
{
    return {name, 1, 0, nullptr, 0, nullptr};
}

// A compositor with `outputs` and the globals named `others`, on a socket of its own, answering
// from a thread of its own until destroyed.
class FakeCompositor
{
    Q_DISABLE_COPY_MOVE(FakeCompositor)

public:
    FakeCompositor(const QList<FakeOutput> &outputs, const QList<QByteArray> &others)
        : m_outputs(outputs.begin(), outputs.end()), m_others(others)
    {
        for (const QByteArray &name : m_others)
            m_interfaces.push_back(namedOnly(name.constData()));
        for (const wl_interface &interface : m_interfaces)
            wl_global_create(m_display, &interface, 1, nullptr,
                             [](wl_client *, void *, std::uint32_t, std::uint32_t) {});
        for (const FakeOutput &output : m_outputs)
            wl_global_create(m_display, &wl_output_interface, 2, const_cast<FakeOutput *>(&output),
                             bindOutput);
        wl_global_create(m_display, &zxdg_output_manager_v1_interface, 1, this, bindManager);
        m_socket = wl_display_add_socket_auto(m_display);
        m_thread = std::thread([this] { wl_display_run(m_display); });
    }

    ~FakeCompositor()
    {
        wl_display_terminate(m_display);
        m_thread.join();
        wl_display_destroy_clients(m_display);
        wl_display_destroy(m_display);
    }

    QByteArray socket() const { return m_socket; }

private:
    static void bindOutput(wl_client *client, void *data, std::uint32_t version, std::uint32_t id)
    {
        const auto *output = static_cast<const FakeOutput *>(data);
        wl_resource *resource = wl_resource_create(client, &wl_output_interface, int(version), id);
        wl_resource_set_implementation(resource, nullptr, data, nullptr);
        wl_output_send_geometry(resource, 0, 0, 300, 200, WL_OUTPUT_SUBPIXEL_UNKNOWN, "Test",
                                "Screen", output->transform);
        for (const FakeMode &mode : output->modes)
            wl_output_send_mode(resource, mode.flags, mode.width, mode.height, 60000);
        if (version >= 2)
            wl_output_send_done(resource);
    }

    static void bindManager(wl_client *client, void *, std::uint32_t version, std::uint32_t id)
    {
        static const struct zxdg_output_manager_v1_interface manager{
            [](wl_client *, wl_resource *resource) { wl_resource_destroy(resource); },
            [](wl_client *client, wl_resource *, std::uint32_t id, wl_resource *output) {
                const auto *shown =
                    static_cast<const FakeOutput *>(wl_resource_get_user_data(output));
                wl_resource *logical = wl_resource_create(client, &zxdg_output_v1_interface, 1, id);
                static const struct zxdg_output_v1_interface destroyOnly{
                    [](wl_client *, wl_resource *resource) { wl_resource_destroy(resource); }};
                wl_resource_set_implementation(logical, &destroyOnly, nullptr, nullptr);
                zxdg_output_v1_send_logical_position(logical, 0, 0);
                zxdg_output_v1_send_logical_size(logical, shown->logical.width(),
                                                 shown->logical.height());
                zxdg_output_v1_send_done(logical);
            }};
        wl_resource *resource =
            wl_resource_create(client, &zxdg_output_manager_v1_interface, int(version), id);
        wl_resource_set_implementation(resource, &manager, nullptr, nullptr);
    }

    wl_display *m_display = wl_display_create();
    std::list<FakeOutput> m_outputs; // where the globals' data points, so never moved
    QList<QByteArray> m_others;
    std::list<wl_interface> m_interfaces;
    QByteArray m_socket;
    std::thread m_thread;
};
} // namespace

Q_DECLARE_METATYPE(FakeOutput)

class TestCompositorProbe : public QObject
{
    Q_OBJECT

    QTemporaryDir runtimeDir;

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    }

    void outputs_data()
    {
        QTest::addColumn<QList<FakeOutput>>("outputs");
        QTest::addColumn<bool>("scalesByFraction");
        const FakeOutput laptopAt150 = screen(1920, 1200, {1280, 800});
        const FakeOutput monitorAt100 = screen(1920, 1080, {1920, 1080});
        QTest::newRow("one screen at 100 %") << QList{monitorAt100} << false;
        QTest::newRow("one screen at 150 %") << QList{laptopAt150} << true;
        QTest::newRow("one screen at 200 %") << QList{screen(3840, 2160, {1920, 1080})} << false;
        // Most people meet a fraction on a laptop with a monitor beside it: either may come first.
        QTest::newRow("laptop at 150 %, monitor at 100 %")
            << QList{laptopAt150, monitorAt100} << true;
        QTest::newRow("monitor at 100 %, laptop at 150 %")
            << QList{monitorAt100, laptopAt150} << true;
        QTest::newRow("laptop at 200 %, monitor at 100 %")
            << QList{screen(2880, 1800, {1440, 900}), monitorAt100} << false;
        // A 2560-pixel monitor run at 1920 × 1080: the scale is the current mode's, not the one
        // its maker prefers.
        const QList<FakeMode> belowNative{{2560, 1440, WL_OUTPUT_MODE_PREFERRED},
                                          {1920, 1080, WL_OUTPUT_MODE_CURRENT}};
        QTest::newRow("monitor below its native mode, at 100 %")
            << QList{FakeOutput{belowNative, {1920, 1080}}} << false;
        QTest::newRow("monitor below its native mode, at 150 %")
            << QList{FakeOutput{belowNative, {1280, 720}}} << true;
        // Turned a quarter, the logical size's sides swap against the mode's.
        QTest::newRow("screen at 150 %, turned a quarter")
            << QList{FakeOutput{
                   {{1920, 1200, WL_OUTPUT_MODE_CURRENT}}, {800, 1280}, WL_OUTPUT_TRANSFORM_90}}
            << true;
        QTest::newRow("screen at 100 %, turned a quarter")
            << QList{FakeOutput{
                   {{1920, 1200, WL_OUTPUT_MODE_CURRENT}}, {1200, 1920}, WL_OUTPUT_TRANSFORM_270}}
            << false;
    }

    void outputs()
    {
        QFETCH(QList<FakeOutput>, outputs);
        QFETCH(bool, scalesByFraction);
        const FakeCompositor compositor(outputs, {});
        qputenv("WAYLAND_DISPLAY", compositor.socket());
        const std::optional<WaylandCompositor> answer = WaylandWindowSystem::askCompositor();
        QVERIFY(answer);
        QCOMPARE(answer->scalesByFraction, scalesByFraction);
    }

    void globals_data()
    {
        QTest::addColumn<QList<QByteArray>>("globals");
        QTest::addColumn<bool>("drawsTitleBars");
        QTest::addColumn<bool>("controlsClipboards");
        QTest::newRow("mutter, weston") << QList<QByteArray>{} << false << false;
        QTest::newRow("KWin 5, sway")
            << QList<QByteArray>{"zxdg_decoration_manager_v1", "zwlr_data_control_manager_v1"}
            << true << true;
        // The data-control protocol's stable name, which newer compositors offer alone.
        QTest::newRow("data control under its stable name")
            << QList<QByteArray>{"zxdg_decoration_manager_v1", "ext_data_control_manager_v1"}
            << true << true;
    }

    void globals()
    {
        QFETCH(QList<QByteArray>, globals);
        QFETCH(bool, drawsTitleBars);
        QFETCH(bool, controlsClipboards);
        const FakeCompositor compositor({screen(1920, 1080, {1920, 1080})}, globals);
        qputenv("WAYLAND_DISPLAY", compositor.socket());
        const std::optional<WaylandCompositor> answer = WaylandWindowSystem::askCompositor();
        QVERIFY(answer);
        QCOMPARE(answer->drawsTitleBars, drawsTitleBars);
        QCOMPARE(answer->controlsClipboards, controlsClipboards);
    }

    void noCompositor_noAnswer()
    {
        qputenv("WAYLAND_DISPLAY", "nobody-here");
        QVERIFY(!WaylandWindowSystem::askCompositor());
    }
};

QTEST_GUILESS_MAIN(TestCompositorProbe)
#include "tst_compositorprobe.moc"
