// Saves the worked example once to Insultes.txt in the working directory, under the limits its
// options set, and prints what happened: "ok" or the error's message, then whether a file
// descriptor was left open.
//   --unprivileged        run as nobody when started as root, so that file modes apply
//   --max-open-files      allow no more open files than are already open
//   --max-file-size N     let no file grow past N bytes
#include "journal/journalfile.h"
#include "journal/journallines.h"
#include "workedexample.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
int lowestFreeDescriptor()
{
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}
} // namespace

int main(int argc, char *argv[])
{
    rlimit openFiles{};
    ::getrlimit(RLIMIT_NOFILE, &openFiles);
    const int freeBefore = lowestFreeDescriptor();

    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--unprivileged") == 0 && ::geteuid() == 0) {
            constexpr uid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                return 2;
        } else if (std::strcmp(argv[i], "--max-open-files") == 0) {
            const rlimit none{rlim_t(freeBefore), openFiles.rlim_max};
            ::setrlimit(RLIMIT_NOFILE, &none);
        } else if (std::strcmp(argv[i], "--max-file-size") == 0 && i + 1 < argc) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlim_t bytes = std::strtoul(argv[++i], nullptr, 10);
            const rlimit size{bytes, bytes};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
    }

    QByteArray result = "ok";
    try {
        const JournalFile journal(QStringLiteral("Insultes.txt"));
        for (const QString &line : journalEntry(workedExample()))
            journal.appendLine(line);
    } catch (const std::exception &error) {
        result = error.what();
    }
    ::setrlimit(RLIMIT_NOFILE, &openFiles);
    std::printf("%s\n%s\n", result.constData(),
                lowestFreeDescriptor() == freeBefore ? "no-fd-left" : "fd-left-open");
    return 0;
}
