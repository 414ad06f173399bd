#include "journal/journalfile.h"
#include "journal/journallines.h"
#include "support/files.h"
#include "support/journalbytes.h"
#include "support/patience.h"
#include "support/syscallfaults.h"
#include "support/workedexample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
// The journal as the program writes it, banner and all.
JournalFile insultJournalAt(const QString &path)
{
    return JournalFile(path, encodedJournalBanner());
}

void save(const JournalFile &journal, const Tvanne &vanne)
{
    for (const QString &line : journalEntry(vanne))
        journal.appendLine(encodedJournalLine(line));
}

QByteArrayList sortedLines(const QByteArray &bytes)
{
    QByteArrayList lines = bytes.split('\n');
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Where a fault is planted: the journal's path and its folder.
struct JournalPlace
{
    QString journal;
    QString folder;
};

// Plants a fault, or takes it away again; false when it could not.
using FaultStep = std::function<bool(const JournalPlace &)>;

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path), mode) == 0;
}

bool writeJournal(const JournalPlace &place, const QByteArray &bytes)
{
    QFile file(place.journal);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool removeJournal(const JournalPlace &place)
{
    return QFile::remove(place.journal);
}

bool nothingToDo(const JournalPlace &)
{
    return true;
}

const QByteArray earlier = "d\xe9j\xe0 l\xe0\r\n";
const QByteArray firstEntryLine =
    workedExampleEntryBytes.left(workedExampleEntryBytes.indexOf('\n') + 1);
} // namespace

Q_DECLARE_METATYPE(FaultStep)

class TestJournalFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString journalPath() const { return dir->filePath(u"Insultes.txt"_s); }

    // Saves once through the probe, in `dir`, and returns what it printed.
    QStringList
    probeSave(const QStringList &options,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess probe;
        probe.setWorkingDirectory(dir->path());
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(JOURNAL_PROBE), options);
        if (!probe.waitForFinished(endWaitMs) || probe.exitCode() != 0)
            return {u"the probe failed"_s};
        return QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void cleanup()
    {
        ::chmod(QFile::encodeName(dir->path()), 0700);
        dir.reset();
    }

    void firstSave_writesBannerThenEntry_byteForByte()
    {
        save(insultJournalAt(journalPath()), workedExample());
        const QByteArray bytes = contentOf(journalPath()).value_or(QByteArray());
        QVERIFY(bytes.startsWith("     ********************************************\r\n"));
        QCOMPARE(bytes.count("\r\n"), 29);
        QCOMPARE(bytes.count('\n'), 29);
        QCOMPARE(bytes, bannerBytes() + workedExampleEntryBytes);
        QVERIFY(bytes.contains("peur \xe0 un novembre"));
    }

    void secondSave_appendsTheSameNineLines_withoutBanner()
    {
        const JournalFile journal = insultJournalAt(journalPath());
        save(journal, workedExample());
        save(journal, workedExample());
        QCOMPARE(contentOf(journalPath()),
                 bannerBytes() + workedExampleEntryBytes + workedExampleEntryBytes);
    }

    void emptyExistingJournal_getsNoBanner()
    {
        QFile(journalPath()).open(QIODevice::WriteOnly);
        save(insultJournalAt(journalPath()), workedExample());
        QCOMPARE(contentOf(journalPath()), workedExampleEntryBytes);
    }

    void deletedJournal_isRecreatedBannerFirst()
    {
        const JournalFile journal = insultJournalAt(journalPath());
        save(journal, workedExample());
        QVERIFY(QFile::remove(journalPath()));
        save(journal, workedExample());
        QCOMPARE(contentOf(journalPath()), bannerBytes() + workedExampleEntryBytes);
    }

    void unwritableText_isRefused_andNothingWritten()
    {
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            insultJournalAt(journalPath()).appendLine(encodedJournalLine(u"✓"_s)));
        QVERIFY(!QFile::exists(journalPath()));
    }

    void faults_data()
    {
        QTest::addColumn<FaultStep>("plant");
        QTest::addColumn<FaultStep>("mend");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<QByteArray>>("afterFailure");
        QTest::addColumn<QByteArray>("afterMend");
        const QStringList unprivileged{u"--unprivileged"_s};
        const QByteArray fresh = bannerBytes() + workedExampleEntryBytes;
        const std::optional<QByteArray> noFile;
        QTest::newRow("read-only journal") << FaultStep([](const JournalPlace &place) {
            return writeJournal(place, earlier) && setMode(place.journal, 0444) &&
                   setMode(place.folder, 0777);
        }) << FaultStep([](const JournalPlace &place) { return setMode(place.journal, 0666); })
                                           << unprivileged << u"Accès au fichier refusé"_s
                                           << std::optional(earlier)
                                           << earlier + workedExampleEntryBytes;
        QTest::newRow("directory where no file may be created")
            << FaultStep([](const JournalPlace &place) { return setMode(place.folder, 0555); })
            << FaultStep([](const JournalPlace &place) { return setMode(place.folder, 0777); })
            << unprivileged << u"Accès au fichier refusé"_s << noFile << fresh;
        QTest::newRow("directory named Insultes.txt")
            << FaultStep([](const JournalPlace &place) { return QDir().mkdir(place.journal); })
            << FaultStep([](const JournalPlace &place) { return QDir().rmdir(place.journal); })
            << QStringList() << u"Accès au fichier refusé"_s << noFile << fresh;
        QTest::newRow("too many open files") << FaultStep(nothingToDo) << FaultStep(nothingToDo)
                                             << QStringList{u"--max-open-files"_s}
                                             << u"Trop de fichiers ouverts"_s << noFile << fresh;
        QTest::newRow("full disk") << FaultStep([](const JournalPlace &place) {
            return QFile::link(u"/dev/full"_s, place.journal);
        }) << FaultStep(removeJournal)
                                   << QStringList() << u"Erreur E/S 28"_s << noFile << fresh;
        // No partial banner: the journal appears only once its banner and first line are whole.
        QTest::newRow("file-size limit in the banner")
            << FaultStep(nothingToDo) << FaultStep(nothingToDo)
            << QStringList{u"--max-file-size"_s, u"120"_s} << u"Erreur E/S 27"_s << noFile << fresh;
        // The second line passes the limit half-way: what of it got in is taken back.
        QTest::newRow("file-size limit in a line")
            << FaultStep([](const JournalPlace &place) { return writeJournal(place, earlier); })
            << FaultStep(nothingToDo)
            << QStringList{u"--max-file-size"_s,
                           QString::number(earlier.size() + firstEntryLine.size() + 14)}
            << u"Erreur E/S 27"_s << std::optional(earlier + firstEntryLine)
            << earlier + firstEntryLine + workedExampleEntryBytes;
        QTest::newRow("journal vanished: link to nothing")
            << FaultStep([](const JournalPlace &place) {
                   return QFile::link(place.folder + u"/nulle-part.txt"_s, place.journal);
               })
            << FaultStep(removeJournal) << QStringList() << u"Fichier introuvable"_s << noFile
            << fresh;
        QTest::newRow("invalid name: link loop") << FaultStep([](const JournalPlace &place) {
            return QFile::link(place.journal, place.journal);
        }) << FaultStep(removeJournal) << QStringList()
                                                 << u"Nom de fichier incorrect"_s << noFile
                                                 << fresh;
        // ENXIO: opening it does not wait for a reader that never comes.
        QTest::newRow("FIFO without reader") << FaultStep([](const JournalPlace &place) {
            return ::mkfifo(QFile::encodeName(place.journal), 0666) == 0;
        }) << FaultStep(removeJournal) << QStringList()
                                             << u"Erreur E/S 6"_s << noFile << fresh;
    }

    void faults()
    {
        QFETCH(FaultStep, plant);
        QFETCH(FaultStep, mend);
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QFETCH(std::optional<QByteArray>, afterFailure);
        QFETCH(QByteArray, afterMend);
        const JournalPlace place{journalPath(), dir->path()};

        QVERIFY(plant(place));
        QCOMPARE(probeSave(options), QStringList({message, u"no-fd-left"_s}));
        QCOMPARE(contentOf(journalPath()), afterFailure);

        QVERIFY(mend(place));
        QCOMPARE(probeSave(options.contains(u"--unprivileged"_s) ? options : QStringList()),
                 QStringList({u"ok"_s, u"no-fd-left"_s}));
        QCOMPARE(contentOf(journalPath()), afterMend);
    }

    // A journal that is no regular file, which a user may make to keep no journal or to hand
    // the insults to another program: the lines go through, and nothing could be made durable,
    // so the save succeeds.
    void journalThatIsNoRegularFile_takesTheLines_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("a link to /dev/null") << false;
        QTest::newRow("a FIFO that another program reads") << true;
    }

    void journalThatIsNoRegularFile_takesTheLines()
    {
        QFETCH(bool, fifo);
        QProcess reader;
        if (fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(journalPath()), 0666), 0);
            // Open for writing too, so that it reads on between two lines, when no writer has
            // the FIFO open.
            reader.start(u"sh"_s, {u"-c"_s, u"exec 3<>\"$0\"; exec cat <&3"_s, journalPath()});
            QVERIFY(reader.waitForStarted());
            // The FIFO itself open in the reader: a descriptor 3 it inherited says nothing.
            const QString fifoPath = QFileInfo(journalPath()).canonicalFilePath();
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const QFileInfo fd(u"/proc/%1/fd/3"_s.arg(reader.processId()));
                    return fd.symLinkTarget() == fifoPath;
                },
                startWaitMs));
        } else {
            QVERIFY(QFile::link(u"/dev/null"_s, journalPath()));
        }
        QCOMPARE(probeSave({}), QStringList({u"ok"_s, u"no-fd-left"_s}));
        if (fifo) {
            QByteArray read;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    reader.waitForReadyRead(100);
                    read += reader.readAllStandardOutput();
                    return read.size() >= workedExampleEntryBytes.size();
                },
                reactionWaitMs));
            QCOMPARE(read, workedExampleEntryBytes);
            reader.kill();
            QVERIFY(reader.waitForFinished(endWaitMs));
        }
    }

    // System calls that do less than asked, or fail where they seldom do.
    void unusualSystemCalls_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<QByteArray>>("journal");
        const std::optional<QByteArray> whole = bannerBytes() + workedExampleEntryBytes;
        const std::optional<QByteArray> firstLineOnly = bannerBytes() + firstEntryLine;
        QTest::newRow("writes of 7 bytes at most")
            << u"FAULT_SHORT_WRITES"_s << u"7"_s << u"ok"_s << whole;
        // The line is in; the error still shows, since the file system may have lost it.
        QTest::newRow("close fails")
            << u"FAULT_CLOSE_ERRNO"_s << QString::number(EIO) << u"Erreur E/S 5"_s << firstLineOnly;
        QTest::newRow("no unnamed files") << u"FAULT_NO_TMPFILE"_s << u"1"_s << u"ok"_s << whole;
        // The save is not known to be on the disk; every line already written stays.
        QTest::newRow("sync fails")
            << u"FAULT_SYNC_ERRNO"_s << QString::number(EIO) << u"Erreur E/S 5"_s << firstLineOnly;
        // NFS without its lock daemon: the lines go in without the lock.
        QTest::newRow("file system without locks")
            << u"FAULT_FLOCK_ERRNO"_s << QString::number(ENOLCK) << u"ok"_s << whole;
        QTest::newRow("immutable folder and journal")
            << u"FAULT_OPEN_ERRNO"_s << QString::number(EPERM) << u"Accès au fichier refusé"_s
            << std::optional<QByteArray>();
        QTest::newRow("read-only file system")
            << u"FAULT_OPEN_ERRNO"_s << QString::number(EROFS) << u"Accès au fichier refusé"_s
            << std::optional<QByteArray>();
    }

    void unusualSystemCalls()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(std::optional<QByteArray>, journal);
        QCOMPARE(
            probeSave({}, withFaults(QProcessEnvironment::systemEnvironment(), variable, value)),
            QStringList({message, u"no-fd-left"_s}));
        QCOMPARE(contentOf(journalPath()), journal);
    }

    // Without unnamed files a new journal is still made whole or not at all: a first save that
    // fails leaves no file behind, and the next one starts the journal with its banner.
    void firstSaveFailing_withoutUnnamedFiles_leavesNoJournal()
    {
        const QProcessEnvironment noUnnamedFiles =
            withFaults(QProcessEnvironment::systemEnvironment(), u"FAULT_NO_TMPFILE"_s, u"1"_s);
        QCOMPARE(probeSave({u"--max-file-size"_s, u"120"_s}, noUnnamedFiles),
                 QStringList({u"Erreur E/S 27"_s, u"no-fd-left"_s}));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(probeSave({}, noUnnamedFiles), QStringList({u"ok"_s, u"no-fd-left"_s}));
        QCOMPARE(contentOf(journalPath()), bannerBytes() + workedExampleEntryBytes);
    }

    // Another copy of the program holds the lock for one line, which a busy machine may make
    // last a while; a lock held for seconds is someone else's, and fails the save. Nothing is
    // written.
    void lockHeldForSeconds_failsTheSave()
    {
        QVERIFY(writeJournal({journalPath(), dir->path()}, earlier));
        QProcess holder;
        holder.setWorkingDirectory(dir->path());
        holder.start(u"flock"_s, {u"--exclusive"_s, journalPath(), u"--command"_s,
                                  u"touch held; while [ ! -e free ]; do sleep 0.01; done"_s});
        QVERIFY(
            QTest::qWaitFor([&] { return QFile::exists(dir->filePath(u"held"_s)); }, startWaitMs));
        QCOMPARE(probeSave({}), QStringList({u"Erreur E/S 11"_s, u"no-fd-left"_s}));
        QCOMPARE(contentOf(journalPath()), earlier);
        QFile(dir->filePath(u"free"_s)).open(QIODevice::WriteOnly);
        QVERIFY(holder.waitForFinished(endWaitMs));
    }

    // A new journal is made as any file of the user's: readable and writable by all, less what
    // the umask takes away.
    void newJournal_followsTheUmask_data()
    {
        QTest::addColumn<QString>("umask");
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<int>("mode");
        for (const bool unnamedFiles : {true, false}) {
            const char *how = unnamedFiles ? "" : ", created in place";
            QTest::addRow("umask 022%s", how) << u"022"_s << unnamedFiles << 0644;
            QTest::addRow("umask 002%s", how) << u"002"_s << unnamedFiles << 0664;
            QTest::addRow("umask 077%s", how) << u"077"_s << unnamedFiles << 0600;
        }
    }

    void newJournal_followsTheUmask()
    {
        QFETCH(QString, umask);
        QFETCH(bool, unnamedFiles);
        QFETCH(int, mode);
        const QProcessEnvironment environment =
            withFaults(QProcessEnvironment::systemEnvironment(), u"FAULT_NO_TMPFILE"_s,
                       unnamedFiles ? u"0"_s : u"1"_s);
        QCOMPARE(probeSave({u"--umask"_s, umask}, environment),
                 QStringList({u"ok"_s, u"no-fd-left"_s}));
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(journalPath()), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), mode);
    }

    // A save is durable before it is over: its data after its last write, and, for the save that
    // created the journal, the folder once the journal has its name.
    void syncs_followWhatTheyMakeDurable_data()
    {
        QTest::addColumn<bool>("journalExists");
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<QByteArrayList>("calls");
        const QByteArrayList lines(8, "write file");
        const QByteArrayList end = lines + QByteArrayList{"fdatasync file"};
        QTest::newRow("first save")
            << false << true
            << QByteArrayList{"write file", "linkat Insultes.txt", "fsync folder"} + end;
        QTest::newRow("first save, created in place")
            << false << false << QByteArrayList{"write file", "fsync folder"} + end;
        QTest::newRow("later save") << true << true << QByteArrayList{"write file"} + end;
    }

    void syncs_followWhatTheyMakeDurable()
    {
        QFETCH(bool, journalExists);
        QFETCH(bool, unnamedFiles);
        QFETCH(QByteArrayList, calls);
        if (journalExists)
            QVERIFY(QFile(journalPath()).open(QIODevice::WriteOnly));
        const QString trace = dir->filePath(u"trace"_s);
        QProcessEnvironment environment =
            withFaults(QProcessEnvironment::systemEnvironment(), u"SYSCALL_TRACE"_s, trace);
        if (!unnamedFiles)
            environment.insert(u"FAULT_NO_TMPFILE"_s, u"1"_s);
        QCOMPARE(probeSave({}, environment), QStringList({u"ok"_s, u"no-fd-left"_s}));
        QCOMPARE(contentOf(trace), calls.join('\n') + '\n');
    }

    // The sync goes to the file the lines went into, wherever its name has gone meanwhile.
    void journalRemovedBeforeTheSync_theWrittenFileIsSynced()
    {
        QVERIFY(writeJournal({journalPath(), dir->path()}, earlier));
        const QString trace = dir->filePath(u"trace"_s);
        QCOMPARE(probeSave({u"--remove-before-sync"_s},
                           withFaults(QProcessEnvironment::systemEnvironment(), u"SYSCALL_TRACE"_s,
                                      trace)),
                 QStringList({u"ok"_s, u"no-fd-left"_s}));
        QVERIFY(contentOf(trace).value_or(QByteArray()).endsWith("write file\nfdatasync file\n"));
    }

    // Two programs saving their first insults at once: the banner whole, single and first, every
    // line whole, no line lost.
    void firstSavesRacing_neverMixTheirLines()
    {
        constexpr int rounds = 20;
        constexpr qsizetype saves = 3;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir shared;
            const QString go = shared.filePath(u"go"_s);
            std::array<QProcess, 2> probes;
            for (QProcess &probe : probes) {
                probe.setWorkingDirectory(shared.path());
                // Slow writes hold the race open long enough to lose it, were it open at all.
                probe.setProcessEnvironment(withFaults(QProcessEnvironment::systemEnvironment(),
                                                       u"FAULT_WRITE_DELAY_US"_s, u"300"_s));
                probe.start(QStringLiteral(JOURNAL_PROBE),
                            {u"--saves"_s, QString::number(saves), u"--start-when"_s, go});
                QVERIFY(probe.waitForStarted());
            }
            QFile(go).open(QIODevice::WriteOnly);
            for (QProcess &probe : probes) {
                QVERIFY(probe.waitForFinished(endWaitMs));
                QCOMPARE(probe.readAllStandardOutput(), QByteArray("ok\nno-fd-left\n"));
            }
            // Each line is written on its own, so the two programs' entries may interleave.
            const QByteArray journal =
                contentOf(shared.filePath(u"Insultes.txt"_s)).value_or(QByteArray());
            QVERIFY(journal.startsWith(bannerBytes()));
            QCOMPARE(sortedLines(journal.mid(bannerBytes().size())),
                     sortedLines(workedExampleEntryBytes.repeated(2 * saves)));
        }
    }

    // The read-only case above must fail because of the file's mode, not for any other reason.
    void unprivilegedSave_worksWhereModesAllowIt()
    {
        QCOMPARE(::chmod(QFile::encodeName(dir->path()), 0777), 0);
        QCOMPARE(probeSave({u"--unprivileged"_s}), QStringList({u"ok"_s, u"no-fd-left"_s}));
        QCOMPARE(contentOf(journalPath()), bannerBytes() + workedExampleEntryBytes);
    }
};

QTEST_GUILESS_MAIN(TestJournalFile)
#include "tst_journalfile.moc"
