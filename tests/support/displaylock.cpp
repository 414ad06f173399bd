#include "displaylock.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

DisplayLock::DisplayLock()
{
    for (int number = 100; number < 1000; ++number) {
        const QByteArray path = "/tmp/.X" + QByteArray::number(number) + "-lock";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (fd < 0)
            continue;
        // A socket left by a server that kept no lock: its number is not free either.
        const QByteArray socket = "/tmp/.X11-unix/X" + QByteArray::number(number);
        if (::access(socket.constData(), F_OK) == 0) {
            ::close(fd);
            ::unlink(path.constData());
            continue;
        }
        // As X servers write it: the process id in ten columns and a line end.
        char pid[16];
        const int length = std::snprintf(pid, sizeof pid, "%10d\n", int(::getpid()));
        const bool written = ::write(fd, pid, size_t(length)) == length;
        ::close(fd);
        if (!written) {
            ::unlink(path.constData());
            continue;
        }
        m_number = number;
        m_path = path;
        return;
    }
}

DisplayLock::~DisplayLock()
{
    if (!m_path.isEmpty())
        ::unlink(m_path.constData());
}
