#include "clipboardholder.h"

#include "childprocess.h"
#include "qtplatform.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Long enough for a holder to start on a busy machine, short enough for a quit not to drag.
constexpr int holderStartMs = 800;

// The holder's process id, or 0 when it could not be started. It reads the text from a file: a
// pipe could fill up and stall.
pid_t startHolder(const ClipboardHolderCommand &holder, const QByteArray &text)
{
    const QString path =
        holder.program.isEmpty() ? QString() : QStandardPaths::findExecutable(holder.program);
    if (path.isEmpty())
        return 0;
    pid_t pid = 0;
    int input = -1;
    try {
        input = memoryFile("clipboard-text", text);
        pid = startChild(QFile::encodeName(path), holder.arguments,
                         {.standardInput = input, .detached = true});
    } catch (const std::runtime_error &) {
    }
    if (input >= 0)
        ::close(input);
    return pid;
}
} // namespace

void handClipboardToHolder()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The selected text of the box goes with the program, as on any X11 desktop.
    if (clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
    if (!clipboard->ownsClipboard())
        return;
    const QList<ClipboardHolderCommand> holders = windowSystem().clipboardHolders();
    const QByteArray text = clipboard->text().toUtf8();
    const pid_t holder = holders.isEmpty() ? 0 : startHolder(holders.first(), text);
    // Without a holder the text goes with the program rather than keep it waiting for a manager,
    // which has most likely taken its own copy when the text was copied.
    if (holder == 0) {
        if (windowSystem().clipboardManagerRuns())
            clipboard->clear();
        return;
    }
    // Once the holder owns the clipboard, this program has nothing left for a manager to wait
    // for. The holder's first process ends as soon as it has forked the one that serves.
    const QDeadlineTimer deadline(holderStartMs);
    bool reaped = false;
    while ((clipboard->ownsClipboard() || !reaped) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        reaped = reaped || ::waitpid(holder, nullptr, WNOHANG) != 0;
    }
    if (clipboard->ownsClipboard() && windowSystem().clipboardManagerRuns())
        clipboard->clear();
    for (const ClipboardHolderCommand &beside : holders.mid(1))
        startHolder(beside, text);
}
