#include "journalfile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdio.h>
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
    void lock(const JournalFile::BetweenTries &betweenTries)
    {
        std::optional<QDeadlineTimer> deadline;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (!deadline)
                deadline.emplace(lockWaitMs);
            else if (deadline->hasExpired())
                throw JournalError(EAGAIN);
            if (betweenTries)
                betweenTries();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // A FIFO or a device has no size to go by: never empty.
    bool isEmpty() const
    {
        struct stat status = {};
        return ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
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

// The text of a new journal: its banner and first line.
struct FirstText
{
    const QByteArray &banner;
    const QByteArray &line;
};

// Creates the journal in place, exclusively, so that one created meanwhile is never emptied, and
// writes banner and line under the lock. Until they are in, another writer may find the journal
// empty: only on file systems with neither unnamed files nor a way to name a file without
// replacing another (FUSE file systems without either).
int createInPlace(const QByteArray &path, const QByteArray &directory, const FirstText &text,
                  const JournalFile::BetweenTries &betweenTries)
{
    const int created = ::open(path.constData(), appendFlags | O_CREAT | O_EXCL, 0666);
    if (created < 0 && errno == EEXIST)
        return -1;
    if (created < 0)
        throwLastError();
    OpenJournal journal(created);
    OpenJournal written(journal.duplicate());
    journal.lock(betweenTries);
    journal.write(journal.isEmpty() ? text.banner + text.line : text.line);
    journal.close();
    syncDirectory(directory);
    return written.release();
}

// A file of its own beside the journal, for the text of a new journal until it is whole: open for
// writing, and removed again unless released.
class TemporaryBeside
{
    Q_DISABLE_COPY_MOVE(TemporaryBeside)

public:
    explicit TemporaryBeside(const QByteArray &path)
    {
        do {
            m_path = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (m_fd < 0 && errno == EEXIST);
        if (m_fd < 0)
            throwLastError();
    }
    ~TemporaryBeside()
    {
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }

    int fd() const { return m_fd; }
    const QByteArray &path() const { return m_path; }
    // The file has another name now: nothing to remove.
    void release() { m_path.clear(); }

private:
    QByteArray m_path;
    int m_fd = -1;
};

enum class Naming { Named, TakenMeanwhile, Unsupported };

// Gives the file at `from` the name `to`, unless a file has that name already.
Naming nameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Naming::Named;
    if (errno == EEXIST)
        return Naming::TakenMeanwhile;
    if (errno != EINVAL && errno != ENOSYS)
        throwLastError();
    // NFS renames without that promise, but links.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return Naming::Named;
    }
    if (errno == EEXIST)
        return Naming::TakenMeanwhile;
    if (errno != EPERM && errno != EOPNOTSUPP)
        throwLastError();
    return Naming::Unsupported;
}

// Creates the journal with the banner and the first line in it, and returns a descriptor of it;
// -1 when someone else created it meanwhile. The text goes into a file without a name, or else
// under a name of its own, which gets the journal's name only once it is whole: no other writer
// ever sees a partial banner, and a failure leaves no journal.
int createWhole(const QByteArray &path, const QByteArray &directory, const FirstText &text,
                const JournalFile::BetweenTries &betweenTries)
{
    const int fd = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files (FAT, exFAT, NFS, many FUSE file systems).
        TemporaryBeside file(path);
        OpenJournal journal(file.fd());
        OpenJournal written(journal.duplicate());
        journal.write(text.banner + text.line);
        journal.close();
        switch (nameWithoutReplacing(file.path(), path)) {
        case Naming::Named:
            break;
        case Naming::TakenMeanwhile:
            return -1;
        case Naming::Unsupported:
            return createInPlace(path, directory, text, betweenTries);
        }
        file.release();
        syncDirectory(directory);
        return written.release();
    }
    if (fd < 0)
        throwLastError();

    OpenJournal journal(fd);
    OpenJournal written(journal.duplicate());
    journal.write(text.banner + text.line);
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

JournalFile::JournalFile(const QString &path, const QByteArray &banner, BetweenTries betweenTries)
    : m_path(QFile::encodeName(path)), m_directory(QFile::encodeName(QFileInfo(path).path())),
      m_banner(banner), m_betweenTries(std::move(betweenTries))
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
        if (const int created = createWhole(m_path, m_directory, {m_banner, line}, m_betweenTries);
            created >= 0) {
            keepWritten(created);
            return;
        }
        fd = ::open(m_path.constData(), appendFlags);
    }
    if (fd < 0)
        throwLastError();
    OpenJournal journal(fd);
    OpenJournal written(journal.duplicate());
    journal.lock(m_betweenTries);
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
