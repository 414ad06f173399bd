#include "journalfile.h"

#include "journallines.h"

#include <QFile>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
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

    void write(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(m_fd, bytes.constData() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                throwSystemError();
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
    int m_fd;
};

QByteArray withLineEnd(const QString &line)
{
    return toWindows1252(line) + "\r\n";
}

bool isJournal(const QByteArray &path)
{
    struct stat status = {};
    return ::stat(path.constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}

int openForAppend(const QByteArray &path)
{
    return ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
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

QByteArray toWindows1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        throw std::runtime_error(
            u"« %1 » contient un caractère que le journal, en Windows-1252, ne peut pas écrire"_s
                .arg(text)
                .toStdString());
    return bytes;
}

JournalFile::JournalFile(const QString &path) : m_path(QFile::encodeName(path)) {}

void JournalFile::appendLine(const QString &line) const
{
    const QByteArray bytes = withLineEnd(line);
    QList<QByteArray> banner;

    int fd = -1;
    if (isJournal(m_path)) {
        fd = openForAppend(m_path);
    } else {
        for (const QString &bannerLine : journalBanner())
            banner.append(withLineEnd(bannerLine));
        // Exclusive, so that a journal created meanwhile by someone else is never emptied.
        fd = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            banner.clear();
            fd = openForAppend(m_path);
        }
    }
    if (fd < 0)
        throwSystemError();

    OpenJournal journal(fd);
    for (const QByteArray &bannerLine : std::as_const(banner))
        journal.write(bannerLine);
    journal.write(bytes);
    journal.close();
}
