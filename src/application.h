// The application object: program name, fonts, and the error box every handler's error goes to.
#pragma once

#include <QApplication>

#include <exception>

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    // An error raised by any event handler ends that handler and lands here: the loop goes on.
    bool notify(QObject *receiver, QEvent *event) override;

    // Modal box titled with the program name; the focus goes back where it was.
    static void showError(const std::exception &error);

    // For a window that could not even be built: nothing is left to go back to.
    static void showFatalError(const std::exception &error);
};
