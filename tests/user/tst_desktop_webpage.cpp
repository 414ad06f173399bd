// The "?" button of the real program on an X desktop, with a stand-in for the desktop's opener.
#include "runningprogram.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {
const QString pageAddress = u"http://vanneurs.test/hello.html"_s;
const QPoint onGo{476, 356};
} // namespace

class TestDesktopWebPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<QTemporaryDir> openerDir;
    std::unique_ptr<RunningProgram> program;
    QString window;

    QString logPath() const { return openerDir->filePath(u"opener.log"_s); }

    QStringList openerCalls() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    void startProgram(const QProcessEnvironment &opener)
    {
        openerDir = std::make_unique<QTemporaryDir>();
        QProcessEnvironment environment = opener;
        environment.insert(u"OPENER_LOG"_s, logPath());
        program = std::make_unique<RunningProgram>(*desktop, environment);
        window = program->window();
        QVERIFY2(!window.isEmpty(), "the window never showed");
    }

    static QProcessEnvironment standIn(const QString &message = {}, int exitStatus = 0)
    {
        QProcessEnvironment environment;
        environment.insert(u"PATH"_s,
                           QStringLiteral(OPENER_DIR) + u':' + qEnvironmentVariable("PATH"));
        if (!message.isEmpty())
            environment.insert(u"OPENER_MESSAGE"_s, message);
        environment.insert(u"OPENER_EXIT"_s, QString::number(exitStatus));
        return environment;
    }

    // The error box's text, copied from the box as a user may, then the box closed.
    QString errorBoxText()
    {
        const QString box = desktop->waitForWindow(u"algaradix"_s);
        if (box.isEmpty())
            return u"<no error box>"_s;
        program->setClipboardSentinel();
        desktop->keys(box, {u"ctrl+c"_s});
        const QByteArray copied = program->newClipboard();
        desktop->keys(box, {u"Return"_s});
        waitUntil(
            [&] {
                return desktop
                    ->run(u"xdotool"_s,
                          {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^algaradix$"_s})
                    .isEmpty();
            },
            3000);
        return QString::fromUtf8(copied);
    }

private slots:
    void initTestCase()
    {
        desktop = std::make_unique<Desktop>();
        QVERIFY2(desktop->failure().isEmpty(), qPrintable(desktop->failure()));
    }

    void cleanup() { program.reset(); }

    void click_opensThePageOnce_andChangesNothingElse()
    {
        startProgram(standIn());
        desktop->keys(window, {u"alt+g"_s});
        const QByteArray insult = program->memoText();
        QVERIFY(insult.contains(" et "));

        desktop->click(window, onGo);
        QVERIFY(waitUntil([&] { return openerCalls().size() == 1; }, 5000));
        QCOMPARE(openerCalls(), QStringList{pageAddress});
        QCOMPARE(program->memoText(), insult);

        desktop->click(window, onGo);
        QVERIFY(waitUntil([&] { return openerCalls().size() == 2; }, 5000));
        QTest::qWait(300);
        QCOMPARE(openerCalls(), QStringList({pageAddress, pageAddress}));
        QVERIFY(!QFile::exists(program->filePath(u"Insultes.txt"_s)));
    }

    void spaceOnFocusedButton_opensThePage()
    {
        startProgram(standIn());
        // From Génération: the text box, Quitter, then "?" (Copier/Sauver is still disabled).
        desktop->keys(window, {u"Tab"_s, u"Tab"_s, u"Tab"_s, u"space"_s});
        QVERIFY(waitUntil([&] { return openerCalls().size() == 1; }, 5000));
        QCOMPARE(openerCalls(), QStringList{pageAddress});
        QCOMPARE(program->memoText(), QByteArray());
    }

    void failingOpener_showsErrorBox_data()
    {
        QTest::addColumn<QProcessEnvironment>("opener");
        QTest::addColumn<QString>("shown");
        QTest::newRow("its own message, trimmed")
            << standIn(u"Aucun navigateur trouvé. \n"_s, 3) << u"Aucun navigateur trouvé."_s;
        QTest::newRow("no message") << standIn({}, 3) << u"Un outil nécessaire est introuvable."_s;
        QProcessEnvironment noOpener;
        noOpener.insert(u"PATH"_s, u"/nonexistent"_s);
        QTest::newRow("no opener at all")
            << noOpener << QString::fromLocal8Bit(std::strerror(ENOENT)) + u'.';
    }

    void failingOpener_showsErrorBox()
    {
        QFETCH(QProcessEnvironment, opener);
        QFETCH(QString, shown);
        startProgram(opener);
        desktop->click(window, onGo);
        QCOMPARE(errorBoxText(), shown);
        // The program goes on.
        desktop->keys(window, {u"alt+g"_s});
        QVERIFY(program->memoText().contains(" et "));
    }

    void quitting_neitherWaitsForNorStopsTheOpener()
    {
        QProcessEnvironment slow = standIn();
        const QString pidFile = QDir::temp().filePath(u"algaradix-opener-%1.pid"_s.arg(getpid()));
        slow.insert(u"OPENER_SLEEP"_s, u"30"_s);
        slow.insert(u"OPENER_PID"_s, pidFile);
        startProgram(slow);
        desktop->click(window, onGo);
        QVERIFY(waitUntil([&] { return QFile(pidFile).size() > 0; }, 5000));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t opener = file.readAll().trimmed().toInt();
        QVERIFY(opener > 0);

        desktop->keys(window, {u"alt+q"_s});
        QVERIFY(program->process().waitForFinished(2000));
        QCOMPARE(program->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->process().exitCode(), 0);
        QCOMPARE(::kill(opener, 0), 0);
        ::kill(opener, SIGTERM);
        QFile::remove(pidFile);
    }
};

QTEST_GUILESS_MAIN(TestDesktopWebPage)
#include "tst_desktop_webpage.moc"
