#include "pageopener.h"

#include "childprocess.h"
#include "openerfailure.h"
#include "systemerror.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// The opener's error output goes to an anonymous file, not a pipe: the browser it starts inherits
// it, and must never meet a closed pipe once this program has ended.
int errorOutputFile()
{
    const int fd = ::memfd_create("xdg-open-errors", MFD_CLOEXEC);
    if (fd < 0)
        throwSystemError(errno);
    return fd;
}

QByteArray contentOf(int fd)
{
    QByteArray content;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got <= 0)
            return content;
        content.append(buffer, got);
        offset += got;
    }
}
} // namespace

PageOpener::PageOpener(QObject *parent) : QObject(parent) {}

void PageOpener::open(const QString &address)
{
    const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (opener.isEmpty())
        throw std::runtime_error(missingOpenerMessage().toStdString());

    const int errorOutput = errorOutputFile();
    pid_t pid = 0;
    try {
        pid = startChild(QFile::encodeName(opener), {"xdg-open", address.toUtf8()},
                         {.standardError = errorOutput});
    } catch (...) {
        ::close(errorOutput);
        throw;
    }

    // A pidfd becomes readable when the opener ends, even if that already happened. Without one
    // (a kernel older than 5.3) the opener still runs, unwatched.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        ::close(errorOutput);
        return;
    }
    auto *ended = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
    connect(ended, &QSocketNotifier::activated, this, [this, ended, pid, pidfd, errorOutput] {
        ended->setEnabled(false);
        ended->deleteLater();
        int status = 0;
        const bool reaped = ::waitpid(pid, &status, 0) == pid;
        const QByteArray errors = contentOf(errorOutput);
        ::close(pidfd);
        ::close(errorOutput);
        if (!reaped || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            return;
        emit failed(openerFailureMessage(errors, WIFEXITED(status) ? WEXITSTATUS(status)
                                                                   : 128 + WTERMSIG(status)));
    });
}
