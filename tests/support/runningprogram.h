// The program under test, started on a desktop in a working directory of its own.
#pragma once

#include "desktop.h"

// How the program is started; every field may stay empty.
struct Launch
{
    QProcessEnvironment environment{}; // added to the desktop's
    QString workingDirectory{};        // a folder of its own when empty
    QString binary{};                  // the program built here when empty
    QStringList arguments{};
    std::function<void()> inChild{}; // runs in the child process before the program starts
};

class RunningProgram
{
    Q_DISABLE_COPY_MOVE(RunningProgram)

public:
    explicit RunningProgram(Desktop &desktop, const Launch &launch = {});

    ~RunningProgram();

    // Empty when the main window never showed.
    QString window() const { return m_window; }
    QProcess &process() { return *m_process; }
    QString filePath(const QString &name) const;

    // The error box's text, copied from the box as a user may, then the box closed with Enter.
    QString errorBoxText();

    void clickInMemo();

    // What the text box holds, read the way a user would: select all, copy, paste elsewhere.
    QByteArray memoText();

    // The clipboard once something other than what setClipboardSentinel() put there is on it;
    // empty when nothing came within `timeoutMs`.
    QByteArray newClipboard(int timeoutMs = reactionWaitMs);
    void setClipboardSentinel();

    bool endsWithStatusZero();

    // The processes the program started that still run, which carry its mark in their
    // environment.
    QList<qint64> leftBehind() const;

private:
    Desktop &m_desktop;
    QTemporaryDir m_ownDir;
    QString m_mark;
    QString m_workingDirectory;
    std::unique_ptr<QProcess> m_process;
    QString m_window;
};
