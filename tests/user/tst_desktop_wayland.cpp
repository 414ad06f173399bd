// The real program on Wayland: a weston of its own, nested in the test's X server, which lets
// xdotool give it real input.
#include "support/compositor.h"
#include "support/runningprogram.h"
#include "support/savedjournal.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// The window's black client area, in weston's output; empty until it shows. Only runs of black
// as long as the client area's margins count: the icon in the title bar has black too.
QRect blackArea(const QImage &output)
{
    constexpr int longRun = 50;
    QRect black;
    for (int y = 0; y < output.height(); ++y) {
        int run = 0;
        for (int x = 0; x < output.width(); ++x) {
            run = (output.pixel(x, y) & 0xffffff) == 0 ? run + 1 : 0;
            if (run >= longRun)
                black |= QRect(x - run + 1, y, run, 1);
        }
    }
    return black;
}
} // namespace

class TestDesktopWayland : public QObject
{
    Q_OBJECT

    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<Compositor> weston;
    QString westonWindow;

    QImage output()
    {
        const QString path = QDir::current().absoluteFilePath(u"screenshots/wayland.png"_s);
        QDir().mkpath(u"screenshots"_s);
        desktop->screenshot(westonWindow, path);
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    QRect waitForFirstClientArea()
    {
        QRect area;
        waitUntil(
            [&] {
                // Until weston has drawn its panel and background, all of its output is black.
                area = blackArea(output());
                return area.width() > 400 && area.top() > 40;
            },
            startWaitMs);
        return area;
    }

    // Weston follows the pointer only once it has entered its window from outside.
    void pointerInto(QPoint position)
    {
        desktop->run(u"xdotool"_s, {u"mousemove"_s, u"0"_s, u"0"_s});
        desktop->run(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, westonWindow,
                                    QString::number(position.x()), QString::number(position.y())});
    }

    void clickAt(QPoint position)
    {
        pointerInto(position - QPoint(5, 5));
        pointerInto(position);
        desktop->run(u"xdotool"_s, {u"click"_s, u"1"_s});
    }

    QRect waitForClientArea(const std::function<bool(const QRect &)> &condition)
    {
        QRect area;
        waitUntil(
            [&] {
                area = blackArea(output());
                return condition(area);
            },
            reactionWaitMs);
        return area;
    }

    QByteArray paste()
    {
        return weston->run(u"wl-paste"_s, {u"--no-newline"_s}, toolWaitMs).value_or(QByteArray());
    }

private slots:
    void initTestCase()
    {
        desktop = std::make_unique<Desktop>();
        weston =
            std::make_unique<Compositor>(CompositorKind::Weston, desktop.get(), QSize(900, 700));
        QVERIFY2(weston->failure().isEmpty(), qPrintable(weston->failure()));
        westonWindow = weston->outputWindow();
    }

    void cleanupTestCase() { weston.reset(); }

    void wayland_generatesSavesKeepsItsSize_andQuits()
    {
        QTemporaryDir workDir;
        QProcessEnvironment wayland;
        wayland.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        const std::unique_ptr<QProcess> program =
            weston->start(weston->programBinary(), workDir.path(), wayland);
        const QRect client = waitForFirstClientArea();
        QCOMPARE(client.size(), QSize(506, 376));

        // A click on the black margin gives the window the keyboard; one in the text box would
        // bring weston's on-screen keyboard up.
        pointerInto(client.topLeft() + QPoint(6, 260));
        desktop->run(u"xdotool"_s, {u"click"_s, u"1"_s});
        desktop->keys(westonWindow, {u"alt+g"_s, u"alt+c"_s});
        const QString journal = QDir(workDir.path()).filePath(u"Insultes.txt"_s);
        QVERIFY2(waitForJournalLines(journal, bannerLines + entryLines),
                 "Alt+G then Alt+C saved no insult");

        // A drag on the frame's bottom-right corner.
        const QPoint corner = client.bottomRight() + QPoint(2, 2);
        pointerInto(corner);
        desktop->run(u"xdotool"_s, {u"mousedown"_s, u"1"_s});
        for (const QPoint step : {QPoint(40, 30), QPoint(100, 80)}) {
            const QPoint to = corner + step;
            desktop->run(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, westonWindow,
                                        QString::number(to.x()), QString::number(to.y())});
        }
        desktop->run(u"xdotool"_s, {u"mouseup"_s, u"1"_s});
        QTest::qWait(500);
        QCOMPARE(blackArea(output()), client);

        // Maximise, by the title bar's button, Qt's own: the window fills the output, black
        // around the controls; restored, it is back to its size, and fixed again.
        clickAt(client.topRight() + QPoint(-36, -15));
        const QRect maximised =
            waitForClientArea([](const QRect &area) { return area.width() > 800; });
        QVERIFY2(
            maximised.width() > 800 && maximised.height() > 600,
            qPrintable(u"maximised to %1x%2"_s.arg(maximised.width()).arg(maximised.height())));
        QVERIFY2(program->state() == QProcess::Running, "the program ended when maximised");
        clickAt({output().width() - 41, maximised.top() - 15});
        QCOMPARE(waitForClientArea([&](const QRect &area) { return area == client; }), client);
        pointerInto(corner);
        desktop->run(u"xdotool"_s, {u"mousedown"_s, u"1"_s});
        const QPoint further = corner + QPoint(100, 80);
        desktop->run(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, westonWindow,
                                    QString::number(further.x()), QString::number(further.y())});
        desktop->run(u"xdotool"_s, {u"mouseup"_s, u"1"_s});
        QTest::qWait(500);
        QCOMPARE(blackArea(output()), client);

        // What Alt+C copied is still there to paste once the program has ended.
        const QByteArray copied = paste();
        QVERIFY(copied.contains("\r\n\r\n"));
        clickAt(client.topLeft() + QPoint(6, 260));
        desktop->keys(westonWindow, {u"alt+q"_s});
        QVERIFY(program->waitForFinished(endWaitMs));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        QCOMPARE(paste(), copied);
    }
};

QTEST_GUILESS_MAIN(TestDesktopWayland)
#include "tst_desktop_wayland.moc"
