/*
 * Runs a program and reads its state through keys, clicks and the clipboard. Texts are read in a
 * fixed order: setClipboardSentinel(), then the copy, then newClipboard(), which polls until the
 * sentinel is gone. A mark in the program's environment passes to the children that inherit it, by
 * which leftBehind() finds them in /proc.
 */
#include "runningprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
const QByteArray sentinel = "rien de copié";
const QPoint inMemo{100, 260};
const QString markVariable = u"ALGARADIX_TEST_MARK"_s;

// A value no other program started by any test has.
QString newMark()
{
    // Process 4242 gives 4242-1, then 4242-2: the id separates tests, the counter the programs
    // within one.
    static int started = 0;
    return u"%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(++started);
}

QProcessEnvironment withMark(QProcessEnvironment environment, const QString &mark)
{
    environment.insert(markVariable, mark);
    return environment;
}
} // namespace

// Members are set up in the header's order: the mark and the folder must be ready before the
// process starts, and the window is looked up by the process id.
RunningProgram::RunningProgram(Desktop &desktop, const Launch &launch)
    : m_desktop(desktop), m_mark(newMark()),
      m_workingDirectory(launch.workingDirectory.isEmpty() ? m_ownDir.path()
                                                           : launch.workingDirectory),
      m_process(desktop.start(launch.binary.isEmpty() ? builtBinary() : launch.binary,
                              m_workingDirectory, withMark(launch.environment, m_mark),
                              launch.arguments, launch.inChild)),
      m_window(desktop.waitForWindow(m_process->processId()))
{
}

QString RunningProgram::filePath(const QString &name) const
{
    return QDir(m_workingDirectory).filePath(name);
}

QString RunningProgram::errorBoxText()
{
    const QString box = m_desktop.waitForWindow(m_process->processId(), WindowRole::Box);
    if (box.isEmpty())
        return u"<no error box>"_s;
    setClipboardSentinel();
    m_desktop.keys(box, {u"ctrl+c"_s});
    const QByteArray copied = newClipboard();
    // The copy is read before this, as the clipboard's content is served by the program that owns
    // it, which may end with its box.
    m_desktop.keys(box, {u"Return"_s});
    waitUntil([&] { return !m_desktop.isVisible(box); }, reactionWaitMs);
    return QString::fromUtf8(copied);
}

RunningProgram::~RunningProgram()
{
    // The wait keeps m_ownDir from being removed while the program still runs in it.
    m_process->kill();
    m_process->waitForFinished();
}

QByteArray RunningProgram::memoText()
{
    setClipboardSentinel();
    clickInMemo();
    m_desktop.keys(m_window, {u"ctrl+a"_s, u"ctrl+c"_s});
    return newClipboard();
}

void RunningProgram::clickInMemo()
{
    m_desktop.click(m_window, inMemo);
}

QByteArray RunningProgram::newClipboard(int timeoutMs)
{
    QByteArray text;
    waitUntil([&] { return (text = m_desktop.clipboard()) != sentinel; }, timeoutMs);
    return text == sentinel ? QByteArray() : text;
}

void RunningProgram::setClipboardSentinel()
{
    m_desktop.setClipboard(sentinel);
}

QList<qint64> RunningProgram::leftBehind() const
{
    const QByteArray entry = (markVariable + u'=' + m_mark).toUtf8();
    QList<qint64> processes;
    for (const QString &pid : QDir(u"/proc"_s).entryList({u"[0-9]*"_s}, QDir::Dirs)) {
        QFile environment(u"/proc/%1/environ"_s.arg(pid));
        // Entries are compared whole, so the mark 4242-1 does not match 4242-10. A process whose
        // environment cannot be opened is left out.
        if (pid.toLongLong() != m_process->processId() && environment.open(QIODevice::ReadOnly) &&
            environment.readAll().split('\0').contains(entry))
            processes.append(pid.toLongLong());
    }
    return processes;
}

bool RunningProgram::endsWithStatusZero()
{
    return m_process->waitForFinished(endWaitMs) &&
           m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
}
