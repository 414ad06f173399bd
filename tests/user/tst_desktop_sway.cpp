// The real program on a sway of the test's own, headless, with no clipboard manager: what Alt+C
// copied is still there to paste once Alt+Q has ended the program. Sway refuses to run as root:
// started as root, the test runs sway, the program and the tools as nobody.
#include "support/compositor.h"
#include "support/journalbytes.h"
#include "support/runningprogram.h"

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

    std::unique_ptr<Compositor> sway;
    QTemporaryDir workDir;

private slots:
    void initTestCase()
    {
        sway = std::make_unique<Compositor>(CompositorKind::Sway, nullptr);
        QVERIFY2(sway->failure().isEmpty(), qPrintable(sway->failure()));
        QVERIFY(sway->giveToTheUser(workDir.path()));
    }

    void cleanupTestCase() { sway.reset(); }

    void copyThenQuit_theInsultStaysPasteable()
    {
        const std::unique_ptr<QProcess> algaradix =
            sway->start(sway->programBinary(), workDir.path());
        QVERIFY2(algaradix->state() == QProcess::Running, qPrintable(algaradix->errorString()));
        // Known by its desktop file's name, the desktop shows the file's name and icon for it.
        QStringList windows;
        QVERIFY2(
            waitUntil(
                [&] {
                    const QByteArray tree =
                        sway->run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s}).value_or(QByteArray());
                    windows = appIds(QJsonDocument::fromJson(tree).object());
                    return !windows.isEmpty();
                },
                startWaitMs),
            "the window never showed");
        QCOMPARE(windows, QStringList{desktopFileId()});

        // One virtual keyboard for every key: a new one for each races with the program
        // binding to it.
        QVERIFY(sway->run(u"wtype"_s,
                          {u"-s"_s, u"800"_s, u"-M"_s, u"alt"_s, u"g"_s, u"-m"_s, u"alt"_s,
                           u"-s"_s, u"800"_s, u"-M"_s, u"alt"_s, u"c"_s, u"-m"_s, u"alt"_s,
                           u"-s"_s, u"800"_s, u"-M"_s, u"alt"_s, u"q"_s, u"-m"_s, u"alt"_s}));
        // Told what it still shows and where it waits, a program that never ends says whether a
        // key was lost (its window there, the journal without the insult) or it hangs.
        if (!algaradix->waitForFinished(endWaitMs)) {
            const QByteArray tree =
                sway->run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s}).value_or(QByteArray());
            QFAIL(qPrintable(u"the program did not end; its windows: %1; journal: %2 bytes; its "
                             "threads wait in: %3"_s
                                 .arg(appIds(QJsonDocument::fromJson(tree).object()).join(u", "_s))
                                 .arg(QFileInfo(QDir(workDir.path()).filePath(u"Insultes.txt"_s))
                                          .size())
                                 .arg(whereItWaits(algaradix->processId()))));
        }
        QCOMPARE(algaradix->exitStatus(), QProcess::NormalExit);
        QCOMPARE(algaradix->exitCode(), 0);

        QFile journal(QDir(workDir.path()).filePath(u"Insultes.txt"_s));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const QByteArray generated = generatedText(journal.readAll());
        QVERIFY(!generated.isEmpty());
        const std::optional<QByteArray> pasted = sway->run(u"wl-paste"_s, {u"--no-newline"_s});
        QVERIFY2(pasted, "nothing to paste");
        QCOMPARE(toWindows1252(QString::fromUtf8(*pasted)), generated);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSway)
#include "tst_desktop_sway.moc"
