// The program as its Debian package installs it, started on an X desktop. The package check
// runs it with PACKAGED_ALGARADIX naming the binary unpacked from the package.
#include "support/runningprogram.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPackagedProgram : public QObject
{
    Q_OBJECT

private slots:
    void packagedBinary_showsItsWindow_andQuitsWithAltQ()
    {
        const QString binary = qEnvironmentVariable("PACKAGED_ALGARADIX");
        QVERIFY2(!binary.isEmpty(), "PACKAGED_ALGARADIX names no binary");
        Desktop desktop;
        QVERIFY2(desktop.failure().isEmpty(), qPrintable(desktop.failure()));
        RunningProgram program(desktop, {.binary = binary});
        QVERIFY2(!program.window().isEmpty(), "the window never showed");
        QCOMPARE(desktop.clientSize(program.window()), QSize(506, 376));
        desktop.keys(program.window(), {u"alt+q"_s});
        QVERIFY(program.endsWithStatusZero());
    }
};

QTEST_GUILESS_MAIN(TestPackagedProgram)
#include "tst_packaged_program.moc"
