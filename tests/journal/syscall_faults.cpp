// Loaded into a saving process with LD_PRELOAD: makes the system calls that files rarely see fail
// in the ways a test asks, through these variables:
//   FAULT_SHORT_WRITES=N  a write to a regular file puts in at most N bytes, with no error
//   FAULT_CLOSE_ERRNO=E   closing a regular file opened for writing fails with errno E, once closed
//   FAULT_NO_TMPFILE=1    the file system has no unnamed files (O_TMPFILE fails with EOPNOTSUPP)
//   FAULT_WRITE_DELAY_US=N  each write to a regular file waits N µs first, as on a slow disk
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
long setting(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : 0;
}

bool isRegularFileForWriting(int fd)
{
    struct stat status = {};
    const int flags = ::fcntl(fd, F_GETFL);
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flags >= 0 &&
           (flags & O_ACCMODE) != O_RDONLY;
}

template <class Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int openWithFaults(const char *function, const char *path, int flags, va_list arguments)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
    if ((flags & O_TMPFILE) == O_TMPFILE && setting("FAULT_NO_TMPFILE")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<int (*)(const char *, int, ...)>(function)(path, flags, mode);
}
} // namespace

extern "C" {
ssize_t write(int fd, const void *bytes, size_t count)
{
    const long most = setting("FAULT_SHORT_WRITES");
    const long delay = setting("FAULT_WRITE_DELAY_US");
    if ((most > 0 || delay > 0) && isRegularFileForWriting(fd)) {
        if (most > 0 && count > size_t(most))
            count = size_t(most);
        ::usleep(useconds_t(delay));
    }
    return next<ssize_t (*)(int, const void *, size_t)>("write")(fd, bytes, count);
}

int close(int fd)
{
    const long error = setting("FAULT_CLOSE_ERRNO");
    const bool fail = error > 0 && isRegularFileForWriting(fd);
    const int result = next<int (*)(int)>("close")(fd);
    if (fail && result == 0) {
        errno = int(error);
        return -1;
    }
    return result;
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openWithFaults("open", path, flags, arguments);
    va_end(arguments);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openWithFaults("open64", path, flags, arguments);
    va_end(arguments);
    return fd;
}
}
