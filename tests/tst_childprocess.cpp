// Helper programs started, watched until they end and reaped, whether or not the kernel can
// say when a process ends (pidfds): the second ctest run takes them away.
#include "childprocess.h"
#include "support/patience.h"

#include <QObject>
#include <QTest>

#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
pid_t startShell(const QByteArray &script, const ChildSetup &setup = {})
{
    return startChild("/bin/sh", {"sh", "-c", script}, setup);
}

bool isReaped(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}
} // namespace

class TestChildProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const bool withoutPidfds = qEnvironmentVariableIsSet("FAULT_NO_PIDFD");
        const int pidfd = int(::syscall(SYS_pidfd_open, ::getpid(), 0));
        if (pidfd >= 0)
            ::close(pidfd);
        QCOMPARE(pidfd < 0, withoutPidfds);
    }

    void endedChild_isReaped_andItsStatusGiven_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("exited");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("endsBeforeWatched");
        QTest::newRow("success") << QByteArray("exit 0") << true << 0 << false;
        QTest::newRow("failure") << QByteArray("exit 3") << true << 3 << false;
        QTest::newRow("ended before being watched") << QByteArray("exit 4") << true << 4 << true;
        QTest::newRow("killed") << QByteArray("kill -TERM $$") << false << int(SIGTERM) << false;
    }

    void endedChild_isReaped_andItsStatusGiven()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, exited);
        QFETCH(int, code);
        QFETCH(bool, endsBeforeWatched);
        const pid_t pid = startShell(script);
        if (endsBeforeWatched)
            QTest::qWait(300);
        QObject context;
        std::optional<int> status;
        bool called = false;
        whenChildEnds(pid, &context, [&](std::optional<int> waitStatus) {
            status = waitStatus;
            called = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(called, reactionWaitMs);
        QVERIFY(status.has_value());
        QCOMPARE(WIFEXITED(*status), exited);
        QCOMPARE(exited ? WEXITSTATUS(*status) : WTERMSIG(*status), code);
        QVERIFY(isReaped(pid));
    }

    // Who watches is gone: nobody is told, and the child still ends on its own.
    void watcherGone_isNotCalled()
    {
        const pid_t pid = startShell("sleep 0.2");
        bool called = false;
        {
            QObject context;
            whenChildEnds(pid, &context, [&](std::optional<int>) { called = true; });
        }
        QTest::qWait(500);
        QVERIFY(!called);
        QCOMPARE(::waitpid(pid, nullptr, 0), pid);
    }

    void missingProgram_throwsTheSystemsText()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 startChild("/nonexistent/program", {"program"}));
    }

    void memoryFile_holdsItsContent_forAChildToRead()
    {
        const int input = memoryFile("test-input", "ligne\n");
        const int output = memoryFile("test-output");
        const pid_t pid = startChild("/bin/sh", {"sh", "-c", "cat >&2"},
                                     {.standardInput = input, .standardError = output});
        QCOMPARE(::waitpid(pid, nullptr, 0), pid);
        QCOMPARE(contentOf(output), QByteArray("ligne\n"));
        ::close(input);
        ::close(output);
    }
};

QTEST_GUILESS_MAIN(TestChildProcess)
#include "tst_childprocess.moc"
