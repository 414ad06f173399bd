// The application object: the program's name, icon, tooltip timing and accessible roles.
#pragma once

#include <QApplication>

namespace startup {
// What Qt is given of the command line: the program's path, and the platform when the program
// chose one. The program reads no options, and Qt's own (-qwindowtitle, -name, -stylesheet…) must
// not change it behind its back.
struct QtArguments
{
    explicit QtArguments(char *programPath);
    QByteArray platform;
    int argc = 1;
    char *argv[4];
};

// Holds back what Qt says while it connects to the display. Should that fail, the user reads one
// line in French that says why, and the program ends with status 1.
class DisplayCheck
{
    Q_DISABLE_COPY_MOVE(DisplayCheck)

public:
    DisplayCheck();
    // Once the display answers: what Qt said goes out as it would have.
    void passed();
};
} // namespace startup

// Base classes are built in this order: the arguments and the check exist before Qt starts.
class Application : private startup::QtArguments,
                    private startup::DisplayCheck,
                    public QApplication
{
public:
    explicit Application(char *programPath);
};
