#include "clipboardholder.h"

#include "childprocess.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

// The holder's process id, or 0 when it could not be started.
pid_t startHolder(const QByteArray &text)
{
    const Holder holder = holderForThisDesktop();
    const QString path = QStandardPaths::findExecutable(holder.program);
    const int input = path.isEmpty() ? -1 : textFile(text);
    if (input < 0)
        return 0;
    pid_t pid = 0;
    try {
        pid = startChild(QFile::encodeName(path), holder.arguments,
                         {.standardInput = input, .detached = true});
    } catch (const std::runtime_error &) {
    }
    ::close(input);
    return pid;
}

// At exit, Qt hands what this program owns to an X11 clipboard manager and waits up to 5 s for
// it to answer; some never do (xfce4-clipman), having taken a copy of their own already.
bool x11ClipboardManagerRuns()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t *connection = x11->connection();
    const char name[] = "CLIPBOARD_MANAGER";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, true, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool runs = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return runs;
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
    const pid_t holder = startHolder(clipboard->text().toUtf8());
    // Without a holder the text goes with the program rather than keep it waiting for a manager,
    // which has most likely taken its own copy when the text was copied.
    if (holder == 0) {
        if (x11ClipboardManagerRuns())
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
    if (clipboard->ownsClipboard() && x11ClipboardManagerRuns())
        clipboard->clear();
}
