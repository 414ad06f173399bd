// The real program where Qt cannot start: one line in French that says why, and status 1.
#include "support/isolatedenvironment.h"
#include "support/patience.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The failure ends the whole process, so the program runs as a child, and its exit code and
// standard error are examined. Each run starts from isolatedEnvironment() and adds only the
// settings it needs.
class TestStartFailure : public QObject
{
    Q_OBJECT

private slots:
    void failedStart_saysWhyInFrench_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("said");
        const QString cannotOpen = u"Algaradix ne peut pas ouvrir sa fenêtre : "_s;
        const QString noDisplay = cannotOpen + u"aucun écran X11 ou Wayland n'est disponible.\n"_s;
        // No setting is added, so this row relies on isolatedEnvironment() naming no display.
        QTest::newRow("no display at all") << QStringList{} << noDisplay;
        QTest::newRow("an X display that is gone") << QStringList{u"DISPLAY=:99"_s} << noDisplay;
        QTest::newRow("a Wayland socket that is gone")
            << QStringList{u"QT_QPA_PLATFORM=wayland"_s, u"WAYLAND_DISPLAY=algaradix-nowhere"_s}
            << noDisplay;
        QTest::newRow("a platform not installed")
            << QStringList{u"QT_QPA_PLATFORM=directfb"_s}
            << cannotOpen + u"le module « directfb » de Qt n'est pas installé.\n"_s;
        // Both plugin paths lead to an empty folder. The sentence must still be about the display:
        // Qt has to find its own wayland plugin besides those paths, or the module would be
        // reported as missing.
        QTest::newRow("an empty plugin path beside Qt's own")
            << QStringList{u"QT_QPA_PLATFORM=wayland"_s, u"QT_PLUGIN_PATH=@empty"_s,
                           u"QT_QPA_PLATFORM_PLUGIN_PATH=@empty"_s,
                           u"WAYLAND_DISPLAY=algaradix-nowhere"_s}
            << noDisplay;
    }

    void failedStart_saysWhyInFrench()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, said);
        const QTemporaryDir empty;
        // A new runtime folder holds no Wayland socket, so the program cannot reach the compositor
        // of whoever runs the test.
        QTemporaryDir runtime;
        QProcessEnvironment environment = isolatedEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        for (const QString &setting : std::as_const(settings)) {
            // Cuts at the first "=" only: "DISPLAY=:99" gives DISPLAY and ":99", and a value may
            // itself contain "=". "@empty" stands for a folder whose path is known only now.
            environment.insert(setting.section(u'=', 0, 0),
                               setting.section(u'=', 1).replace(u"@empty"_s, empty.path()));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ALGARADIX_BINARY), {});
        // Also false when the binary could not be started at all.
        QVERIFY(program.waitForFinished(endWaitMs));
        // An abort would count as a crash, and the exit code would then mean nothing.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // The whole output is compared, so a message of Qt's own beside the sentence would fail
        // the test.
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), said);
    }

    // What Qt said goes after the French sentence when it is none of the causes above.
    void otherCause_showsQtsOwnText()
    {
        QProcessEnvironment environment = isolatedEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"eglfs"_s);
        environment.insert(u"QT_QPA_EGLFS_INTEGRATION"_s, u"algaradix-none"_s);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ALGARADIX_BINARY), {});
        QVERIFY(program.waitForFinished(endWaitMs));
        QCOMPARE(program.exitCode(), 1);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(said.startsWith(u"Algaradix ne peut pas démarrer : "_s), qPrintable(said));
        // Qt's wording is not fixed here. The French opening takes 33 characters, so more than 40
        // means that a text follows it, and a single line end means that it all fits on one line.
        QVERIFY2(said.size() > 40 && said.count(u'\n') == 1, qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(TestStartFailure)
#include "tst_startfailure.moc"
