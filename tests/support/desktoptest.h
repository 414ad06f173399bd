// What every test of the program on an X desktop with openbox starts from: the desktop, started
// once for the test, and the program on it, started anew where a test asks.
#pragma once

#include "runningprogram.h"

#include <QObject>

class DesktopTest : public QObject
{
    Q_OBJECT

protected:
    // Starts the desktop; the test fails when it does not start. A test whose initTestCase()
    // sets more up calls it first.
    void startDesktop();
    // Starts the program anew; the test fails when its window never shows.
    void startProgram(const Launch &launch = {});

    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<RunningProgram> program;
    QString window; // the program's main window

private slots:
    void initTestCase() { startDesktop(); }
    void cleanup() { program.reset(); }
};
