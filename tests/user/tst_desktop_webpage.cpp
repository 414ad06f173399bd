// The "?" button of the real program on an X desktop, with a stand-in for the desktop's opener.
#include "support/desktoptest.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The .test domain is reserved, so the address never names a public host. The opener's log must
// hold exactly this text, once for each press.
const QString pageAddress = u"http://vanneurs.test/hello.html"_s;
// Measured from the window's top left corner: 30 pixels from the right edge and 20 from the bottom
// of the 506 by 376 window.
const QPoint onGo{476, 356};
} // namespace

// Each test picks an environment that decides what the program finds as its opener, starts the
// program with it, presses "?" and then looks at the outside effects: the opener's log, the error
// box, the text box and the process's end.
class TestDesktopWebPage : public DesktopTest
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> openerDir;
    // Filled once before the first test and then only read. It serves as the whole PATH of the
    // no-browser rows.
    QTemporaryDir withoutBrowsers;

    // Needs openerDir, so call it only after startWithOpener has made the directory, or from there
    // on.
    QString logPath() const { return openerDir->filePath(u"opener.log"_s); }
    QString livedPath() const { return openerDir->filePath(u"lived"_s); }

    QStringList openerCalls() const
    {
        // The waits below poll this before the opener has run, so a log that does not exist yet
        // counts as no calls.
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        // Each call is one line. Skipping empty parts drops the piece after the last newline:
        // "a\n" gives one call, not two.
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    void startWithOpener(const QProcessEnvironment &opener)
    {
        // A new directory for every start: the old one is deleted with its log, so calls from an
        // earlier test or row are never counted.
        openerDir = std::make_unique<QTemporaryDir>();
        QProcessEnvironment environment = opener;
        environment.insert(u"OPENER_LOG"_s, logPath());
        environment.insert(u"OPENER_LIVED"_s, livedPath());
        startProgram({.environment = environment});
    }

    static QProcessEnvironment standIn(const QString &message = {}, int exitStatus = 0)
    {
        QProcessEnvironment environment;
        // OPENER_DIR comes first, so a program there hides one of the same name in the system's
        // directories, while everything else is still found.
        environment.insert(u"PATH"_s,
                           QStringLiteral(OPENER_DIR) + u':' + qEnvironmentVariable("PATH"));
        if (!message.isEmpty())
            environment.insert(u"OPENER_MESSAGE"_s, message);
        environment.insert(u"OPENER_EXIT"_s, QString::number(exitStatus));
        return environment;
    }

    // The real xdg-open, on a machine where no program opens web pages: every program of
    // /usr/bin is found but the browsers xdg-open would try.
    QProcessEnvironment noBrowser(const QString &desktopName) const
    {
        QProcessEnvironment environment;
        // The inherited PATH is left out on purpose: a browser in another of its directories would
        // be found and the rows would fail.
        environment.insert(u"PATH"_s, withoutBrowsers.path());
        if (!desktopName.isEmpty())
            environment.insert(u"XDG_CURRENT_DESKTOP"_s, desktopName);
        // GNOME's gio, with gvfs (which GNOME Shell brings along), first looks the page's host up,
        // which no test machine can: it would fail there, before it looks for a browser.
        environment.insert(u"GIO_USE_VFS"_s, u"local"_s);
        return environment;
    }

    void linkAllButBrowsers()
    {
        // Names are compared whole, so each variant needs its own entry: "links" does not keep out
        // "links2".
        static const QStringList browsers{u"x-www-browser"_s,
                                          u"www-browser"_s,
                                          u"firefox"_s,
                                          u"firefox-esr"_s,
                                          u"iceweasel"_s,
                                          u"seamonkey"_s,
                                          u"mozilla"_s,
                                          u"epiphany"_s,
                                          u"konqueror"_s,
                                          u"chromium"_s,
                                          u"chromium-browser"_s,
                                          u"google-chrome"_s,
                                          u"links2"_s,
                                          u"elinks"_s,
                                          u"links"_s,
                                          u"lynx"_s,
                                          u"w3m"_s};
        const QDir bin(u"/usr/bin"_s);
        // Links rather than copies, under the same names, so a lookup in the directory finds what
        // /usr/bin has, except the browsers.
        for (const QString &name : bin.entryList(QDir::Files | QDir::System)) {
            if (!browsers.contains(name))
                QFile::link(bin.filePath(name), QDir(withoutBrowsers.path()).filePath(name));
        }
    }

private slots:
    void initTestCase()
    {
        // The links must exist before any row uses noBrowser, and one set serves them all.
        linkAllButBrowsers();
        startDesktop();
    }

    void click_opensThePageOnce_andChangesNothingElse()
    {
        startWithOpener(standIn());
        desktop->keys(window, {u"alt+g"_s});
        const QByteArray insult = program->memoText();
        // Puts text in the box first, so that a press of "?" that cleared or replaced it would
        // show. An insult's first sentence has " et " before its last part.
        QVERIFY2(insult.contains(" et "), "the text box holds: " + insult);

        desktop->click(window, onGo);
        // The opener runs as a process of its own, so its line may come some time after the click.
        QVERIFY(waitUntil([&] { return openerCalls().size() == 1; }, reactionWaitMs));
        QCOMPARE(openerCalls(), QStringList{pageAddress});
        QCOMPARE(program->memoText(), insult);

        desktop->click(window, onGo);
        QVERIFY(waitUntil([&] { return openerCalls().size() == 2; }, reactionWaitMs));
        // The wait above ends as soon as two calls are seen. This pause gives a surplus third one
        // time to reach the log before the exact comparison.
        QTest::qWait(300);
        QCOMPARE(openerCalls(), QStringList({pageAddress, pageAddress}));
        QVERIFY(!QFile::exists(program->filePath(u"Insultes.txt"_s)));
    }

    void spaceOnFocusedButton_opensThePage()
    {
        startWithOpener(standIn());
        // From Génération: the text box, Quitter, then "?" (Copier/Sauver is still disabled).
        desktop->keys(window, {u"Tab"_s, u"Tab"_s, u"Tab"_s, u"space"_s});
        QVERIFY(waitUntil([&] { return openerCalls().size() == 1; }, reactionWaitMs));
        QCOMPARE(openerCalls(), QStringList{pageAddress});
        // An empty text box shows that the space did not press Génération, where the focus began.
        QCOMPARE(program->memoText(), QByteArray());
    }

    // Each row pairs an environment with the exact text of the error box it must lead to.
    void failingOpener_showsErrorBox_data()
    {
        QTest::addColumn<QProcessEnvironment>("opener");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no browser") << noBrowser({}) << u"Aucun navigateur web n'a été trouvé."_s;
        QTest::newRow("no browser on GNOME")
            << noBrowser(u"GNOME"_s) << u"Aucun navigateur web n'a été trouvé."_s;
        // The opener's own English message must not reach the user: the box holds only the French
        // sentence.
        QTest::newRow("the browser failed, in English")
            << standIn(u"Error: could not connect to the session\n"_s, 4)
            << u"Le navigateur web n'a pas pu ouvrir la page."_s;
        // Its status is 128 + 15 then.
        QProcessEnvironment killed = standIn();
        killed.insert(u"OPENER_SIGNAL"_s, u"TERM"_s);
        // The number is in hexadecimal: 128 + 15 = 143 = 0x8f.
        QTest::newRow("killed by a signal") << killed << u"Erreur OLE 0000008f."_s;
        QProcessEnvironment noOpener;
        // With no directory to search, not even xdg-open is found, which has to read differently
        // from a missing browser.
        noOpener.insert(u"PATH"_s, u"/nonexistent"_s);
        QTest::newRow("no opener at all")
            << noOpener
            << u"Aucun navigateur web n'a été trouvé : l'outil xdg-open manque, installez le "
               "paquet Debian xdg-utils."_s;
    }

    void failingOpener_showsErrorBox()
    {
        QFETCH(QProcessEnvironment, opener);
        QFETCH(QString, shown);
        startWithOpener(opener);
        desktop->click(window, onGo);
        QCOMPARE(program->errorBoxText(), shown);
        // The program goes on.
        desktop->keys(window, {u"alt+g"_s});
        QVERIFY(program->memoText().contains(" et "));
    }

    void quitting_neitherWaitsForNorStopsTheOpener()
    {
        QProcessEnvironment slow = standIn();
        slow.insert(u"OPENER_SLEEP"_s, u"3"_s);
        startWithOpener(slow);
        desktop->click(window, onGo);
        // Quit only once the opener has started and logged its call. Otherwise there might be no
        // opener yet to outlive the program.
        QVERIFY(waitUntil([&] { return openerCalls().size() == 1; }, reactionWaitMs));

        desktop->keys(window, {u"alt+q"_s});
        QVERIFY(program->process().waitForFinished(endWaitMs));
        QCOMPARE(program->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->process().exitCode(), 0);
        // The opener sleeps for 3 seconds before it leaves this file. Had the program waited for
        // it, the file would already be here.
        QVERIFY(!QFile::exists(livedPath()));
        // The file appearing now shows that quitting did not kill the opener. Eight seconds leave
        // ample room for its sleep of three.
        QVERIFY2(waitUntil([&] { return QFile::exists(livedPath()); }, 8000),
                 "the opener did not outlive the program");
    }
};

// No QGuiApplication is needed here: the windows belong to the program under test, which runs as a
// separate process.
QTEST_GUILESS_MAIN(TestDesktopWebPage)
#include "tst_desktop_webpage.moc"
