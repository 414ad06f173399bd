#include "childprocess.h"

#include "systemerror.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace {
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
} // namespace

pid_t startChild(const QByteArray &program, const QList<QByteArray> &arguments,
                 const ChildSetup &setup)
{
    SpawnSettings settings;
    settings.standardStream(STDIN_FILENO, setup.standardInput, O_RDONLY);
    settings.standardStream(STDOUT_FILENO, -1, O_WRONLY);
    settings.standardStream(STDERR_FILENO, setup.standardError, O_WRONLY);
    if (setup.detached) {
        // Nothing of this program's stays open in it: not the journal, not the display's
        // connection, not the folder the program was started in.
        posix_spawn_file_actions_addclosefrom_np(&settings.actions, STDERR_FILENO + 1);
        posix_spawn_file_actions_addchdir_np(&settings.actions, "/");
        posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSID);
    }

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
