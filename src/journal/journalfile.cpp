#include "journalfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Another copy of the program holds the journal while it writes one line: a few microseconds,
// but a busy machine may leave that copy waiting for a processor with the lock in hand (up to
// 43 ms, measured with two and a half processes running per core). A lock held for longer than
// this is someone else's, for as long as they like: the save fails, and the user may try again.
constexpr int lockWaitMs = 2000;

// Between two tries for the lock the program goes on answering its window system: it repaints,
// and answers the window manager's pings. The user's input waits until the save is over.
void answerWhileWaiting()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The failure that the last system call left in errno.
[[noreturn]] void throwLastError()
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

    // Writes `bytes` whole: a write that fails takes back what it had put in.
    void write(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(m_fd, bytes.constData() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                const int error = written < 0 ? errno : EIO;
                if (done > 0)
                    takeBack(done);
                throw JournalError(error);
            }
            done += written;
        }
    }

    // An exclusive lock on the whole file, which other copies of the program honour, released
    // when it closes: the bytes a failed write takes back are then surely its own. Where the
    // file system keeps no locks, the line is written all the same.
    void lock()
    {
        std::optional<QDeadlineTimer> deadline;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (!deadline)
                deadline.emplace(lockWaitMs);
            else if (deadline->hasExpired())
                throw JournalError(EAGAIN);
            answerWhileWaiting();
        }
    }

    bool isEmpty() const
    {
        struct stat status = {};
        return ::fstat(m_fd, &status) == 0 && status.st_size == 0;
    }

    // Another descriptor of the same open file, which outlives this one.
    int duplicate() const
    {
        const int copy = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (copy < 0)
            throwLastError();
        return copy;
    }

    // The descriptor, no longer closed by this.
    int release() { return std::exchange(m_fd, -1); }

    void close()
    {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0 && errno != EINTR)
            throwLastError();
    }

private:
    // Cuts off the last `count` bytes written, unless someone that ignores the lock wrote after
    // them: their bytes are not ours to remove. O_APPEND left the offset just past ours.
    void takeBack(qsizetype count)
    {
        struct stat status = {};
        const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
        if (end < count || ::fstat(m_fd, &status) != 0 || status.st_size != end)
            return;
        // Should the cut fail too, the error shown for the write already says the save failed.
        [[maybe_unused]] const int cut = ::ftruncate(m_fd, end - count);
    }

    int m_fd;
};

// Makes what `fd` holds durable with `sync`, and closes it. A journal that is no regular file (a
// FIFO, a device) has nothing that could be made durable.
void syncAndClose(int fd, int (*sync)(int))
{
    const int error = sync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0 && error != EINVAL)
        throw JournalError(error);
}

// The journal's new name survives a power cut once its folder is on the disk.
void syncDirectory(const QByteArray &directory)
{
    const int fd = ::open(directory.constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwLastError();
    syncAndClose(fd, ::fsync);
}

// Non-blocking, so that a FIFO without reader fails at once instead of waiting for one.
constexpr int appendFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC;

// Creates the journal with `banner` and the first line in it, and returns a descriptor of it;
// -1 when someone else created it meanwhile. The text goes into a file without a name, which
// gets the journal's name only once it is whole: no other writer ever sees a partial banner.
int createWhole(const QByteArray &path, const QByteArray &directory, const QByteArray &banner,
                const QByteArray &line)
{
    const int fd = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: create the journal in place, exclusively, so that
        // one created meanwhile is never emptied, and write banner and line under the lock.
        const int created = ::open(path.constData(), appendFlags | O_CREAT | O_EXCL, 0666);
        if (created < 0 && errno == EEXIST)
            return -1;
        if (created < 0)
            throwLastError();
        OpenJournal journal(created);
        OpenJournal written(journal.duplicate());
        journal.lock();
        journal.write(journal.isEmpty() ? banner + line : line);
        journal.close();
        syncDirectory(directory);
        return written.release();
    }
    if (fd < 0)
        throwLastError();

    OpenJournal journal(fd);
    OpenJournal written(journal.duplicate());
    journal.write(banner + line);
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) !=
        0) {
        if (errno == EEXIST)
            return -1;
        throwLastError();
    }
    journal.close();
    syncDirectory(directory);
    return written.release();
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

JournalFile::JournalFile(const QString &path, const QByteArray &banner)
    : m_path(QFile::encodeName(path)), m_directory(QFile::encodeName(QFileInfo(path).path())),
      m_banner(banner)
{
}

JournalFile::~JournalFile()
{
    keepWritten(-1);
}

void JournalFile::appendLine(const QByteArray &line) const
{
    // A line that fails leaves nothing to sync: the save has failed.
    keepWritten(-1);
    // No journal yet (or a link to none): create it. A directory of that name is no journal
    // either: opening it for writing fails, and so would creating it.
    int fd = ::open(m_path.constData(), appendFlags);
    if (fd < 0 && errno == ENOENT) {
        if (const int created = createWhole(m_path, m_directory, m_banner, line); created >= 0) {
            keepWritten(created);
            return;
        }
        fd = ::open(m_path.constData(), appendFlags);
    }
    if (fd < 0)
        throwLastError();
    OpenJournal journal(fd);
    OpenJournal written(journal.duplicate());
    journal.lock();
    journal.write(line);
    journal.close();
    keepWritten(written.release());
}

void JournalFile::syncData() const
{
    if (m_written >= 0)
        syncAndClose(std::exchange(m_written, -1), ::fdatasync);
}

void JournalFile::keepWritten(int fd) const
{
    if (m_written >= 0)
        ::close(m_written);
    m_written = fd;
}
