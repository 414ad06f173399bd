// Sway, headless, with no clipboard manager and nothing of the caller's desktop, driven by wtype
// and swaymsg; as nobody when the test is root, as sway refuses root. It has no pointer and no
// screen to take a picture of: a test on sway asks for neither.
#include "builtprogram.h"
#include "isolatedenvironment.h"
#include "nobody.h"
#include "sessiondriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
// The copies nobody runs as root's stand-in: nobody cannot enter a checkout in root's home folder
// (mode 0700).
QString copiedInto(const QString &dir, const QString &file)
{
    QDir().mkpath(dir);
    QString copy = QDir(dir).filePath(QFileInfo(file).fileName());
    QFile::copy(file, copy);
    return copy;
}

// The program, its data and the files that the sanitizers' settings name, copied into `dir`,
// which anyone may read, and `environment` naming the copies; the program's copy.
QString copyForNobody(const QString &dir, QProcessEnvironment &environment)
{
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadOther | QFile::ExeOther);
    QString program = copiedInto(dir + u"/bin"_s, builtBinary());
    const QDir data(builtDataDir());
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

void runAsNobody()
{
    if (!becomeNobody())
        ::_exit(126);
}

// Where a window of the process `pid` is in sway's tree `node`; empty where none is.
QRect windowIn(const QJsonValue &node, qint64 pid)
{
    if (node[u"pid"_s].toInteger() == pid) {
        const QJsonObject rect = node[u"rect"_s].toObject();
        return {rect[u"x"_s].toInt(), rect[u"y"_s].toInt(), rect[u"width"_s].toInt(),
                rect[u"height"_s].toInt()};
    }
    for (const QString &children : {u"nodes"_s, u"floating_nodes"_s}) {
        for (const QJsonValue child : node[children].toArray()) {
            if (const QRect found = windowIn(child, pid); !found.isEmpty())
                return found;
        }
    }
    return {};
}

class SwayDriver : public SessionDriver
{
public:
    explicit SwayDriver(const SessionKind &kind) : SessionDriver(kind, {}) { start(); }
    ~SwayDriver() override { stopProcess(m_process); }

    QString failure() const override { return m_failure; }
    QString log() const override { return tailOfLog(m_log); }
    QSize outputSize(qsizetype) const override { return {}; }
    QProcessEnvironment clientEnvironment() const override { return m_clients; }
    // Exactly the session's own: a headless sway's login gives nothing more.
    QProcessEnvironment programEnvironment() const override { return m_clients; }
    QString programBinary() const override { return m_programBinary; }
    std::function<void()> asTheUser() const override { return runAsNobody; }
    bool giveToTheUser(const QString &dir) const override
    {
        return ::geteuid() != 0 || ::chown(QFile::encodeName(dir), nobody, ~gid_t(0)) == 0;
    }

    // Sway runs no XWayland.
    bool isXClient(qint64) override { return false; }
    QRect clientArea(qint64 pid) override
    {
        const QByteArray tree = run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s}).value_or(QByteArray());
        return windowIn(QJsonDocument::fromJson(tree).object(), pid);
    }

    QImage screen(qsizetype) override { qFatal("sway runs headless: no picture of its screen"); }
    void pointTo(QPoint) override { qFatal("sway runs headless: no pointer"); }
    void press(bool) override { qFatal("sway runs headless: no pointer"); }
    void click(QPoint, int) override { qFatal("sway runs headless: no pointer"); }
    // One virtual keyboard for every key, each some time after the one before: a new keyboard
    // for each races with the program binding to it.
    void keys(const QStringList &keys) override
    {
        QStringList typed;
        for (const QString &combination : keys) {
            QStringList names = combination.split(u'+');
            const QString key = names.takeLast();
            typed << u"-s"_s << u"800"_s;
            for (const QString &modifier : names)
                typed << u"-M"_s << modifier;
            typed << key;
            for (const QString &modifier : names)
                typed << u"-m"_s << modifier;
        }
        run(u"wtype"_s, typed);
    }
    QByteArray clipboard() override
    {
        return run(u"wl-paste"_s, {u"--no-newline"_s}).value_or(QByteArray());
    }

private:
    void start();

    QTemporaryDir m_files;
    QString m_log = m_files.filePath(u"compositor.log"_s);
    QProcess m_process;
    QProcessEnvironment m_clients = isolatedEnvironment();
    QString m_programBinary = builtBinary();
    QString m_failure;
};

// Its own runtime folder, which is nobody's when the test is root.
void SwayDriver::start()
{
    const QString runtimeDir = m_files.filePath(u"runtime"_s);
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!giveToTheUser(runtimeDir)) {
        m_failure = u"sway's folder cannot be given to nobody"_s;
        return;
    }
    if (::geteuid() == 0) {
        QFile::setPermissions(m_files.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ExeOther);
        m_programBinary = copyForNobody(m_files.filePath(u"nobody"_s), m_clients);
    }
    m_clients.insert(u"XDG_RUNTIME_DIR"_s, runtimeDir);
    const QString config = m_files.filePath(u"sway.conf"_s);
    QFile(config).open(QIODevice::WriteOnly);
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QProcessEnvironment headless = m_clients;
    headless.insert(u"WLR_BACKENDS"_s, u"headless"_s);
    headless.insert(u"WLR_RENDERER"_s, u"pixman"_s);
    headless.insert(u"WLR_HEADLESS_OUTPUTS"_s, u"1"_s);
    headless.insert(u"WLR_LIBINPUT_NO_DEVICES"_s, u"1"_s);
    m_process.setProcessEnvironment(headless);
    endWithTest(m_process, runAsNobody);
    m_process.setStandardOutputFile(m_log);
    m_process.setStandardErrorFile(m_log);
    m_process.start(u"sway"_s, {u"--config"_s, config});
    const bool up = waitUntil(
        [&] {
            const QDir dir(runtimeDir);
            const QStringList sockets = dir.entryList({u"wayland-*"_s}, QDir::System);
            const QString socket = sockets.filter(QRegularExpression(u"^wayland-\\d+$"_s)).value(0);
            const QStringList ipc = dir.entryList({u"sway-ipc.*.sock"_s}, QDir::System);
            if (socket.isEmpty() || ipc.isEmpty())
                return false;
            m_clients.insert(u"WAYLAND_DISPLAY"_s, socket);
            m_clients.insert(u"SWAYSOCK"_s, dir.filePath(ipc.first()));
            return true;
        },
        startWaitMs);
    if (!up)
        m_failure = u"sway does not open its socket: "_s + log();
}

const DriverRegistration registration({u"sway"_s}, [](const SessionKind &kind) {
    return std::make_unique<SwayDriver>(kind);
});
} // namespace
