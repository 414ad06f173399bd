/*
 * Starts the program through a Desktop, finds its main window, then works it by keys, clicks and
 * the clipboard. Text is read by putting a sentinel on the clipboard, having the program copy, and
 * polling until something else is there. The process lasts no longer than the object.
 */
#include "runningprogram.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
const QByteArray sentinel = "rien de copié";
const QPoint inMemo{100, 260};
} // namespace

// Members are initialised in the order the class declares them, and each needs the one before: the
// folder, then the process started in it, then the window looked up by that process's id.
RunningProgram::RunningProgram(Desktop &desktop, const Launch &launch)
    : m_desktop(desktop),
      m_workingDirectory(launch.workingDirectory.isEmpty() ? m_ownDir.path()
                                                           : launch.workingDirectory),
      m_process(
          desktop.start(launch.binary.isEmpty() ? QStringLiteral(ALGARADIX_BINARY) : launch.binary,
                        m_workingDirectory, launch.environment, launch.arguments, launch.inChild)),
      m_window(desktop.waitForWindow(u"UVK - L'algaradix v1.0"_s, m_process->processId()))
{
}

QString RunningProgram::builtBinary()
{
    return QStringLiteral(ALGARADIX_BINARY);
}

QString RunningProgram::builtDataDir()
{
    // A binary in /x/bin gives /x/share/algaradix; cleanPath() resolves the "..".
    return QDir::cleanPath(QFileInfo(builtBinary()).dir().filePath(u"../share/algaradix"_s));
}

QString RunningProgram::filePath(const QString &name) const
{
    return QDir(m_workingDirectory).filePath(name);
}

QString RunningProgram::errorBoxText()
{
    const QString box = m_desktop.waitForWindow(u"algaradix"_s, m_process->processId());
    if (box.isEmpty())
        return u"<no error box>"_s;
    // The sentinel must be set before Ctrl+C, or an older clipboard could pass for the box's text.
    // Enter comes last, since it closes the box.
    setClipboardSentinel();
    m_desktop.keys(box, {u"ctrl+c"_s});
    const QByteArray copied = newClipboard();
    m_desktop.keys(box, {u"Return"_s});
    waitUntil([&] { return !m_desktop.isVisible(box); }, 3000);
    return QString::fromUtf8(copied);
}

RunningProgram::~RunningProgram()
{
    // The process must be gone before the members are destroyed, as m_ownDir then removes the
    // folder it works in.
    m_process->kill();
    m_process->waitForFinished();
}

QByteArray RunningProgram::memoText()
{
    setClipboardSentinel();
    // The click puts the focus in the text box, so that Ctrl+A and Ctrl+C act there.
    clickInMemo();
    m_desktop.keys(m_window, {u"ctrl+a"_s, u"ctrl+c"_s});
    return newClipboard();
}

void RunningProgram::clickInMemo()
{
    m_desktop.click(m_window, inMemo);
}

QByteArray RunningProgram::newClipboard()
{
    QByteArray text;
    // Each poll stores what it read, so the last value is still there after the wait; if it is the
    // sentinel, nothing was copied.
    waitUntil([&] { return (text = m_desktop.clipboard()) != sentinel; }, 3000);
    return text == sentinel ? QByteArray() : text;
}

void RunningProgram::setClipboardSentinel()
{
    m_desktop.setClipboard(sentinel);
}

bool RunningProgram::endsWithStatusZero()
{
    // The exit code means something only after a normal exit, so the end and its kind are tested
    // first. A crash, or no end within 5 seconds, gives false.
    return m_process->waitForFinished(5000) && m_process->exitStatus() == QProcess::NormalExit &&
           m_process->exitCode() == 0;
}
