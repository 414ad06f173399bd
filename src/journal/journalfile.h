// The journal file: appended one line at a time, opened and closed around each line.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

// A failure to create, open, write or close the journal, with the system's error number.
class JournalError : public std::runtime_error
{
public:
    explicit JournalError(int errorNumber);
};

// The error box's message for a system error number; numbers without a message of their own
// show as "Erreur E/S n".
QString journalErrorMessage(int errorNumber);

class JournalFile
{
    Q_DISABLE_COPY_MOVE(JournalFile)

public:
    // What a line does between two tries for a lock that another program holds: nothing here, a
    // pause of a millisecond following each call.
    using BetweenTries = std::function<void()>;

    // `banner` goes first into a journal that a line creates.
    JournalFile(const QString &path, const QByteArray &banner, BetweenTries betweenTries = {});
    ~JournalFile();

    // Appends `line`, its bytes ended as the journal's lines are. A missing journal is created
    // with the banner and this first line already in it; one that appears meanwhile is appended
    // to, never truncated. No other writer ever finds the banner incomplete, and each line goes
    // in whole or not at all: a write that fails takes back what it had written. Two programs
    // appending at once never mix their lines. Nothing in the way, not even a FIFO without reader,
    // makes it wait for long: a lock that another program holds for more than two seconds fails it
    // with EAGAIN; until then the caller's `betweenTries` runs between two tries. Throws
    // JournalError; the file is closed either way. Past the file-size limit the write fails with
    // EFBIG where SIGXFSZ is ignored, as the program's start-up sets it.
    void appendLine(const QByteArray &line) const;

    // Makes every line appended so far durable: once it returns, a power cut loses none of them.
    // A save calls it once, after its last line. What it syncs is the file the last line went
    // into, even if the journal has been renamed, replaced or removed since. A journal created
    // by a save had its name made durable as it got it. Throws JournalError; the lines stay in
    // the journal either way.
    void syncData() const;

private:
    // Closes the descriptor kept of the file last written, and keeps `fd` instead.
    void keepWritten(int fd) const;

    QByteArray m_path;
    QByteArray m_directory;
    QByteArray m_banner;
    BetweenTries m_betweenTries;
    // The file the last line went into, open until syncData() has made it durable. A cache of
    // what was written, not a state of the journal: the methods stay const.
    mutable int m_written = -1;
};
