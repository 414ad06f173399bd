// Saves the worked example to Insultes.txt in the working directory, as the window does (nine
// lines, then the sync), under the limits its options set, and prints what happened: "ok" or the
// error's message, then whether a file descriptor was left open.
//   --unprivileged        run as nobody when started as root, so that file modes apply
//   --max-open-files      allow no more open files than are already open
//   --max-file-size N     let no file grow past N bytes
//   --saves N             save N times instead of once, stopping at the first error
//   --remove-before-sync  remove the journal between the last line and the sync
//   --umask M             make files with the umask M (octal) instead of the caller's
//   --start-when F        wait for the file F to exist before the first save, so that several
//                         probes can start saving at the same moment
#include "journal/journalfile.h"
#include "journal/journallines.h"
#include "support/nobody.h"
#include "support/workedexample.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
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
    // As the program's start-up does: a write past the file-size limit fails, with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit openFiles{};
    ::getrlimit(RLIMIT_NOFILE, &openFiles);
    const int freeBefore = lowestFreeDescriptor();
    int saves = 1;
    bool removeBeforeSync = false;

    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--unprivileged") == 0) {
            if (!becomeNobody())
                return 2;
        } else if (std::strcmp(argv[i], "--max-open-files") == 0) {
            const rlimit none{rlim_t(freeBefore), openFiles.rlim_max};
            ::setrlimit(RLIMIT_NOFILE, &none);
        } else if (std::strcmp(argv[i], "--max-file-size") == 0 && i + 1 < argc) {
            const rlim_t bytes = std::strtoul(argv[++i], nullptr, 10);
            const rlimit size{bytes, bytes};
            ::setrlimit(RLIMIT_FSIZE, &size);
        } else if (std::strcmp(argv[i], "--remove-before-sync") == 0) {
            removeBeforeSync = true;
        } else if (std::strcmp(argv[i], "--umask") == 0 && i + 1 < argc) {
            ::umask(mode_t(std::strtoul(argv[++i], nullptr, 8)));
        } else if (std::strcmp(argv[i], "--saves") == 0 && i + 1 < argc) {
            saves = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--start-when") == 0 && i + 1 < argc) {
            const char *signal = argv[++i];
            while (::access(signal, F_OK) != 0)
                ::usleep(20);
        }
    }

    QByteArray result = "ok";
    try {
        const JournalFile journal(QStringLiteral("Insultes.txt"), encodedJournalBanner());
        for (int save = 0; save < saves; ++save) {
            for (const QString &line : journalEntry(workedExample()))
                journal.appendLine(encodedJournalLine(line));
            if (removeBeforeSync)
                std::remove("Insultes.txt");
            journal.syncData();
        }
    } catch (const std::exception &error) {
        result = error.what();
    }
    ::setrlimit(RLIMIT_NOFILE, &openFiles);
    std::printf("%s\n%s\n", result.constData(),
                lowestFreeDescriptor() == freeBefore ? "no-fd-left" : "fd-left-open");
    return 0;
}
