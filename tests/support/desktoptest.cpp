#include "desktoptest.h"

#include <QTest>

void DesktopTest::startProgram(const Launch &launch)
{
    program.reset();
    program = std::make_unique<RunningProgram>(*desktop, launch);
    window = program->window();
    QVERIFY2(!window.isEmpty(), "the window never showed");
}

void DesktopTest::startDesktop()
{
    desktop = std::make_unique<Desktop>();
    QVERIFY2(desktop->failure().isEmpty(), qPrintable(desktop->failure()));
}
