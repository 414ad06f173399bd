#include "journalfile.h"

#include "journallines.h"
#include "windows1252.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Another copy of the program holds the journal only for the time of one write.
constexpr int lockWaitMs = 2000;

[[noreturn]] void throwSystemError()
{
    throw JournalError(errno);
}

// Closes the journal whatever happens to the line being written.
class OpenJournal
{
    Q_DISABLE_COPY_MOVE(OpenJournal)

public:
    explicit OpenJournal(int fd) : m_fd(fd) {}
    ~OpenJournal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Appends `bytes` whole, with `banner` before them when the file is still empty. On a
    // regular file the write happens under a lock that other copies of the program honour, and a
    // write that fails takes back the bytes it had put in.
    void append(QByteArray bytes, const QByteArray &banner = {})
    {
        struct stat status = {};
        if (::fstat(m_fd, &status) != 0)
            throwSystemError();
        const bool regular = S_ISREG(status.st_mode);
        if (regular) {
            lock();
            if (::fstat(m_fd, &status) != 0)
                throwSystemError();
            if (status.st_size == 0)
                bytes.prepend(banner);
        }
        const off_t start = status.st_size;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(m_fd, bytes.constData() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                const int error = written < 0 ? errno : EIO;
                if (regular && done > 0)
                    takeBack(start, done);
                throw JournalError(error);
            }
            done += written;
        }
    }

    void close()
    {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0 && errno != EINTR)
            throwSystemError();
    }

private:
    // An exclusive lock on the whole file, released when it closes. Where the file system
    // keeps no locks, the line is written all the same.
    void lock()
    {
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        const QDeadlineTimer deadline(lockWaitMs);
        while (::fcntl(m_fd, F_OFD_SETLK, &whole) != 0) {
            if (errno != EAGAIN && errno != EACCES && errno != EINTR)
                return;
            if (deadline.hasExpired())
                throw JournalError(EAGAIN);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Cuts off the `count` bytes written from `start`, unless someone that ignores the lock wrote
    // after them: their bytes are not ours to remove.
    void takeBack(off_t start, qsizetype count)
    {
        struct stat status = {};
        if (::fstat(m_fd, &status) != 0 || status.st_size != start + count)
            return;
        // Should the cut fail too, the error shown for the write already says the save failed.
        [[maybe_unused]] const int cut = ::ftruncate(m_fd, start);
    }

    int m_fd;
};

QByteArray withLineEnd(const QString &line)
{
    return toWindows1252(line) + "\r\n";
}

QByteArray bannerBytes()
{
    QByteArray bytes;
    for (const QString &line : journalBanner())
        bytes += withLineEnd(line);
    return bytes;
}

bool isJournal(const QByteArray &path)
{
    struct stat status = {};
    return ::stat(path.constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// Non-blocking, so that a FIFO without reader fails at once instead of waiting for one.
constexpr int appendFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC;

// Creates the journal with the banner and the first line in it, or says that someone else
// created it meanwhile. The text goes into a file without a name, which gets the journal's
// name only once it is whole: no other writer ever sees a partial banner.
bool createWhole(const QByteArray &path, const QByteArray &directory, const QByteArray &line)
{
    const int fd = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: create the journal in place, exclusively, so that
        // one created meanwhile is never emptied, and write banner and line under the lock.
        const int created = ::open(path.constData(), appendFlags | O_CREAT | O_EXCL, 0666);
        if (created < 0 && errno == EEXIST)
            return false;
        if (created < 0)
            throwSystemError();
        OpenJournal journal(created);
        journal.append(line, bannerBytes());
        journal.close();
        return true;
    }
    if (fd < 0)
        throwSystemError();

    OpenJournal journal(fd);
    journal.append(bannerBytes() + line);
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) !=
        0) {
        if (errno == EEXIST)
            return false;
        throwSystemError();
    }
    journal.close();
    return true;
}
} // namespace

JournalError::JournalError(int errorNumber)
    : std::runtime_error(journalErrorMessage(errorNumber).toStdString())
{
}

QString journalErrorMessage(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return u"Fichier introuvable"_s;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return u"Nom de fichier incorrect"_s;
    case EMFILE:
    case ENFILE:
        return u"Trop de fichiers ouverts"_s;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return u"Accès au fichier refusé"_s;
    default:
        return u"Erreur E/S %1"_s.arg(errorNumber);
    }
}

JournalFile::JournalFile(const QString &path)
    : m_path(QFile::encodeName(path)), m_directory(QFile::encodeName(QFileInfo(path).path()))
{
    // Past the limit, write() then fails with EFBIG, which the error box shows.
    std::signal(SIGXFSZ, SIG_IGN);
}

void JournalFile::appendLine(const QString &line) const
{
    const QByteArray bytes = withLineEnd(line);
    if (!isJournal(m_path) && createWhole(m_path, m_directory, bytes))
        return;
    const int fd = ::open(m_path.constData(), appendFlags);
    if (fd < 0)
        throwSystemError();
    OpenJournal journal(fd);
    journal.append(bytes);
    journal.close();
}
