// The program under test, started on a desktop in a working directory of its own.
#pragma once

#include "desktop.h"

class RunningProgram
{
    Q_DISABLE_COPY_MOVE(RunningProgram)

public:
    // `extra` is added to the program's environment. It works in a folder of its own unless
    // `workingDirectory` names one. `binary` is the program built here unless it names another.
    explicit RunningProgram(Desktop &desktop, const QProcessEnvironment &extra = {},
                            const QString &workingDirectory = {}, const QString &binary = {});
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
    // empty when nothing came within a few seconds.
    QByteArray newClipboard();
    void setClipboardSentinel();

    bool endsWithStatusZero();

private:
    Desktop &m_desktop;
    QTemporaryDir m_ownDir;
    QString m_workingDirectory;
    std::unique_ptr<QProcess> m_process;
    QString m_window;
};
