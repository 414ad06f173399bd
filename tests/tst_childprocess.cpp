// Helper programs started, watched until they end and reaped, whether or not the kernel can
// say when a process ends (pidfds): the second ctest run takes them away.
#include "childprocess.h"
#include "support/patience.h"

#include <QFile>
#include <QObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// The list starts at argv[0], so the shell is told its own name, "sh", before -c and the script.
pid_t startShell(const QByteArray &script, const ChildSetup &setup = {})
{
    return startChild("/bin/sh", {"sh", "-c", script}, setup);
}

// Tells whether the child has already been waited for: waitpid then fails with ECHILD. A running
// child gives 0 and one that ended but was not reaped gives its pid, both meaning false. In the
// second case this call reaps it, so a second call would say true.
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
        // A run with FAULT_NO_PIDFD set must really be without pidfds, and a run without it must
        // have them. Otherwise both runs could take the same path and one way of watching would go
        // untested.
        const bool withoutPidfds = qEnvironmentVariableIsSet("FAULT_NO_PIDFD");
        const int pidfd = int(::syscall(SYS_pidfd_open, ::getpid(), 0));
        if (pidfd >= 0)
            ::close(pidfd);
        QCOMPARE(pidfd < 0, withoutPidfds);
    }

    // The meaning of code depends on exited: the exit status when true, the signal number when
    // false. In the "killed" row the shell sends SIGTERM to itself, so it ends by signal and has
    // no exit status.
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
        // 300 ms are plenty for "exit 4" to end. Nobody has waited for the child yet, so the
        // kernel keeps its status, and the watch must still find it.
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
        // Each macro has a meaning for one kind of ending only, and the line above has settled
        // which kind this is.
        QCOMPARE(exited ? WEXITSTATUS(*status) : WTERMSIG(*status), code);
        QVERIFY(isReaped(pid));
    }

    // Who watches is gone: nobody is told, and the child still ends on its own.
    void watcherGone_isNotCalled()
    {
        const pid_t pid = startShell("sleep 0.2");
        bool called = false;
        {
            // context dies at the end of this block, while the child still sleeps its 200 ms. The
            // 500 ms wait that follows outlasts the child, so a late call would be seen.
            QObject context;
            whenChildEnds(pid, &context, [&](std::optional<int>) { called = true; });
        }
        QTest::qWait(500);
        QVERIFY(!called);
        // Getting the pid back shows that the abandoned watch did not reap the child, and reaps it
        // here.
        QCOMPARE(::waitpid(pid, nullptr, 0), pid);
    }

    // A program that cannot start says why, in the system's words for the error the start
    // met: no other error that happened to be left over.
    void programThatCannotStart_throwsTheSystemsText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << QByteArray() << 0 << ENOENT;
        QTest::newRow("not executable") << QByteArray("#!/bin/sh\n") << 0644 << EACCES;
        // The script itself exists and is executable, yet the system reports ENOENT, because the
        // file it misses is the interpreter on the first line.
        QTest::newRow("its interpreter missing")
            << QByteArray("#!/nonexistent/sh\n") << 0755 << ENOENT;
        // The literal is split because E is a hexadecimal digit: unsplit, it would be read as part
        // of the \x escape. Four bytes of ELF mark with no header after them give ENOEXEC.
        QTest::newRow("no program at all") << QByteArray("\x7f"
                                                         "ELF")
                                           << 0755 << ENOEXEC;
    }

    void programThatCannotStart_throwsTheSystemsText()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QByteArray program = QFile::encodeName(dir.filePath(u"program"_s));
        // The "missing" row has no content, so no file is created for it.
        if (!content.isEmpty()) {
            QFile file(QString::fromLocal8Bit(program));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
            // A program still open for writing could not be executed: the start would meet ETXTBSY
            // instead of the expected error.
            file.close();
            QCOMPARE(::chmod(program.constData(), mode_t(mode)), 0);
        }
        // Left in errno by an earlier call, it must not stand in for the start's own error.
        errno = EXDEV;
        QString said;
        // If nothing is thrown, said stays empty and the comparison fails.
        try {
            startChild(program, {"program"});
        } catch (const std::runtime_error &failure) {
            said = QString::fromUtf8(failure.what());
        }
        QCOMPARE(said, QString::fromLocal8Bit(std::strerror(error)));
    }

    // What this program does with its signals stays its own: a child, detached or not, starts
    // with none ignored and none blocked, and a detached one in a session of its own.
    void child_startsWithTheSignalsAsEveryProgram_data()
    {
        QTest::addColumn<bool>("detached");
        QTest::newRow("watched") << false;
        QTest::newRow("detached") << true;
    }

    void child_startsWithTheSignalsAsEveryProgram()
    {
        QFETCH(bool, detached);
        std::signal(SIGXFSZ, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
        const auto restore = qScopeGuard([&] {
            ::sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
            std::signal(SIGXFSZ, SIG_DFL);
        });
        const int output = memoryFile("test-output");
        const pid_t pid = startShell("grep -E '^Sig(Blk|Ign)' /proc/self/status >&2; "
                                     "set -- $(cat /proc/self/stat); echo Sid: $6 >&2",
                                     {.standardError = output, .detached = detached});
        QCOMPARE(::waitpid(pid, nullptr, 0), pid);
        const QByteArray said = '\n' + contentOf(output);
        ::close(output);
        // What the child said of `field`, in hexadecimal for the signals' masks.
        const auto value = [&](const QByteArray &field, int base) {
            const qsizetype at = said.indexOf("\n" + field + ":");
            return said
                .mid(at + field.size() + 2, said.indexOf('\n', at + 1) - at - field.size() - 2)
                .trimmed()
                .toULongLong(nullptr, base);
        };
        // The standard signals, 1 to 31; the C library keeps the next two for itself.
        constexpr quint64 standardSignals = 0x7fffffff;
        QVERIFY2((value("SigBlk", 16) & standardSignals) == 0, said);
        QVERIFY2((value("SigIgn", 16) & standardSignals) == 0, said);
        const auto session = pid_t(value("Sid", 10));
        QCOMPARE(session == ::getsid(0), !detached);
    }

    void memoryFile_holdsItsContent_forAChildToRead()
    {
        const int input = memoryFile("test-input", "ligne\n");
        const int output = memoryFile("test-output");
        const pid_t pid = startChild("/bin/sh", {"sh", "-c", "cat >&2"},
                                     {.standardInput = input, .standardError = output});
        // Waiting first makes sure that cat has written everything before the output is read.
        QCOMPARE(::waitpid(pid, nullptr, 0), pid);
        QCOMPARE(contentOf(output), QByteArray("ligne\n"));
        ::close(input);
        ::close(output);
    }
};

QTEST_GUILESS_MAIN(TestChildProcess)
#include "tst_childprocess.moc"
