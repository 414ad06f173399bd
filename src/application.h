// The application object: the program's name, icon, fonts and tooltip timing.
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

// Scales pixels only by whole factors (a 144-dpi screen gets 1, not 1.5): the window then draws
// its text in the bitmap strike that fits the rest, and lays itself out to match.
struct WholePixelScaling
{
    WholePixelScaling();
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
                    private startup::WholePixelScaling,
                    private startup::DisplayCheck,
                    public QApplication
{
public:
    explicit Application(char *programPath);
};
