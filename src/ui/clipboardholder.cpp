#include "clipboardholder.h"

#include "childprocess.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
// Long enough for a holder to start on a busy machine, short enough for a quit not to drag.
constexpr int holderStartMs = 800;

struct Holder
{
    QString program;
    QList<QByteArray> arguments;
};

Holder holderForThisDesktop()
{
    if (QGuiApplication::platformName().startsWith(u"wayland"_s))
        return {u"wl-copy"_s, {"wl-copy", "--type", "text/plain;charset=utf-8"}};
    return {u"xclip"_s, {"xclip", "-selection", "clipboard", "-in"}};
}

// The text as a file the holder reads from its standard input: a pipe could fill up and stall.
int textFile(const QByteArray &text)
{
    const int fd = ::memfd_create("clipboard-text", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::write(fd, text.constData(), text.size()) != text.size() || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool startHolder(const QByteArray &text)
{
    const Holder holder = holderForThisDesktop();
    const QString path = QStandardPaths::findExecutable(holder.program);
    const int input = path.isEmpty() ? -1 : textFile(text);
    if (input < 0)
        return false;
    bool started = true;
    try {
        startChild(QFile::encodeName(path), holder.arguments,
                   {.standardInput = input, .detached = true});
    } catch (const std::runtime_error &) {
        started = false;
    }
    ::close(input);
    return started;
}
} // namespace

void handClipboardToHolder()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The selected text of the box goes with the program, as on any X11 desktop; owned still at
    // exit, it would make Qt wait for a clipboard manager.
    if (clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
    if (!clipboard->ownsClipboard() || !startHolder(clipboard->text().toUtf8()))
        return;
    // Once the holder owns the clipboard, Qt has nothing left to hand to a clipboard manager
    // (a slow one made it wait for seconds).
    const QDeadlineTimer deadline(holderStartMs);
    while (clipboard->ownsClipboard() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}
