// Where every error raised by an event handler ends up: the error box.
#pragma once

#include <QObject>

#include <exception>
#include <functional>

// The box needs descriptors of its own (its pixels' shared memory, fonts), also when an error
// came from having none left: takes a few in reserve, which every box gives back while it shows.
void reserveDescriptorsForErrorBox();

// Modal box titled with the program name; the focus goes back where it was. The loop goes on.
void showErrorBox(const QString &message);
void showErrorBox(const std::exception &error);

// For a window that could not even be built: nothing is left to go back to.
void showFatalErrorBox(const std::exception &error);

// Runs an event handler; an error it raises ends it and is shown in the error box. Errors are
// caught here, before they reach Qt's own code, which is not built to let them pass. A handler
// called while another runs does nothing.
void runHandler(const std::function<void()> &handler);

template <class Sender, class Signal, class Window>
void connectHandler(Sender *sender, Signal signal, Window *window, void (Window::*handler)())
{
    QObject::connect(sender, signal, window, [window, handler] {
        runHandler([window, handler] { (window->*handler)(); });
    });
}
