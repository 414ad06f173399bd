// Loaded into a saving process with LD_PRELOAD: makes the system calls that files rarely see fail
// in the ways a test asks, through these variables:
//   FAULT_SHORT_WRITES=N  a write to a regular file puts in at most N bytes, with no error
//   FAULT_CLOSE_ERRNO=E   closing a regular file opened for writing fails with errno E, once closed
//   FAULT_NO_TMPFILE=1    the file system has no unnamed files (O_TMPFILE fails with EOPNOTSUPP)
//   FAULT_WRITE_DELAY_US=N  each write to a regular file waits N µs first, as on a slow disk
//   FAULT_SYNC_ERRNO=E    fsync and fdatasync fail with errno E
//   FAULT_FLOCK_ERRNO=E   flock fails with errno E: ENOLCK where the file system keeps no locks
//                         (NFS without its lock daemon)
//   FAULT_OPEN_ERRNO=E    every open for writing fails with errno E: EPERM, say, as for a file
//                         or folder made immutable (chattr +i)
//   FAULT_NO_PIDFD=1      the kernel has no pidfds (pidfd_open fails with ENOSYS), as before 5.3
//   FAULT_EVENT_THREAD_WAKE_MS=N  Qt's Wayland event threads, woken from a wait, run again only
//                         N ms later, as on a busy machine
//   FAULT_X_KEY_RELEASE_ALONE_MS=N  Qt's X11 event reader reads a key release that the server
//                         sent together with what follows on its own, and the rest only N ms
//                         later: the press of a key's repeat comes in after Qt has handled its
//                         release, as on a busy machine
//   FAULT_WAYLAND_CLOSED_WINDOW_GONE=1  once a Wayland window has closed, a buffer destroyed
//                         (as destroying the window does) crashes the program, as a frame
//                         callback that comes for the window gone then may: a program whose one
//                         window closes as it ends must end before it destroys that window
//   SYSCALL_TRACE=F       appends to the file F a line for each write, linkat, fsync and
//                         fdatasync: the call's name and what it acted on ("file", "folder" or the
//                         new name), in the order they were made
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>

#include <wayland-client-core.h>

namespace {
long setting(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : 0;
}

bool inThread(const char *name)
{
    char thread[16] = "";
    return ::prctl(PR_GET_NAME, thread) == 0 && std::strncmp(thread, name, sizeof thread - 1) == 0;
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

void trace(const char *call, const char *target)
{
    const char *path = std::getenv("SYSCALL_TRACE");
    if (!path)
        return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s %s\n", call, target);
    next<ssize_t (*)(int, const void *, size_t)>("write")(fd, line, size_t(length));
    next<int (*)(int)>("close")(fd);
}

void traceOnFile(const char *call, int fd)
{
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
        trace(call, S_ISDIR(status.st_mode) ? "folder" : "file");
}

int syncWithFaults(const char *function, int fd)
{
    traceOnFile(function, fd);
    if (const long error = setting("FAULT_SYNC_ERRNO"); error > 0) {
        errno = int(error);
        return -1;
    }
    return next<int (*)(int)>(function)(fd);
}

int openWithFaults(const char *function, const char *path, int flags, va_list arguments)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
    if ((flags & O_TMPFILE) == O_TMPFILE && setting("FAULT_NO_TMPFILE")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if (const long error = setting("FAULT_OPEN_ERRNO");
        error > 0 && (flags & O_ACCMODE) != O_RDONLY) {
        errno = int(error);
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
    traceOnFile("write", fd);
    return next<ssize_t (*)(int, const void *, size_t)>("write")(fd, bytes, count);
}

int fsync(int fd)
{
    return syncWithFaults("fsync", fd);
}

int fdatasync(int fd)
{
    return syncWithFaults("fdatasync", fd);
}

int flock(int fd, int operation)
{
    if (const long error = setting("FAULT_FLOCK_ERRNO"); error > 0) {
        errno = int(error);
        return -1;
    }
    return next<int (*)(int, int)>("flock")(fd, operation);
}

int linkat(int fromDirectory, const char *from, int toDirectory, const char *to, int flags)
{
    const int result = next<int (*)(int, const char *, int, const char *, int)>("linkat")(
        fromDirectory, from, toDirectory, to, flags);
    if (result == 0)
        trace("linkat", to);
    return result;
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

// glibc has no wrapper of pidfd_open: programs reach it through syscall(). The six arguments a
// system call can take are passed on, whichever it takes.
long syscall(long number, ...)
{
    if (number == SYS_pidfd_open && setting("FAULT_NO_PIDFD")) {
        errno = ENOSYS;
        return -1;
    }
    va_list arguments;
    va_start(arguments, number);
    long values[6];
    for (long &value : values)
        value = va_arg(arguments, long);
    va_end(arguments);
    return next<long (*)(long, ...)>("syscall")(number, values[0], values[1], values[2], values[3],
                                                values[4], values[5]);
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

// glibc's current pthread_cond_wait, which Qt calls: dlsym() could hand out the one it keeps for
// programs built before 2002. Only Qt's own waits (QWaitCondition, in Qt Core) are slowed, not
// libwayland's, which hold the display's lock as they return.
int pthread_cond_wait(pthread_cond_t *condition, pthread_mutex_t *mutex)
{
    static const auto wait = reinterpret_cast<int (*)(pthread_cond_t *, pthread_mutex_t *)>(
        ::dlvsym(RTLD_NEXT, "pthread_cond_wait", "GLIBC_2.3.2"));
    const int result = wait(condition, mutex);
    const long delayMs = setting("FAULT_EVENT_THREAD_WAKE_MS");
    Dl_info caller = {};
    if (delayMs > 0 && inThread("WaylandEventThread") &&
        ::dladdr(__builtin_return_address(0), &caller) != 0 && caller.dli_fname &&
        std::strstr(caller.dli_fname, "libQt6Core"))
        ::usleep(useconds_t(delayMs * 1000));
    return result;
}

// libxcb reads what the X server sends with recvmsg(), into one buffer.
ssize_t recvmsg(int fd, msghdr *message, int flags)
{
    static const auto receive = next<ssize_t (*)(int, msghdr *, int)>("recvmsg");
    const long delayMs = setting("FAULT_X_KEY_RELEASE_ALONE_MS");
    if (delayMs <= 0 || !inThread("QXcbEventQueue") || message->msg_iovlen != 1)
        return receive(fd, message, flags);
    // The read after a release kept alone comes late.
    static thread_local bool releaseRead = false;
    if (std::exchange(releaseRead, false))
        ::usleep(useconds_t(delayMs * 1000));
    constexpr size_t eventSize = 32;
    constexpr unsigned char keyRelease = 3;
    unsigned char first = 0;
    const bool release = message->msg_iov[0].iov_len >= eventSize &&
                         ::recv(fd, &first, 1, MSG_PEEK | MSG_DONTWAIT) == 1 &&
                         (first & 0x7f) == keyRelease;
    if (!release)
        return receive(fd, message, flags);
    const size_t room = message->msg_iov[0].iov_len;
    message->msg_iov[0].iov_len = eventSize;
    const ssize_t read = receive(fd, message, flags);
    message->msg_iov[0].iov_len = room;
    releaseRead = read == ssize_t(eventSize);
    return read;
}

// Every request a Wayland client makes, forwarded whole to the library's own array form.
wl_proxy *wl_proxy_marshal_flags(wl_proxy *proxy, uint32_t opcode, const wl_interface *interface,
                                 uint32_t version, uint32_t flags, ...)
{
    static const auto marshal =
        next<wl_proxy *(*)(wl_proxy *, uint32_t, const wl_interface *, uint32_t, uint32_t,
                           wl_argument *)>("wl_proxy_marshal_array_flags");
    // A proxy begins with its interface, as libwayland lays out every object it hands out.
    const wl_interface *own = *reinterpret_cast<const wl_interface *const *>(proxy);
    constexpr int mostArguments = 20; // libwayland's own bound for a message
    wl_argument arguments[mostArguments] = {};
    va_list list;
    va_start(list, flags);
    int count = 0;
    for (const char *type = own->methods[opcode].signature; *type; ++type) {
        wl_argument &argument = arguments[count];
        switch (*type) {
        case 'i':
        case 'h':
            argument.i = va_arg(list, int32_t);
            break;
        case 'u':
            argument.u = va_arg(list, uint32_t);
            break;
        case 'f':
            argument.f = va_arg(list, wl_fixed_t);
            break;
        case 's':
            argument.s = va_arg(list, const char *);
            break;
        case 'o':
        case 'n': // the new object's place, which the library fills
            argument.o = va_arg(list, wl_object *);
            break;
        case 'a':
            argument.a = va_arg(list, wl_array *);
            break;
        default:
            continue; // a version's digits, or '?' before a nullable argument
        }
        ++count;
    }
    va_end(list);
    if (setting("FAULT_WAYLAND_CLOSED_WINDOW_GONE")) {
        static bool closed = false;
        const bool destroy = std::strcmp(own->methods[opcode].name, "destroy") == 0;
        if (destroy && std::strcmp(own->name, "xdg_toplevel") == 0)
            closed = true;
        else if (destroy && closed && std::strcmp(own->name, "wl_buffer") == 0)
            ::raise(SIGSEGV);
    }
    return marshal(proxy, opcode, interface, version, flags, arguments);
}
}
