// Copy/save in the real program on an X desktop: the real clipboard and the journal on disk.
#include "support/desktoptest.h"
#include "support/savedjournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

class TestDesktopJournal : public DesktopTest
{
    Q_OBJECT

    QString journalPath() const { return program->filePath(u"Insultes.txt"_s); }

    // The journal as the user's editor would show it once told it is Windows-1252.
    QStringList decodedJournal()
    {
        const QByteArray text = desktop->run(
            u"iconv"_s, {u"-f"_s, u"WINDOWS-1252"_s, u"-t"_s, u"UTF-8"_s, journalPath()});
        QStringList lines = QString::fromUtf8(text).split(u"\r\n"_s);
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Alt+Q; whether the program then ended with status 0.
    bool quit()
    {
        desktop->keys(window, {u"alt+q"_s});
        return program->endsWithStatusZero();
    }

private slots:
    void init()
    {
        startProgram();
        program->setClipboardSentinel();
    }

    void copyMnemonic_doesNothingBeforeFirstInsult()
    {
        desktop->keys(window, {u"alt+c"_s, u"c"_s});
        QVERIFY(!program->process().waitForFinished(500));
        QCOMPARE(program->newClipboard(0), QByteArray());
        QVERIFY(!QFile::exists(journalPath()));
    }

    void copySave_putsBoxOnClipboard_andJournalsTheInsult()
    {
        desktop->keys(window, {u"alt+g"_s, u"alt+c"_s});
        const QString copied = QString::fromUtf8(program->newClipboard());
        const QStringList sentences = copied.split(u"\r\n\r\n"_s);
        QCOMPARE(sentences.size(), 2);
        QVERIFY2(!copied.contains(u'\n') || copied.count(u"\r\n"_s) == copied.count(u'\n'),
                 qPrintable(copied));

        QVERIFY(waitForJournalLines(journalPath(), bannerLines + entryLines));
        const QStringList journal = decodedJournal();
        QCOMPARE(journal.first(), u"     ********************************************"_s);
        QCOMPARE(journal[2], u"     *                 ALGARADIX                *"_s);
        const QStringList entry = journal.mid(bannerLines);
        QCOMPARE(entry[0] + entry[1] + entry[2] + u' ' + entry[3], sentences[0]);
        QCOMPARE(entry[4], QString());
        QCOMPARE(entry[5], sentences[1] + u"  "_s);
        QCOMPARE(entry.mid(6), QStringList({u" "_s, QString(55, u'*'), u" "_s}));

        desktop->keys(window, {u"alt+c"_s});
        QVERIFY(waitForJournalLines(journalPath(), bannerLines + 2 * entryLines));
        QCOMPARE(decodedJournal().mid(bannerLines + entryLines), entry);
    }

    // Another program holds the journal's lock while the user saves twice more, generates and
    // quits. Once the lock is free, all of it is done, in the order given, with no input after:
    // three saves of the first insult, then the end, the insult still on the clipboard.
    void inputWhileASaveWaits_isDoneInOrderOnceTheLockIsFree()
    {
        desktop->keys(window, {u"alt+g"_s, u"alt+c"_s});
        const QByteArray copied = program->newClipboard();
        QVERIFY(waitForJournalLines(journalPath(), bannerLines + entryLines));
        QProcess holder;
        holder.setWorkingDirectory(program->filePath({}));
        holder.start(u"flock"_s, {u"--exclusive"_s, journalPath(), u"--command"_s,
                                  u"touch held; while [ ! -e free ]; do sleep 0.01; done"_s});
        QVERIFY(
            waitUntil([&] { return QFile::exists(program->filePath(u"held"_s)); }, startWaitMs));

        desktop->keys(window, {u"alt+c"_s, u"alt+c"_s, u"alt+g"_s, u"alt+q"_s});
        QFile(program->filePath(u"free"_s)).open(QIODevice::WriteOnly);
        QVERIFY(holder.waitForFinished(endWaitMs));

        QVERIFY2(program->endsWithStatusZero(), "the program did not end once the lock was free");
        const QStringList journal = decodedJournal();
        QCOMPARE(journal.size(), bannerLines + 3 * entryLines);
        const QStringList entry = journal.mid(bannerLines, entryLines);
        QCOMPARE(journal.mid(bannerLines + entryLines), entry + entry);
        QCOMPARE(desktop->clipboard(), copied);
    }

    // Copy, Quitter, paste elsewhere: the insult outlives the program, until another program
    // copies something, and what serves it meanwhile holds nothing of the program's.
    void quitAfterCopy_leavesTheInsultPasteable()
    {
        desktop->keys(window, {u"alt+g"_s, u"alt+c"_s});
        const QByteArray copied = program->newClipboard();
        QVERIFY(copied.contains("\r\n\r\n"));
        QVERIFY(quit());

        QCOMPARE(desktop->clipboard(), copied);
        QTest::qWait(5000);
        QCOMPARE(desktop->clipboard(), copied);
        const QList<qint64> holders = program->leftBehind();
        QVERIFY(!holders.isEmpty());
        for (const qint64 holder : holders) {
            const QString proc = u"/proc/%1/"_s.arg(holder);
            QCOMPARE_NE(QFileInfo(proc + u"cwd"_s).symLinkTarget(), program->filePath({}));
            QStringList open;
            for (const QFileInfo &fd : QDir(proc + u"fd"_s).entryInfoList(QDir::System))
                open.append(fd.symLinkTarget());
            // Its own connection to the display, none of the program's; no file of its folder.
            QVERIFY2(open.filter(u"socket:"_s).size() == 1, qPrintable(open.join(u' ')));
            QVERIFY2(open.filter(program->filePath({})).isEmpty(), qPrintable(open.join(u' ')));
            // A session of its own: a Ctrl+C in the terminal that started the program, or the
            // end of that terminal, leaves it serving.
            QCOMPARE_NE(::getsid(pid_t(holder)), ::getsid(0));
        }

        desktop->setClipboard("autre chose");
        QVERIFY(waitUntil([&] { return program->leftBehind().isEmpty(); }, reactionWaitMs));
    }

    // Without xclip the text goes with the program, which starts nothing.
    void quitWithoutHolder_leavesNothingBehind()
    {
        program.reset();
        QProcessEnvironment noTools;
        noTools.insert(u"PATH"_s, u"/nonexistent"_s);
        program = std::make_unique<RunningProgram>(*desktop, Launch{.environment = noTools});
        window = program->window();
        QVERIFY(!window.isEmpty());
        desktop->keys(window, {u"alt+g"_s, u"alt+c"_s});
        QVERIFY(!program->newClipboard().isEmpty());
        QVERIFY(quit());
        QVERIFY(program->leftBehind().isEmpty());
    }

    // Asked at the end to take the clipboard over, a clipboard manager may never answer, as
    // xfce4-clipman does not, and Qt would wait five seconds for it: the program never asks,
    // whether or not a holder can start. The stand-in manager says what it was asked. With a
    // holder the insult stays pasteable.
    void quitWithClipboardManager_asksItNothing_andTheInsultStays_data()
    {
        QTest::addColumn<bool>("standIn");
        QTest::addColumn<bool>("holderCanStart");
        QTest::newRow("xfce4-clipman, xclip there") << false << true;
        QTest::newRow("xfce4-clipman, xclip missing") << false << false;
        QTest::newRow("stand-in, xclip there") << true << true;
        QTest::newRow("stand-in, xclip missing") << true << false;
    }

    void quitWithClipboardManager_asksItNothing_andTheInsultStays()
    {
        QFETCH(bool, standIn);
        QFETCH(bool, holderCanStart);
        // Without a session bus xfce4-clipman keeps its default settings, and complains of it:
        // nothing reads what it says.
        QProcessEnvironment withoutBus = desktop->environment();
        withoutBus.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
        withoutBus.insert(u"NO_AT_BRIDGE"_s, u"1"_s);
        QProcess manager;
        manager.setProcessEnvironment(withoutBus);
        manager.setStandardErrorFile(QProcess::nullDevice());
        if (!standIn)
            manager.setStandardOutputFile(QProcess::nullDevice());
        manager.start(standIn ? QStringLiteral(CLIPBOARD_MANAGER) : u"xfce4-clipman"_s, {});
        // xfce4-clipman takes the clipboard as it starts; 1.6.2 (Debian 12) takes the managers'
        // selection too, 1.6.6 (Debian 13) does not here, and is then no manager that Qt would
        // wait for.
        const auto managerIsUp = [&] {
            return standIn
                       ? desktop->run(QStringLiteral(CLIPBOARD_MANAGER), {u"--owned"_s}) == "yes\n"
                       : desktop->succeeds(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s,
                                                        u"-t"_s, u"TARGETS"_s});
        };
        QVERIFY2(waitUntil(managerIsUp, startWaitMs), "the clipboard manager never started");
        if (!holderCanStart) {
            QProcessEnvironment noTools;
            noTools.insert(u"PATH"_s, u"/nonexistent"_s);
            startProgram({.environment = noTools});
        }
        desktop->keys(window, {u"alt+g"_s, u"alt+c"_s});
        const QByteArray copied = program->newClipboard();
        QVERIFY(!copied.isEmpty());
        QVERIFY(quit());
        if (standIn) {
            // Whatever it was asked, it said before the program could end.
            while (manager.waitForReadyRead(200)) {
            }
            QCOMPARE(manager.readAllStandardOutput(), QByteArray("ready\n"));
        }
        // Without a holder the text stays where the manager took a copy of its own, as
        // xfce4-clipman 1.6.2 (Debian 12) does and 1.6.6 (Debian 13) does not.
        if (holderCanStart)
            QCOMPARE(desktop->clipboard(), copied);
        manager.terminate();
        manager.waitForFinished(endWaitMs);
    }

    // What another program copied after the insult is its own: quitting leaves it as it is,
    // and starts no holder.
    void quitAfterAnotherProgramCopied_leavesItsClipboardAlone()
    {
        desktop->keys(window, {u"alt+g"_s, u"alt+c"_s});
        QVERIFY(!program->newClipboard().isEmpty());
        desktop->setClipboard("autre chose");
        QVERIFY(quit());
        QCOMPARE(desktop->clipboard(), QByteArray("autre chose"));
        QVERIFY(program->leftBehind().isEmpty());
    }

    void editedBox_reachesClipboard_notJournal()
    {
        desktop->keys(window, {u"alt+g"_s});
        program->clickInMemo();
        desktop->keys(window, {u"ctrl+End"_s});
        desktop->type(window, u" Zut"_s);
        desktop->keys(window, {u"alt+c"_s});
        const QString copied = QString::fromUtf8(program->newClipboard());
        QVERIFY2(copied.endsWith(u". Zut"_s), qPrintable(copied));
        QVERIFY(waitForJournalLines(journalPath(), bannerLines + entryLines));
        QVERIFY(!decodedJournal().join(u'\n').contains(u"Zut"_s));
        QCOMPARE(decodedJournal()[25], copied.section(u"\r\n\r\n"_s, 1).chopped(4) + u"  "_s);
    }
};

QTEST_GUILESS_MAIN(TestDesktopJournal)
#include "tst_desktop_journal.moc"
