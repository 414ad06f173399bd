/*
 * Brings up the desktop and then the program on it for a test, and turns a failure of either into
 * a failed check that says what was still running.
 */
#include "desktoptest.h"

#include <QTest>

using namespace Qt::StringLiterals;

void DesktopTest::startProgram(const Launch &launch)
{
    // Ends the old program first; the assignment alone would start the new one beside it.
    program.reset();
    program = std::make_unique<RunningProgram>(*desktop, launch);
    window = program->window();
    QProcess &process = program->process();
    QVERIFY2(!window.isEmpty(),
             qPrintable(process.state() == QProcess::Running
                            ? u"the window never showed; the program still runs; "_s +
                                  desktop->stateFor(process.processId())
                            : u"the window never showed; the program ended with status %1"_s.arg(
                                  process.exitStatus() == QProcess::NormalExit
                                      ? QString::number(process.exitCode())
                                      : u"crash"_s)));
}

void DesktopTest::startDesktop()
{
    desktop = std::make_unique<Desktop>();
    QVERIFY2(desktop->failure().isEmpty(), qPrintable(desktop->failure()));
}
