// The application object: the program's name, icon, fonts and tooltip timing.
#pragma once

#include <QApplication>

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
};
