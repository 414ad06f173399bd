// The journal file: appended one line at a time, opened and closed around each line.
#pragma once

#include <QString>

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

// Every byte of the journal is Windows-1252: a text with a character outside it is an error.
QByteArray toWindows1252(const QString &text);

class JournalFile
{
public:
    explicit JournalFile(const QString &path);

    // Appends `line` and CR LF. A missing journal is created first, with its banner; one that
    // appears meanwhile is appended to, never truncated. Each line goes to the system in one write,
    // so the lines of two programs appending at once never mix. Throws JournalError; the file is
    // closed either way.
    void appendLine(const QString &line) const;

private:
    QByteArray m_path;
};
