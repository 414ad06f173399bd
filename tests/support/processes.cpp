/*
 * Starts child processes, waits on them and ends them, blocking the calling thread while it waits.
 * startWithTest() hands back a program that keeps running, set up by endWithTest(), while
 * toolOutput() sees its tool to the end and yields output only on success.
 */
#include "processes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

void endWithTest(QProcess &process, const std::function<void()> &inChild)
{
    // The modifier runs at start(), after this function has returned, hence the copy of inChild;
    // set it before starting the process.
    process.setChildProcessModifier([inChild] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (inChild)
            inChild();
    });
}

std::unique_ptr<QProcess> startWithTest(const QProcessEnvironment &environment,
                                        const QString &program, const QString &workingDirectory,
                                        const QStringList &arguments,
                                        const std::function<void()> &inChild)
{
    auto process = std::make_unique<QProcess>();
    endWithTest(*process, inChild);
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(workingDirectory);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    process->waitForStarted();
    return process;
}

std::optional<QByteArray> toolOutput(const QProcessEnvironment &environment, const QString &program,
                                     const QStringList &arguments, int timeoutMs,
                                     const std::function<void()> &inChild)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(program, arguments);
    // The wait also fails for a tool that could not start. A crash or a non-zero exit code gives
    // no output either.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tried before the clock is read, so a timeout of 0 still tries it once, and
    // one that comes true during the last sleep still counts.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void stopProcess(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

QString tailOfLog(const QString &path)
{
    QFile log(path);
    // The limit counts bytes, not characters; a log that cannot be opened gives an empty string.
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(3000))
                                         : QString();
}
