// Widget tests run inside an application set up as the program's own: its process settings, its
// error box, fonts, icon and styles.
#pragma once

#include "boxwatcher.h"
#include "startup.h"
#include "ui/application.h"
#include "ui/qtplatform.h"

#include <QApplication>
#include <QTest>

// Qt gets only the program's path; the rest of the command line is the test's.
#define ALGARADIX_WIDGET_TEST_MAIN(TestObject)                                                     \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        setUpProcess();                                                                            \
        setScaleRounding({});                                                                      \
        int qtArgumentCount = 1;                                                                   \
        QApplication app(qtArgumentCount, argv);                                                   \
        setUpApplication();                                                                        \
        failOnUnexpectedBoxes();                                                                   \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
