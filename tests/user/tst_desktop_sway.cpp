// The real program on a sway of the test's own, headless, with no clipboard manager: what Alt+C
// copied is still there to paste once Alt+Q has ended the program. Sway refuses to run as root:
// started as root, the test runs sway, the program and the tools as nobody.
#include "support/builtprogram.h"
#include "support/journalbytes.h"
#include "support/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The application ids of every window in sway's tree.
QStringList appIds(const QJsonValue &node)
{
    QStringList ids;
    if (const QString id = node[u"app_id"_s].toString(); !id.isEmpty())
        ids.append(id);
    for (const QString &children : {u"nodes"_s, u"floating_nodes"_s}) {
        for (const QJsonValue child : node[children].toArray())
            ids += appIds(child);
    }
    return ids;
}

// Where each thread of the process `pid` waits in the kernel, for a program that does not end:
// "futex_wait_queue", "do_wait"…
QString whereItWaits(qint64 pid)
{
    QStringList waits;
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile wchan(tasks.filePath(task + u"/wchan"_s));
        waits << (wchan.open(QIODevice::ReadOnly) ? QString::fromLatin1(wchan.readAll()) : u"?"_s);
    }
    return waits.join(u' ');
}

// The clipboard's text as the journal's last entry says it was generated, in Windows-1252.
QByteArray generatedText(const QByteArray &journal)
{
    const QByteArrayList lines = journal.split('\n');
    if (lines.size() < 10)
        return {};
    const auto line = [&](int index) { return lines[lines.size() - 10 + index].chopped(1); };
    return line(0) + line(1) + line(2) + ' ' + line(3) + "\r\n\r\n" + line(5).chopped(2);
}
} // namespace

class TestDesktopSway : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> sway;
    QTemporaryDir workDir;

    // The application ids of the windows sway shows.
    QStringList windows() const
    {
        const QByteArray tree =
            sway->run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s}).value_or(QByteArray());
        return appIds(QJsonDocument::fromJson(tree).object());
    }

    // The program, once its window shows; none when it never does.
    std::unique_ptr<QProcess> startProgram(const QProcessEnvironment &extra = {})
    {
        std::unique_ptr<QProcess> program = sway->startProgram(workDir.path(), extra);
        if (program->state() != QProcess::Running ||
            sway->waitForClientArea([](const QRect &area) { return !area.isEmpty(); }, startWaitMs)
                .isEmpty())
            return {};
        return program;
    }

    // Whether `program` ended with status 0. Told what it still shows and where it waits, a
    // program that never ends says whether a key was lost (its window there, the journal without
    // the insult) or it hangs.
    bool endsWithStatusZero(QProcess &program, QString &why) const
    {
        if (!program.waitForFinished(endWaitMs)) {
            why = u"the program did not end; its windows: %1; journal: %2 bytes; its threads wait "
                  "in: %3"_s.arg(windows().join(u", "_s))
                      .arg(QFileInfo(QDir(workDir.path()).filePath(u"Insultes.txt"_s)).size())
                      .arg(whereItWaits(program.processId()));
            return false;
        }
        why = u"the program ended with status %1"_s.arg(program.exitStatus() == QProcess::NormalExit
                                                            ? QString::number(program.exitCode())
                                                            : u"crash"_s);
        return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        sway = std::make_unique<Session>(SessionKind{u"sway"_s});
        QVERIFY2(sway->failure().isEmpty(), qPrintable(sway->failure()));
        QVERIFY(sway->giveToTheUser(workDir.path()));
    }

    void cleanupTestCase() { sway.reset(); }

    // Qt left to choose, and the platform named as older guides name it for Wayland.
    void copyThenQuit_theInsultStaysPasteable_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("Qt's choice") << QString();
        QTest::newRow("QT_QPA_PLATFORM=wayland-egl") << u"wayland-egl"_s;
    }

    void copyThenQuit_theInsultStaysPasteable()
    {
        QFETCH(QString, platform);
        QProcessEnvironment named;
        if (!platform.isEmpty())
            named.insert(u"QT_QPA_PLATFORM"_s, platform);
        QFile::remove(QDir(workDir.path()).filePath(u"Insultes.txt"_s));
        const std::unique_ptr<QProcess> algaradix = startProgram(named);
        QVERIFY2(algaradix, "the window never showed");
        // Known by its desktop file's name, the desktop shows the file's name and icon for it.
        QCOMPARE(windows(), QStringList{desktopFileId()});

        // One virtual keyboard for every key: a new one for each races with the program
        // binding to it.
        sway->keys({u"alt+g"_s, u"alt+c"_s, u"alt+q"_s});
        QString why;
        QVERIFY2(endsWithStatusZero(*algaradix, why), qPrintable(why));

        QFile journal(QDir(workDir.path()).filePath(u"Insultes.txt"_s));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const QByteArray generated = generatedText(journal.readAll());
        QVERIFY(!generated.isEmpty());
        const QByteArray pasted = sway->clipboard();
        QVERIFY2(!pasted.isEmpty(), "nothing to paste");
        QCOMPARE(toWindows1252(QString::fromUtf8(pasted)), generated);
    }

    // On a busy machine, Qt's Wayland event threads are now and then slow to run again once
    // woken. Closed by its desktop then, the program still ends: Qt, shutting down, would wait
    // for one of them for good, and destroying the window would race with a frame callback that
    // comes for it, which the fault makes sure to lose.
    void closedWhileQtsEventThreadsAreSlow_theProgramEnds()
    {
        // Where the program, run as nobody, can read it.
        const QString faults = QDir(workDir.path()).filePath(u"syscall_faults.so"_s);
        QFile::remove(faults);
        QVERIFY(QFile::copy(QStringLiteral(SYSCALL_FAULTS), faults));
        QVERIFY(QFile::setPermissions(faults, QFile::ReadOwner | QFile::ReadOther));
        QProcessEnvironment slow;
        const QString preloaded = sway->programEnvironment().value(u"LD_PRELOAD"_s);
        slow.insert(u"LD_PRELOAD"_s, preloaded.isEmpty() ? faults : faults + u':' + preloaded);
        slow.insert(u"ASAN_OPTIONS"_s,
                    qEnvironmentVariable("ASAN_OPTIONS") + u":verify_asan_link_order=0"_s);
        slow.insert(u"FAULT_EVENT_THREAD_WAKE_MS"_s, u"100"_s);
        slow.insert(u"FAULT_WAYLAND_CLOSED_WINDOW_GONE"_s, u"1"_s);
        for (int close = 1; close <= 3; ++close) {
            const std::unique_ptr<QProcess> algaradix = startProgram(slow);
            QVERIFY2(algaradix, "the window never showed");
            // Idle a moment, as a window is before its user closes it: Qt's event threads then
            // wait to be woken.
            QTest::qWait(300);
            QVERIFY(sway->run(u"swaymsg"_s, {u"kill"_s}));
            QString why;
            QVERIFY2(endsWithStatusZero(*algaradix, why),
                     qPrintable(u"close %1: "_s.arg(close) + why));
        }
    }
};

QTEST_GUILESS_MAIN(TestDesktopSway)
#include "tst_desktop_sway.moc"
