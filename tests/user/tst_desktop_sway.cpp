// The real program on a sway of the test's own, headless, with no clipboard manager: what Alt+C
// copied is still there to paste once Alt+Q has ended the program. Sway refuses to run as root:
// started as root, the test runs sway, the program and the tools as nobody.
#include "support/isolatedenvironment.h"
#include "support/journalbytes.h"
#include "support/runningprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <optional>

#include <grp.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr uid_t nobody = 65534;

// The application ids of every window in sway's tree.
QStringList appIds(const QJsonValue &node)
{
    QStringList ids;
    if (const QString id = node[u"app_id"_s].toString(); !id.isEmpty())
        ids.append(id);
    for (const QString &children : {u"nodes"_s, u"floating_nodes"_s}) {
        for (const QJsonValue &child : node[children].toArray())
            ids += appIds(child);
    }
    return ids;
}

// A copy of `file` in the folder `dir`, which anyone may read; its path.
QString copiedInto(const QString &dir, const QString &file)
{
    QDir().mkpath(dir);
    const QString copy = QDir(dir).filePath(QFileInfo(file).fileName());
    QFile::copy(file, copy);
    return copy;
}

// Nobody cannot enter a checkout in root's home folder (mode 0700): the program, its data and
// the files that the sanitizers' settings name are copied into `dir`, which it can read, and
// `environment` names the copies.
QString copyForNobody(const QString &dir, QProcessEnvironment &environment)
{
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadOther | QFile::ExeOther);
    const QString program = copiedInto(dir + u"/bin"_s, RunningProgram::builtBinary());
    const QDir data(RunningProgram::builtDataDir());
    for (const QString &file : data.entryList(QDir::Files))
        copiedInto(dir + u"/share/algaradix"_s, data.filePath(file));

    QStringList preloaded = environment.value(u"LD_PRELOAD"_s).split(u':', Qt::SkipEmptyParts);
    for (QString &library : preloaded)
        library = copiedInto(dir + u"/preload"_s, library);
    if (!preloaded.isEmpty())
        environment.insert(u"LD_PRELOAD"_s, preloaded.join(u':'));
    QString leakOptions = environment.value(u"LSAN_OPTIONS"_s);
    const auto suppressions = QRegularExpression(u"suppressions=([^:]+)"_s).match(leakOptions);
    if (suppressions.hasMatch()) {
        leakOptions.replace(suppressions.capturedStart(1), suppressions.capturedLength(1),
                            copiedInto(dir, suppressions.captured(1)));
        environment.insert(u"LSAN_OPTIONS"_s, leakOptions);
    }
    return program;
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

    QTemporaryDir runtimeDir;
    QTemporaryDir workDir;
    QTemporaryDir nobodysCopies;
    QString binary = RunningProgram::builtBinary(); // the program, or nobody's copy of it
    QProcessEnvironment isolated = isolatedEnvironment();
    QProcess sway;
    QString socket;
    QString ipcSocket; // what swaymsg talks to

    bool asRoot() const { return ::geteuid() == 0; }

    // Only what sway and the programs on it need: nothing of the caller's own desktop.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = isolated;
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeDir.path());
        if (!socket.isEmpty())
            environment.insert(u"WAYLAND_DISPLAY"_s, socket);
        if (!ipcSocket.isEmpty())
            environment.insert(u"SWAYSOCK"_s, ipcSocket);
        return environment;
    }

    void start(QProcess &process, const QString &program, const QStringList &arguments,
               const QProcessEnvironment &extra = {})
    {
        QProcessEnvironment all = environment();
        all.insert(extra);
        process.setProcessEnvironment(all);
        process.setChildProcessModifier([root = asRoot()] {
            if (root && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 ||
                         ::setuid(nobody) != 0))
                ::_exit(126);
        });
        process.start(program, arguments);
    }

    // What the tool printed, if it ended well.
    std::optional<QByteArray> run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        start(process, program, arguments);
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return std::nullopt;
        return process.readAllStandardOutput();
    }

    // For a folder that sway or the program writes in.
    bool giveToTheUser(const QTemporaryDir &dir)
    {
        return !asRoot() || ::chown(QFile::encodeName(dir.path()), nobody, ~gid_t(0)) == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(giveToTheUser(runtimeDir) && giveToTheUser(workDir));
        if (asRoot())
            binary = copyForNobody(nobodysCopies.path(), isolated);
        const QString config = runtimeDir.filePath(u"sway.conf"_s);
        QFile(config).open(QIODevice::WriteOnly);
        sway.setStandardErrorFile(runtimeDir.filePath(u"sway.log"_s));
        QProcessEnvironment headless;
        headless.insert(u"WLR_BACKENDS"_s, u"headless"_s);
        headless.insert(u"WLR_RENDERER"_s, u"pixman"_s);
        headless.insert(u"WLR_HEADLESS_OUTPUTS"_s, u"1"_s);
        headless.insert(u"WLR_LIBINPUT_NO_DEVICES"_s, u"1"_s);
        start(sway, u"sway"_s, {u"--config"_s, config}, headless);
        QVERIFY2(waitUntil(
                     [&] {
                         const QDir dir(runtimeDir.path());
                         const QStringList sockets = dir.entryList({u"wayland-*"_s}, QDir::System);
                         socket = sockets.filter(QRegularExpression(u"^wayland-\\d+$"_s)).value(0);
                         const QStringList ipc = dir.entryList({u"sway-ipc.*.sock"_s}, QDir::System);
                         ipcSocket = ipc.isEmpty() ? QString() : dir.filePath(ipc.first());
                         return !socket.isEmpty() && !ipcSocket.isEmpty();
                     },
                     20000),
                 "sway never opened its socket");
    }

    void cleanupTestCase()
    {
        sway.terminate();
        if (!sway.waitForFinished(5000))
            sway.kill();
    }

    void copyThenQuit_theInsultStaysPasteable()
    {
        QProcess algaradix;
        algaradix.setWorkingDirectory(workDir.path());
        algaradix.setProcessChannelMode(QProcess::ForwardedChannels);
        start(algaradix, binary, {});
        QVERIFY2(algaradix.waitForStarted(), qPrintable(algaradix.errorString()));
        // Known by its desktop file's name, the desktop shows the file's name and icon for it.
        QStringList windows;
        QVERIFY2(waitUntil(
                     [&] {
                         const QByteArray tree =
                             run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s}).value_or(QByteArray());
                         windows = appIds(QJsonDocument::fromJson(tree).object());
                         return !windows.isEmpty();
                     },
                     20000),
                 "the window never showed");
        QCOMPARE(windows, QStringList{desktopFileId()});

        // One virtual keyboard for every key: a new one for each races with the program
        // binding to it.
        QVERIFY(run(u"wtype"_s, {u"-s"_s, u"800"_s, u"-M"_s, u"alt"_s, u"g"_s, u"-m"_s, u"alt"_s,
                                 u"-s"_s, u"800"_s, u"-M"_s, u"alt"_s, u"c"_s, u"-m"_s, u"alt"_s,
                                 u"-s"_s, u"800"_s, u"-M"_s, u"alt"_s, u"q"_s, u"-m"_s, u"alt"_s}));
        QVERIFY(algaradix.waitForFinished(5000));
        QCOMPARE(algaradix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(algaradix.exitCode(), 0);

        QFile journal(QDir(workDir.path()).filePath(u"Insultes.txt"_s));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const QByteArray generated = generatedText(journal.readAll());
        QVERIFY(!generated.isEmpty());
        const std::optional<QByteArray> pasted = run(u"wl-paste"_s, {u"--no-newline"_s});
        QVERIFY2(pasted, "nothing to paste");
        QCOMPARE(toWindows1252(QString::fromUtf8(*pasted)), generated);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSway)
#include "tst_desktop_sway.moc"
