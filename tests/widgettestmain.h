// Widget tests run inside the program's own application object, error box and fonts included.
#pragma once

#include "application.h"
#include "boxwatcher.h"
#include "processsetup.h"

#include <QTest>

// Use it once per test program, with the test class's name. The order matters: setUpProcess runs
// before the application object exists, and the test object is made after it and destroyed before
// it, so the test may own widgets. The value of qExec, zero when all passes, becomes the exit
// status.
#define ALGARADIX_WIDGET_TEST_MAIN(TestObject)                                                     \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        setUpProcess();                                                                            \
        Application app(argv[0]);                                                                  \
        failOnUnexpectedBoxes();                                                                   \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
