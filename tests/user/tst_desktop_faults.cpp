// The real program's journal against faults of the system around it: another copy saving at the
// same time, a full disk, a file-size limit, no descriptors left, a disk that fails to sync, a FIFO
// in the journal's place.
#include "support/desktoptest.h"
#include "support/files.h"
#include "support/savedjournal.h"
#include "support/syscallfaults.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QByteArray bannerBorder = "     " + QByteArray(44, '*') + "\r\n";
const QByteArray separator = QByteArray(55, '*') + "\r\n";

// What the journal holds: nothing yet where there is none.
QByteArray journalContent(const QString &path)
{
    return contentOf(path).value_or(QByteArray());
}

// Changes the soft limit of another, running process. False means that the process could not be
// read or changed, or that `soft` lies above its hard limit.
bool setLimit(qint64 pid, __rlimit_resource resource, rlim_t soft)
{
    rlimit limit{};
    if (::prlimit(pid_t(pid), resource, nullptr, &limit) != 0)
        return false;
    // The hard limit goes back as it was read. Were it lowered too, a process without privileges
    // could not have its limit raised again later in the test.
    limit.rlim_cur = soft;
    return ::prlimit(pid_t(pid), resource, &limit, nullptr) == 0;
}

// The lowest descriptor number the process does not use: with the limit there, it can open none.
int lowestFreeDescriptor(qint64 pid)
{
    const QStringList used =
        QDir(u"/proc/%1/fd"_s.arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    int fd = 0;
    // Counts up to the first gap: with 0, 1, 2 and 4 in use the result is 3. The kernel hands out
    // the lowest free number and refuses one that reaches the limit, so a limit of 3 blocks new
    // descriptors while 4 stays open.
    while (used.contains(QString::number(fd)))
        ++fd;
    return fd;
}
// An image that could not be loaded has no width or height and gives 0, so a caller that polls
// just tries again.
int darkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 80;
    }
    return dark;
}
} // namespace

// Drives the real program with key presses, Alt+G to generate and Alt+C to save, and judges it by
// its error box and by the bytes of its journal. Most tests first bring about a fault, through a
// limit, a mount, a FIFO or an environment variable, then read the box. Several lift the fault
// afterwards and save again, to show that the program still works. `desktop` is shared by the
// tests, while the programs, and the journals in their folders, belong to one test or one round.
class TestDesktopFaults : public DesktopTest
{
    Q_OBJECT

    // Every line of the entries saved after the banner is whole: it ends with CR LF, holds no
    // other line end, and the entries, nine lines each, are all there.
    static void verifyWholeEntries(const QByteArrayList &lines, int saves)
    {
        // Two copies saving four times each make 9 * 8 = 72 lines. The size alone would miss a
        // lost line made up for by a doubled one, hence the counts below. They hold whatever the
        // order of the lines.
        QCOMPARE(lines.size(), 9 * saves);
        for (const QByteArray &line : lines) {
            QVERIFY2(line.endsWith("\r\n") && line.count('\r') == 1 && line.count('\n') == 1,
                     line.constData());
        }
        QCOMPARE(lines.count(separator), saves);
        QCOMPARE(lines.count(" \r\n"), 2 * saves);
        QCOMPARE(lines.count("\r\n"), saves);
        QCOMPARE(std::count_if(lines.begin(), lines.end(),
                               [](const QByteArray &line) { return line.startsWith("et "); }),
                 saves);
        QCOMPARE(std::count_if(lines.begin(), lines.end(),
                               [](const QByteArray &line) { return line.endsWith(".  \r\n"); }),
                 saves);
    }

    // For a journal that starts with the banner. A failed check leaves only this helper, and the
    // calling test goes on with its next line.
    static void verifyJournal(const QString &path, int saves)
    {
        const QByteArrayList lines = journalLines(path);
        // Has to come before the fixed indexes below, which would reach past the end of a shorter
        // journal.
        QVERIFY(lines.size() >= bannerLines);
        QCOMPARE(lines.first(), bannerBorder);
        QCOMPARE(lines[15], bannerBorder);
        // Two borders make one banner. Had both copies written theirs, there would be four.
        QCOMPARE(lines.count(bannerBorder), 2);
        QCOMPARE(lines[18], separator);
        verifyWholeEntries(lines.mid(bannerLines), saves);
    }

    static bool answers(RunningProgram &program)
    {
        // Waits up to 100 ms for the process to end and takes a wait without an end as the sign of
        // life. The window is the one found at the start; nothing is sent to it.
        return !program.process().waitForFinished(100) && !program.window().isEmpty();
    }

private slots:
    void twoCopiesSaving_keepTheBannerAndEveryLineWhole()
    {
        constexpr int rounds = 3;
        constexpr int savesEach = 4;
        // Each round takes a new folder, so the two copies meet again over a journal that does not
        // exist yet, where the banner is still to be written.
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir shared;
            RunningProgram first(*desktop, {.workingDirectory = shared.path()});
            RunningProgram second(*desktop, {.workingDirectory = shared.path()});
            QVERIFY(!first.window().isEmpty() && !second.window().isEmpty());
            // With the same window found for both, every key would go to one copy and the saves
            // would not compete.
            QVERIFY(first.window() != second.window());
            desktop->keys(first.window(), {u"alt+g"_s});
            desktop->keys(second.window(), {u"alt+g"_s});
            for (int save = 0; save < savesEach; ++save) {
                // The test does not wait for the journal between these presses, so a save by one
                // copy may overlap the other's.
                desktop->keys(first.window(), {u"alt+c"_s});
                desktop->keys(second.window(), {u"alt+c"_s});
            }
            const QString journal = QDir(shared.path()).filePath(u"Insultes.txt"_s);
            QVERIFY(waitForJournalLines(journal, bannerLines + 2 * entryLines * savesEach));
            verifyJournal(journal, 2 * savesEach);
        }
    }

    void fullDisk_showsItsError_andLeavesNoPartialLine()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir mountPoint;
        const QByteArray where = QFile::encodeName(mountPoint.path());
        QVERIFY2(::mount("algaradix-test", where, "tmpfs", 0, "size=64k") == 0, "mount failed");
        // Locals are destroyed in reverse order: the program ends first, then the file system is
        // detached, and only then is the folder under it removed. MNT_DETACH works even while
        // something still uses the mount.
        const auto unmount = qScopeGuard([&] { ::umount2(where, MNT_DETACH); });

        // Ten bytes are left in the journal's last block, and no block beyond it.
        const QString journal = QDir(mountPoint.path()).filePath(u"Insultes.txt"_s);
        // 4084 dashes and CR LF make 4086 bytes, a whole line, in a block of 4096.
        const QByteArray earlier = QByteArray(4096 - 10 - 2, '-') + "\r\n";
        {
            // Closing the file at the end of this block flushes its buffer, so the journal has its
            // space before the filler takes the rest.
            QFile file(journal);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        const QString filler = QDir(mountPoint.path()).filePath(u"remplissage"_s);
        {
            QFile file(filler);
            // Unbuffered, so that a full disk shows in the result of `write` itself; the first
            // short or failed write ends the loop.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (file.write(block) == block.size()) {
            }
        }

        RunningProgram program(*desktop, {.workingDirectory = mountPoint.path()});
        QVERIFY(!program.window().isEmpty());
        desktop->keys(program.window(), {u"alt+g"_s, u"alt+c"_s});
        // 28 is ENOSPC on Linux.
        QCOMPARE(program.errorBoxText(), u"Erreur E/S 28."_s);
        // Not even the ten bytes that still fitted may stay behind.
        QCOMPARE(journalContent(journal), earlier);

        QVERIFY(QFile::remove(filler));
        desktop->keys(program.window(), {u"alt+c"_s});
        QVERIFY(waitUntil([&] { return journalContent(journal).size() > earlier.size() + 100; },
                          reactionWaitMs));
        // The text already there is cut off before counting. Exactly one entry has to follow it: a
        // journal that already holds something gets no banner.
        QVERIFY(waitUntil(
            [&] {
                return journalLinesOf(journalContent(journal).mid(earlier.size())).size() ==
                       entryLines;
            },
            reactionWaitMs));
        const QByteArray now = journalContent(journal);
        QVERIFY(now.startsWith(earlier));
        verifyWholeEntries(journalLinesOf(now.mid(earlier.size())), 1);
        QVERIFY(answers(program));
    }

    void fileSizeLimit_showsItsError_andTheProgramGoesOn()
    {
        RunningProgram program(*desktop);
        QVERIFY(!program.window().isEmpty());
        const QString journal = program.filePath(u"Insultes.txt"_s);
        desktop->keys(program.window(), {u"alt+g"_s, u"alt+c"_s});
        // The banner and the first entry have to be complete before the size is measured, since
        // the limit is worked out from it.
        QVERIFY(waitForJournalLines(journal, bannerLines + entryLines));
        // Room for a few more lines, not for a whole entry.
        const rlim_t limit = journalContent(journal).size() + 100;
        QVERIFY(setLimit(program.process().processId(), RLIMIT_FSIZE, limit));
        desktop->keys(program.window(), {u"alt+c"_s});
        // 27 is EFBIG on Linux. Writing past this limit also raises SIGXFSZ, which ends a process
        // that leaves it at its default, so the box shows that the program outlived the signal.
        QCOMPARE(program.errorBoxText(), u"Erreur E/S 27."_s);
        QVERIFY(answers(program));

        const QByteArray afterFailure = journalContent(journal);
        QVERIFY(afterFailure.size() <= qsizetype(limit));
        // Unlike on the full disk, some lines of the failed entry may stay, as long as they are
        // whole.
        QVERIFY(afterFailure.endsWith("\r\n"));
        const QByteArrayList lines = journalLinesOf(afterFailure);
        for (const QByteArray &line : lines)
            QVERIFY2(line.endsWith("\r\n"), line.constData());

        QVERIFY(setLimit(program.process().processId(), RLIMIT_FSIZE, RLIM_INFINITY));
        desktop->keys(program.window(), {u"alt+c"_s});
        // `lines` already includes whatever the failed save left, so a whole entry is awaited on
        // top of it.
        QVERIFY(waitForJournalLines(journal, lines.size() + entryLines));
        desktop->keys(program.window(), {u"alt+q"_s});
        QVERIFY(program.endsWithStatusZero());
    }

    void noDescriptorLeft_theBoxShowsAndCloses_andTheNextSaveWorks()
    {
        RunningProgram program(*desktop);
        QVERIFY(!program.window().isEmpty());
        const qint64 pid = program.process().processId();
        desktop->keys(program.window(), {u"alt+g"_s});
        // Taken as late as possible, after the text is generated, because the number depends on
        // what the program has open at this moment.
        QVERIFY(setLimit(pid, RLIMIT_NOFILE, rlim_t(lowestFreeDescriptor(pid))));
        desktop->keys(program.window(), {u"alt+c"_s});

        const QString box = desktop->waitForWindow(pid, WindowRole::Box);
        QVERIFY2(!box.isEmpty(), "no error box");
        // Painted: its text shows, dark on its light background.
        const QString shot = QDir::temp().filePath(u"algaradix-box-%1.png"_s.arg(pid));
        // A failed check returns from the test early, and the guard removes the picture then too.
        const auto removeShot = qScopeGuard([&] { QFile::remove(shot); });
        // A window can exist before it is painted, so each try takes a new picture until enough
        // dark pixels show.
        QVERIFY(waitUntil(
            [&] {
                desktop->screenshot(box, shot);
                return darkPixels(QImage(shot)) > 100;
            },
            reactionWaitMs));
        QCOMPARE(program.errorBoxText(), u"Trop de fichiers ouverts."_s);
        QVERIFY(answers(program));
        // The save failed before the journal was created, which is why the last save below has to
        // write the banner as well.
        QVERIFY(!QFile::exists(program.filePath(u"Insultes.txt"_s)));
        // The box took its descriptors back: a second failure shows a box too.
        desktop->keys(program.window(), {u"alt+c"_s});
        QCOMPARE(program.errorBoxText(), u"Trop de fichiers ouverts."_s);
        QVERIFY(answers(program));

        // Only the soft limit was lowered, so it can be raised again up to the hard one.
        QVERIFY(setLimit(pid, RLIMIT_NOFILE, 1024));
        desktop->keys(program.window(), {u"alt+c"_s});
        QVERIFY(waitForJournalLines(program.filePath(u"Insultes.txt"_s), bannerLines + entryLines));
        desktop->keys(program.window(), {u"alt+q"_s});
        QVERIFY(program.endsWithStatusZero());
    }

    // The disk could not confirm that the save is on it: the save failed, its lines stay.
    void syncFailing_showsItsError_andKeepsTheLines()
    {
        RunningProgram program(
            *desktop, {.environment = withFaults({}, u"FAULT_SYNC_ERRNO"_s, QString::number(EIO))});
        QVERIFY(!program.window().isEmpty());
        const QString journal = program.filePath(u"Insultes.txt"_s);
        // Creates an empty journal beforehand. The save then adds no banner, and the file holds
        // exactly the nine lines of one entry.
        QVERIFY(QFile(journal).open(QIODevice::WriteOnly));
        desktop->keys(program.window(), {u"alt+g"_s, u"alt+c"_s});
        // 5 is EIO on Linux, the error the environment variable asks for.
        QCOMPARE(program.errorBoxText(), u"Erreur E/S 5."_s);
        verifyWholeEntries(journalLines(journal), 1);
        desktop->keys(program.window(), {u"alt+q"_s});
        QVERIFY(program.endsWithStatusZero());
    }

    // On a busy machine the press of a key's repeat may come in only after Qt has handled the
    // release before it, and pass for a new press. Held three seconds, a key still saves once.
    void keyHeldOnABusyMachine_savesOnce_data()
    {
        // `toFocus` holds the keys pressed first to move the focus, and `key` is the one held
        // down.
        QTest::addColumn<QStringList>("toFocus");
        QTest::addColumn<QString>("key");
        const QStringList onCopier{u"shift+Tab"_s, u"shift+Tab"_s};
        QTest::newRow("Alt+C") << QStringList() << u"alt+c"_s;
        QTest::newRow("Alt+C in the text box") << QStringList{u"Tab"_s} << u"alt+c"_s;
        // On the focused button the letter works without Alt.
        QTest::newRow("c on Copier/Sauver") << onCopier << u"c"_s;
        QTest::newRow("Enter on Copier/Sauver") << onCopier << u"Return"_s;
        QTest::newRow("Space on Copier/Sauver") << onCopier << u"space"_s;
    }

    void keyHeldOnABusyMachine_savesOnce()
    {
        QFETCH(QStringList, toFocus);
        QFETCH(QString, key);
        RunningProgram program(
            *desktop, {.environment = withFaults({}, u"FAULT_X_KEY_RELEASE_ALONE_MS"_s, u"20"_s)});
        QVERIFY(!program.window().isEmpty());
        desktop->keys(program.window(), QStringList{u"alt+g"_s} + toFocus);
        // One xdotool call does it all in order: `--sync` waits until the window is active, so the
        // key goes down in the right place, and it stays down for three seconds while the X server
        // repeats it.
        desktop->run(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, program.window(),
                                    u"keydown"_s, key, u"sleep"_s, u"3"_s, u"keyup"_s, key});
        const QString journal = program.filePath(u"Insultes.txt"_s);
        QVERIFY(waitForJournalLines(journal, bannerLines + entryLines));
        // What a repeat would have saved is in by the time a last key is answered.
        desktop->keys(program.window(), {u"alt+q"_s});
        QVERIFY(program.endsWithStatusZero());
        // Read after the program has ended, when no save can still be under way. A second save
        // would add nine lines and fail the count.
        verifyJournal(journal, 1);
    }

    // What Qt says once the window shows still reaches the terminal: an X server that dies
    // under the window ends the program, and Qt says why.
    void xServerDyingUnderTheWindow_endsTheProgram_andQtSaysWhy()
    {
        // A desktop of its own, because its X server is killed below and the shared one has to
        // live on for the other tests.
        Desktop dying;
        QVERIFY2(dying.failure().isEmpty(), qPrintable(dying.failure()));
        QTemporaryDir output;
        // Encoded beforehand: between fork and exec the child should do no more than simple system
        // calls, and the conversion allocates memory.
        const QByteArray said = QFile::encodeName(output.filePath(u"said"_s));
        RunningProgram program(dying, {.inChild = [said] {
                                   const int fd =
                                       ::open(said.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                                   // From here on the program's standard error goes to the file,
                                   // which can be read once the program is gone.
                                   if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
                                       ::_exit(125);
                               }});
        QVERIFY(!program.window().isEmpty());
        // The space at the end keeps the pattern to one display: without it, `Xvfb :9` would also
        // match `Xvfb :99`.
        const QString server = u"Xvfb "_s + dying.environment().value(u"DISPLAY"_s) + u" "_s;
        // pkill returns 0 only if it matched a process, so a server that was not found fails the
        // test here.
        QCOMPARE(QProcess::execute(u"pkill"_s, {u"-KILL"_s, u"-f"_s, server}), 0);
        QVERIFY(program.process().waitForFinished(endWaitMs));
        QCOMPARE(program.process().exitCode(), 1);
        const QByteArray text = contentOf(QFile::decodeName(said)).value_or(QByteArray());
        QVERIFY2(text.contains("X11"), text.constData());
    }

    void fifoInTheJournalsPlace_showsAnError_andTheProgramGoesOn()
    {
        RunningProgram program(*desktop);
        QVERIFY(!program.window().isEmpty());
        // Made after the start, once the program's folder is known, and before the first save.
        QCOMPARE(::mkfifo(QFile::encodeName(program.filePath(u"Insultes.txt"_s)), 0666), 0);
        desktop->keys(program.window(), {u"alt+g"_s, u"alt+c"_s});
        // 6 is ENXIO on Linux, which a non-blocking open for writing gives on a FIFO that nobody
        // reads. A blocking open would wait for a reader, and the box would not come.
        QCOMPARE(program.errorBoxText(), u"Erreur E/S 6."_s);
        desktop->keys(program.window(), {u"alt+q"_s});
        QVERIFY(program.endsWithStatusZero());
    }
};

QTEST_GUILESS_MAIN(TestDesktopFaults)
#include "tst_desktop_faults.moc"
