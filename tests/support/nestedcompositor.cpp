/*
 * Runs a compositor as a child process on the base class's desktop and builds m_clients, the
 * environment that points programs at it. startProcess() comes first; waitForSocket() then adds
 * the Wayland socket to m_clients once it exists. Where sessionCommand() is run,
 * takeSessionsXServer() reads the file it writes and swaps in the session's own X address.
 */
#include "nestedcompositor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {
QSize nestedOutputSize(const SessionKind &kind)
{
    if (kind.secondScreenScale > 0)
        return {1280, 800};
    return kind.scale <= 1.5 ? QSize(1000, 700) : QSize(1400, 1000);
}
} // namespace

// The base class needs the screen's size before this object's own part exists, so it comes from
// the free function rather than the virtual outputSize().
NestedCompositor::NestedCompositor(const SessionKind &kind, const DesktopHabits &habits)
    : XServerDriver(kind, habits, WindowManager::None, xScreenSize(kind, nestedOutputSize(kind))),
      m_clients(m_desktop.environment())
{
}

NestedCompositor::~NestedCompositor()
{
    stopProcess(m_process);
}

QSize NestedCompositor::outputSize(qsizetype) const
{
    return nestedOutputSize(kind());
}

QByteArray NestedCompositor::clipboard()
{
    return m_session.run(u"wl-paste"_s, {u"--no-newline"_s});
}

void NestedCompositor::startProcess(const QString &program, const QStringList &arguments,
                                    const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    endWithTest(m_process);
    m_process.setStandardOutputFile(m_log);
    m_process.setStandardErrorFile(m_log);
    m_process.start(program, arguments);
}

bool NestedCompositor::waitForSocket(const QString &name)
{
    const QString path = QDir(m_clients.value(u"XDG_RUNTIME_DIR"_s)).filePath(name);
    if (waitUntil([&] { return QFile::exists(path); }, startWaitMs)) {
        m_clients.insert(u"WAYLAND_DISPLAY"_s, name);
        return true;
    }
    m_failure = m_process.program() + u" does not start: "_s + log();
    return false;
}

// It writes the session's environment into a file, where the test reads the X server's address,
// then watches that server until it goes, with the compositor, so that nothing of it outlives
// the test.
QString NestedCompositor::sessionCommand() const
{
    return u"env > '%1'; exec xprop -root -spy > /dev/null"_s.arg(m_files.filePath(u"session"_s));
}

bool NestedCompositor::takeSessionsXServer()
{
    QFile session(m_files.filePath(u"session"_s));
    QByteArray written;
    const bool whole = waitUntil(
        [&] {
            if (session.open(QIODevice::ReadOnly)) {
                written = session.readAll();
                session.close();
            }
            // The leading newline keeps WAYLAND_DISPLAY= from passing for DISPLAY=, and the
            // trailing one shows that the last line is not cut off.
            return written.contains("\nDISPLAY=") && written.endsWith('\n');
        },
        startWaitMs);
    if (!whole)
        return false;
    // An authority file inherited from the outer server must not go along with the new DISPLAY
    // when the session names none.
    m_clients.remove(u"XAUTHORITY"_s);
    for (const QByteArray &line : written.split('\n')) {
        for (const char *name : {"DISPLAY=", "XAUTHORITY="}) {
            // DISPLAY=:1 gives the key DISPLAY and the value :1; a name with nothing after it is
            // skipped.
            if (line.startsWith(name) && line.size() > qsizetype(qstrlen(name)))
                m_clients.insert(QString::fromLatin1(name).chopped(1),
                                 QString::fromLocal8Bit(line.mid(qsizetype(qstrlen(name)))));
        }
    }
    return true;
}

QString NestedCompositor::socketName()
{
    // The process id keeps tests running side by side apart.
    return u"algaradix-%1"_s.arg(QCoreApplication::applicationPid());
}
