#include "childprocess.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
// How often a child is asked after where the kernel cannot say when it ends.
constexpr int childPollMs = 100;

// The error the error box shows, in the system's words, in the user's language where it has them.
[[noreturn]] void throwSystemError(int errorNumber)
{
    throw std::runtime_error(QString::fromLocal8Bit(std::strerror(errorNumber)).toStdString());
}

// posix_spawn's file actions and attributes, destroyed on every path.
class SpawnSettings
{
    Q_DISABLE_COPY_MOVE(SpawnSettings)

public:
    SpawnSettings()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    void standardStream(int target, int source, int nullMode)
    {
        if (source < 0)
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null", nullMode, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, source, target);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// The child's wait status, or nothing when it was not ours to reap any more.
std::optional<int> reap(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return std::nullopt;
    return status;
}
} // namespace

pid_t startChild(const QByteArray &program, const QList<QByteArray> &arguments,
                 const ChildSetup &setup)
{
    SpawnSettings settings;
    settings.standardStream(STDIN_FILENO, setup.standardInput, O_RDONLY);
    settings.standardStream(STDOUT_FILENO, -1, O_WRONLY);
    settings.standardStream(STDERR_FILENO, setup.standardError, O_WRONLY);
    // The child gets the signals as any program expects them: none blocked, none ignored (this
    // program ignores SIGXFSZ, for its journal's sake; a browser it starts must not).
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&settings.attributes, &none);
    posix_spawnattr_setsigdefault(&settings.attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (setup.detached) {
        // Nothing of this program's stays open in it: not the journal, not the display's
        // connection, not the folder the program was started in.
        posix_spawn_file_actions_addclosefrom_np(&settings.actions, STDERR_FILENO + 1);
        posix_spawn_file_actions_addchdir_np(&settings.actions, "/");
        flags |= POSIX_SPAWN_SETSID;
    }
    posix_spawnattr_setflags(&settings.attributes, flags);

    QList<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.append(const_cast<char *>(argument.constData()));
    argv.append(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.constData(), &settings.actions,
                                    &settings.attributes, argv.data(), environ);
    if (error != 0)
        throwSystemError(error);
    return pid;
}

void whenChildEnds(pid_t pid, QObject *context,
                   const std::function<void(std::optional<int> waitStatus)> &ended)
{
    // A pidfd becomes readable when the child ends, even if that already happened.
    if (const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0)); pidfd >= 0) {
        auto *notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, context);
        QObject::connect(notifier, &QObject::destroyed, [pidfd] { ::close(pidfd); });
        QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, pid, ended] {
            notifier->setEnabled(false);
            notifier->deleteLater();
            ended(reap(pid));
        });
        return;
    }
    // A kernel older than 5.3 has no pidfds: the child is asked after until it has ended.
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, pid, ended] {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0)
            return;
        poll->stop();
        poll->deleteLater();
        ended(done == pid ? std::optional(status) : std::nullopt);
    });
    poll->start(childPollMs);
}

int memoryFile(const char *name, const QByteArray &content)
{
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        throwSystemError(errno);
    if (::write(fd, content.constData(), content.size()) != content.size() ||
        ::lseek(fd, 0, SEEK_SET) != 0) {
        const int error = errno != 0 ? errno : EIO;
        ::close(fd);
        throwSystemError(error);
    }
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
