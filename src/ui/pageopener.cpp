#include "pageopener.h"

#include "openerfailure.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

extern char **environ;

namespace {
[[noreturn]] void throwSystemError(int errorNumber)
{
    throw std::runtime_error(systemErrorText(errorNumber).toStdString());
}

// The opener's error output goes to an anonymous file, not a pipe: the browser it starts inherits
// it, and must never meet a closed pipe once this program has ended.
int errorOutputFile()
{
    const int fd = ::memfd_create("xdg-open-errors", MFD_CLOEXEC);
    if (fd < 0)
        throwSystemError(errno);
    return fd;
}

pid_t spawn(const QByteArray &program, const QByteArray &address, int errorOutput)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorOutput, STDERR_FILENO);
    char *const argv[] = {const_cast<char *>(program.constData()),
                          const_cast<char *>(address.constData()), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throwSystemError(error);
    return pid;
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
        throwSystemError(ENOENT);

    const int errorOutput = errorOutputFile();
    pid_t pid = 0;
    try {
        pid = spawn(QFile::encodeName(opener), address.toUtf8(), errorOutput);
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
