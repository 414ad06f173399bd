// The real program on the desktops most people run: GNOME (mutter) and KDE Plasma (KWin), each on
// X11 and on Wayland. ALGARADIX_TEST_SESSION names the one this run starts: gnome-x11, kde-x11,
// gnome-wayland, kde-wayland or kde-wayland-150 (Plasma's most common HiDPI setting, 150 %).
// The Wayland compositors run nested in the test's X server, whose input reaches their clients.
#include "support/desktop.h"
#include "support/runningprogram.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

namespace {
const QSize designed{506, 376};
// The nested compositors' screen; an X session has the whole X server's.
constexpr QSize nestedOutputSize{1000, 700};

struct SessionKind
{
    bool gnome;
    bool wayland;
    double scale;
};

SessionKind sessionKind()
{
    const QString name = qEnvironmentVariable("ALGARADIX_TEST_SESSION");
    return {name.startsWith(u"gnome"_s), name.contains(u"wayland"_s),
            name.endsWith(u"-150"_s) ? 1.5 : 1.0};
}

bool isBlack(QRgb pixel)
{
    return (pixel & 0xffffff) == 0;
}

bool isAllBlack(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!isBlack(picture.pixel(x, y)))
                return false;
        }
    }
    return true;
}
} // namespace

// One desktop, with what a test needs of it: where the program's window is, a picture of the
// screen, and the user's keyboard and mouse.
class Session
{
public:
    explicit Session(SessionKind kind)
        : m_kind(kind),
          m_desktop(kind.wayland ? WindowManager::Nested
                                 : (kind.gnome ? WindowManager::Mutter : WindowManager::KWin)),
          m_socket(u"algaradix-%1"_s.arg(QCoreApplication::applicationPid()))
    {
        m_failure = m_desktop.failure();
        if (m_failure.isEmpty() && kind.wayland)
            startCompositor();
    }

    QString failure() const { return m_failure; }
    // What the compositor said, for a failure's message.
    QString compositorLog() const
    {
        QFile log(m_compositorLog);
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(3000))
                                             : QString();
    }
    QSize outputSize() const { return m_kind.wayland ? nestedOutputSize : QSize(1024, 768); }

    // The program, in the environment the desktop's own login gives it, Qt left to choose.
    std::unique_ptr<QProcess> startProgram(const QString &workingDirectory)
    {
        QProcessEnvironment environment = m_inner;
        environment.insert(u"XDG_SESSION_TYPE"_s, m_kind.wayland ? u"wayland"_s : u"x11"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        auto program =
            Desktop::startIn(environment, RunningProgram::builtBinary(), workingDirectory);
        m_programPid = program->processId();
        return program;
    }

    // The program's client area in the screen's pixels; empty while it does not show.
    QRect clientArea()
    {
        if (m_kind.wayland && !m_kind.gnome)
            return kwinClientArea();
        const QString window = m_desktop.findWindow(m_programPid, WindowRole::Main, m_inner);
        if (window.isEmpty())
            return {};
        const QString info =
            QString::fromLatin1(m_desktop.runIn(m_inner, u"xwininfo"_s, {u"-id"_s, window}));
        auto field = [&](const QString &name) {
            return QRegularExpression(name + u":\\s+(-?\\d+)"_s).match(info).captured(1).toInt();
        };
        return {field(u"Absolute upper-left X"_s), field(u"Absolute upper-left Y"_s),
                field(u"Width"_s), field(u"Height"_s)};
    }

    QRect waitForClientArea(const std::function<bool(const QRect &)> &condition)
    {
        QRect area;
        waitUntil([&] { return condition(area = clientArea()); }, 10000);
        return area;
    }

    QImage screen()
    {
        // Compositors draw the pointer into their output, mutter even once it has left: it waits
        // on the right edge, beside all that is compared.
        pointTo({outputSize().width() - 1, outputSize().height() / 2});
        // Mutter fades and zooms windows in, and out of maximised, for a quarter of a second.
        if (m_kind.gnome)
            QTest::qWait(700);
        const QString path = m_files.filePath(u"screen.png"_s);
        m_desktop.run(u"import"_s, {u"-window"_s, u"root"_s, path});
        return QImage(path).convertToFormat(QImage::Format_RGB32).copy(QRect({}, outputSize()));
    }

    void click(QPoint at, int times = 1)
    {
        pointTo(at);
        m_desktop.run(u"xdotool"_s, {u"click"_s, u"--repeat"_s, QString::number(times),
                                     u"--delay"_s, u"80"_s, u"1"_s});
    }

    void drag(QPoint from, QPoint to)
    {
        pointTo(from);
        m_desktop.run(u"xdotool"_s, {u"mousedown"_s, u"1"_s});
        for (int step = 1; step <= 5; ++step)
            pointTo(from + (to - from) * step / 5);
        m_desktop.run(u"xdotool"_s, {u"mouseup"_s, u"1"_s});
    }

    // What another program of the session would paste: a Wayland one where the session is
    // Wayland, across the compositor's bridge when the window is XWayland's.
    QByteArray clipboard()
    {
        return m_kind.wayland ? m_desktop.runIn(m_inner, u"wl-paste"_s, {u"--no-newline"_s})
                              : m_desktop.runIn(m_inner, u"xclip"_s,
                                                {u"-o"_s, u"-selection"_s, u"clipboard"_s});
    }

    void keys(const QStringList &keys)
    {
        m_desktop.run(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"80"_s} + keys);
    }

    // Seen from the window's own pixels: where its title bar takes a double-click, and where
    // the maximise button lies, if there is one.
    QPoint titleBar(const QRect &client) const
    {
        return client.topLeft() + QPoint(int(60 * m_kind.scale), -int(12 * m_kind.scale));
    }
    std::optional<QPoint> maximiseButton(const QRect &client) const
    {
        // GNOME's title bars have only a close button; Breeze's are minimise, maximise, close.
        if (m_kind.gnome)
            return std::nullopt;
        return client.topRight() + QPoint(-int(49 * m_kind.scale), -int(19 * m_kind.scale));
    }
    // GNOME's keys, and KDE's, which toggles.
    QString maximiseKey() const { return m_kind.gnome ? u"super+Up"_s : u"super+Prior"_s; }
    QString restoreKey() const { return m_kind.gnome ? u"super+Down"_s : u"super+Prior"_s; }

private:
    void pointTo(QPoint at)
    {
        m_desktop.run(u"xdotool"_s,
                      {u"mousemove"_s, QString::number(at.x()), QString::number(at.y())});
    }

    void startCompositor()
    {
        QProcessEnvironment extra;
        QString program;
        QStringList arguments;
        if (m_kind.gnome) {
            // Mutter starts its X server (XWayland) and gives the command after -- its address.
            program = u"mutter"_s;
            extra.insert(u"MUTTER_DEBUG_DUMMY_MODE_SPECS"_s,
                         u"%1x%2"_s.arg(nestedOutputSize.width()).arg(nestedOutputSize.height()));
            arguments = {u"--nested"_s,
                         u"--wayland"_s,
                         u"--wayland-display"_s,
                         m_socket,
                         u"--"_s,
                         u"sh"_s,
                         u"-c"_s,
                         u"env > '%1'; exec sleep 3600"_s.arg(m_files.filePath(u"session"_s))};
        } else {
            // /usr/bin/kwin_wayland carries a file capability that the sandbox's bounding set
            // may lack, which makes exec fail: a copy of the binary has none. KWin finds its
            // platform plugins by its own name, which the copy keeps.
            program = m_files.filePath(u"kwin_wayland"_s);
            QFile::copy(u"/usr/bin/kwin_wayland"_s, program);
            extra.insert(u"QT_LOGGING_RULES"_s, u"kwin_scripting=true"_s);
            // KWin 5's --scale gives its output that scale; KWin 6's only scales its window on
            // the X server, and the output is scaled afterwards, as Plasma's settings do it.
            m_kwinScalesByOption = majorVersion(program) < 6;
            const double startScale = m_kwinScalesByOption ? m_kind.scale : 1;
            arguments = {
                u"--no-lockscreen"_s, u"--x11-display"_s,
                m_desktop.environment().value(u"DISPLAY"_s), u"--socket"_s, m_socket,
                // in the output's own pixels: logical ones, at the scale
                u"--width"_s, QString::number(qRound(nestedOutputSize.width() / startScale)),
                u"--height"_s, QString::number(qRound(nestedOutputSize.height() / startScale))};
            if (startScale != 1)
                arguments += {u"--scale"_s, QString::number(startScale)};
        }
        m_compositor.setProcessEnvironment([&] {
            QProcessEnvironment environment = m_desktop.environment();
            environment.insert(extra);
            return environment;
        }());
        endWithTest(m_compositor);
        m_compositor.setStandardOutputFile(m_compositorLog);
        m_compositor.setStandardErrorFile(m_compositorLog);
        m_compositor.start(program, arguments);

        m_inner = m_desktop.environment();
        m_inner.insert(u"WAYLAND_DISPLAY"_s, m_socket);
        const QString socketPath = QDir(m_inner.value(u"XDG_RUNTIME_DIR"_s)).filePath(m_socket);
        if (!waitUntil([&] { return QFile::exists(socketPath); }, 20000)) {
            m_failure = program + u" ne démarre pas"_s;
            return;
        }
        if (!m_kind.gnome) {
            // The program finds no X server beside KWin's, as in a Plasma session without one.
            m_inner.remove(u"DISPLAY"_s);
            if (!m_kwinScalesByOption && m_kind.scale != 1 && !scaleKWinsOutput())
                m_failure = u"kscreen-doctor ne met pas l'écran de KWin à l'échelle %1"_s.arg(
                    m_kind.scale);
            return;
        }
        // Mutter's command writes its environment once XWayland is up.
        QFile session(m_files.filePath(u"session"_s));
        QByteArray written;
        const bool whole = waitUntil(
            [&] {
                if (session.open(QIODevice::ReadOnly)) {
                    written = session.readAll();
                    session.close();
                }
                return written.contains("\nDISPLAY=") && written.contains("\nXAUTHORITY=") &&
                       written.endsWith('\n');
            },
            20000);
        if (!whole) {
            m_failure = u"mutter ne lance pas sa session"_s;
            return;
        }
        for (const QByteArray &line : written.split('\n')) {
            for (const char *name : {"DISPLAY=", "XAUTHORITY="}) {
                if (line.startsWith(name))
                    m_inner.insert(QString::fromLatin1(name).chopped(1),
                                   QString::fromLocal8Bit(line.mid(qstrlen(name))));
            }
        }
    }

    int majorVersion(const QString &program)
    {
        const QString said = QString::fromLatin1(m_desktop.run(program, {u"--version"_s}));
        return QRegularExpression(u"(\\d+)\\.\\d+"_s).match(said).captured(1).toInt();
    }

    // As Plasma's display settings do: through KWin's output management, with kscreen-doctor.
    bool scaleKWinsOutput()
    {
        QProcessEnvironment doctor = m_inner;
        doctor.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        auto outputs = [&] {
            return QJsonDocument::fromJson(
                       m_desktop.runIn(doctor, u"kscreen-doctor"_s, {u"--json"_s}))
                .object()[u"outputs"_s]
                .toArray();
        };
        const QString name = outputs().first()[u"name"_s].toString();
        if (name.isEmpty())
            return false;
        m_desktop.runIn(doctor, u"kscreen-doctor"_s,
                        {u"output.%1.scale.%2"_s.arg(name).arg(m_kind.scale)});
        return waitUntil(
            [&] { return outputs().first()[u"scale"_s].toDouble() == m_kind.scale; }, 10000);
    }

    // KWin tells where its windows are to a script of its own, which prints it in its log.
    QRect kwinClientArea()
    {
        const QString script = m_files.filePath(u"where.js"_s);
        QFile file(script);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // KWin 6 calls the list windowList(), KWin 5 clientList().
        file.write(uR"(const windows = workspace.windowList ? workspace.windowList()
                                         : workspace.clientList();
for (const w of windows)
    if (w.pid == %1)
        print('algaradix-at', w.bufferGeometry.x, w.bufferGeometry.y,
              w.bufferGeometry.width, w.bufferGeometry.height);
print('algaradix-done');
)"_s.arg(m_programPid)
                       .toUtf8());
        file.close();
        auto call = [&](const QString &method, const QStringList &arguments) {
            m_desktop.runIn(m_desktop.environment(), u"dbus-send"_s,
                            QStringList{u"--session"_s, u"--print-reply"_s,
                                        u"--dest=org.kde.KWin"_s, u"/Scripting"_s,
                                        u"org.kde.kwin.Scripting."_s + method} +
                                arguments);
        };
        QFile log(m_compositorLog);
        log.open(QIODevice::ReadOnly);
        const qint64 before = log.size();
        call(u"unloadScript"_s, {u"string:where"_s});
        call(u"loadScript"_s, {u"string:"_s + script, u"string:where"_s});
        call(u"start"_s, {});
        QByteArray said;
        waitUntil(
            [&] {
                log.seek(before);
                said = log.readAll();
                return said.contains("algaradix-done");
            },
            5000);
        const auto match = QRegularExpression(u"algaradix-at (\\S+) (\\S+) (\\S+) (\\S+)"_s)
                               .match(QString::fromLatin1(said));
        if (!match.hasMatch())
            return {};
        auto device = [&](int index) {
            return qRound(match.captured(index).toDouble() * m_kind.scale);
        };
        return {device(1), device(2), device(3), device(4)};
    }

    SessionKind m_kind;
    Desktop m_desktop;
    QString m_socket;
    QTemporaryDir m_files;
    QProcess m_compositor;
    QString m_compositorLog = m_files.filePath(u"compositor.log"_s);
    QProcessEnvironment m_inner = m_desktop.environment();
    qint64 m_programPid = 0;
    bool m_kwinScalesByOption = true;
    QString m_failure;
};

class TestDesktopSessions : public QObject
{
    Q_OBJECT

    SessionKind kind = sessionKind();
    std::unique_ptr<Session> session;
    std::unique_ptr<QProcess> program;
    QTemporaryDir workDir;
    QRect client;

    QSize scaled(QSize size) const { return size * kind.scale; }

    // The window's own pixels, as the user sees them.
    QImage clientPicture(const QRect &area) { return session->screen().copy(area); }

    // The same once the compositor shows the window: in a busy run KWin's software compositor
    // may not have drawn it yet, and the picture is all black. Drawn, its buttons are grey, and
    // two pictures in a row are the same.
    QImage drawnClientPicture(const QRect &area)
    {
        QImage previous;
        QImage current;
        waitUntil(
            [&] {
                previous = std::exchange(current, clientPicture(area));
                return current == previous && !isAllBlack(current);
            },
            10000);
        return current;
    }

    void maximiseAndRestore(const std::function<void(const QRect &)> &maximise,
                            const std::function<void(const QRect &)> &restore)
    {
        const QSize outputSize = session->outputSize();
        // Active, as it will be once maximised: an inactive window draws its focus frame nowhere.
        focusWindow();
        QTest::qWait(300);
        const QImage designedLook = drawnClientPicture(client);
        maximise(client);
        const QRect maximised = session->waitForClientArea(
            [&](const QRect &area) { return area.width() >= outputSize.width(); });
        // At 150 %, KWin rounds the logical work area to whole device pixels.
        QVERIFY2(qAbs(maximised.width() - outputSize.width()) <= 1 &&
                     qAbs(maximised.bottom() - (outputSize.height() - 1)) <= 1,
                 qPrintable(u"maximised to %1,%2 %3x%4"_s.arg(maximised.x())
                                .arg(maximised.y())
                                .arg(maximised.width())
                                .arg(maximised.height())));
        QVERIFY2(program->state() == QProcess::Running, "the program ended when maximised");
        QTest::qWait(300);
        const QImage screen = session->screen();
        screen.save(
            u"screenshots/%1-maximised.png"_s.arg(qEnvironmentVariable("ALGARADIX_TEST_SESSION")));
        // Every control where it was; black all around them, to the screen's edges.
        if (picturesCompare() &&
            screen.copy(QRect(maximised.topLeft(), client.size())) != designedLook) {
            designedLook.save(u"screenshots/designed-failed.png"_s);
            screen.save(u"screenshots/maximised-failed.png"_s);
            QFAIL(qPrintable(
                u"the controls moved when maximised, from %1,%2 to %3,%4"_s.arg(client.x())
                    .arg(client.y())
                    .arg(maximised.x())
                    .arg(maximised.y())));
        }
        for (const QPoint edge : {QPoint(0, outputSize.height() - 1),
                                  QPoint(outputSize.width() - 1, outputSize.height() - 1),
                                  QPoint(outputSize.width() - 1, maximised.top() + 1),
                                  QPoint(0, maximised.top() + client.height() + 5)})
            QVERIFY2(isBlack(screen.pixel(edge)),
                     qPrintable(u"not black at %1,%2"_s.arg(edge.x()).arg(edge.y())));

        restore(maximised);
        const QRect restored = session->waitForClientArea(
            [&](const QRect &area) { return area.size() == client.size(); });
        QCOMPARE(restored.size(), scaled(designed));
        client = restored;
    }

    bool journalHasOneInsult() const
    {
        QFile file(QDir(workDir.path()).filePath(u"Insultes.txt"_s));
        return file.open(QIODevice::ReadOnly) && file.readAll().count("\r\n") == 29;
    }

    // Not compared at 150 %, where KWin's shrinking falls differently wherever the window lies.
    bool picturesCompare() const { return kind.scale == 1; }

    // A click on the black margin left of the text box gives the window the keyboard. The X
    // server of the nested compositors gives it to the window under the pointer.
    void focusWindow(const QRect &area)
    {
        session->click(area.topLeft() + QPoint(6, 260) * kind.scale);
    }
    void focusWindow() { focusWindow(client); }

private slots:
    void initTestCase()
    {
        session = std::make_unique<Session>(kind);
        QVERIFY2(session->failure().isEmpty(), qPrintable(session->failure()));
        program = session->startProgram(workDir.path());
        client = session->waitForClientArea([](const QRect &area) { return !area.isEmpty(); });
        QVERIFY2(!client.isEmpty(), qPrintable(u"the window never showed; the compositor said: "_s +
                                               session->compositorLog()));
    }

    void cleanupTestCase()
    {
        if (program && program->state() == QProcess::Running) {
            program->kill();
            program->waitForFinished();
        }
    }

    void opens_atItsDesignedSize()
    {
        QCOMPARE(client.size(), scaled(designed));
        const QString name = qEnvironmentVariable("ALGARADIX_TEST_SESSION");
        QDir().mkpath(u"screenshots"_s);
        session->screen().save(u"screenshots/%1.png"_s.arg(name));
    }

    void cornerDrag_leavesTheDesignedSize()
    {
        const QPoint corner = client.bottomRight() + QPoint(1, 1);
        session->drag(corner, corner + QPoint(120, 90));
        QTest::qWait(300);
        const QRect after = session->waitForClientArea(
            [&](const QRect &area) { return area.size() == client.size(); });
        QCOMPARE(after.size(), scaled(designed));
        client = after;
    }

    void maximise_byTheTitleBarsButton()
    {
        if (!session->maximiseButton(client))
            QSKIP("this desktop's title bars have no maximise button");
        auto press = [&](const QRect &area) { session->click(*session->maximiseButton(area)); };
        maximiseAndRestore(press, press);
    }

    void maximise_byADoubleClickOnTheTitleBar()
    {
        auto doubleClick = [&](const QRect &area) { session->click(session->titleBar(area), 2); };
        maximiseAndRestore(doubleClick, doubleClick);
    }

    void maximise_byTheDesktopsKey()
    {
        auto press = [&](const QString &key) {
            return [&, key](const QRect &area) {
                focusWindow(area);
                session->keys({key});
            };
        };
        maximiseAndRestore(press(session->maximiseKey()), press(session->restoreKey()));
    }

    void altKeys_generateCopySaveAndQuit_theInsultStaysPasteable()
    {
        focusWindow();
        session->keys({u"alt+g"_s, u"alt+c"_s});
        QVERIFY2(waitUntil([&] { return journalHasOneInsult(); }, 5000),
                 "Alt+G then Alt+C saved no insult");
        QByteArray copied;
        waitUntil([&] { return (copied = session->clipboard()).contains("\r\n\r\n"); }, 5000);
        QVERIFY2(copied.contains(" et ") && copied.contains("\r\n\r\n"), copied);
        session->keys({u"alt+q"_s});
        QVERIFY(program->waitForFinished(5000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        QCOMPARE(session->clipboard(), copied);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSessions)
#include "tst_desktop_sessions.moc"
