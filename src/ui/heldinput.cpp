#include "heldinput.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

namespace {
bool inputHeld = false;
} // namespace

void answerWindowSystemOnly()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    inputHeld = true;
}

void deliverHeldInputSoon()
{
    if (!std::exchange(inputHeld, false))
        return;
    // Qt's X11 client keeps what it held back aside, and looks at it again only once something
    // wakes its loop: a new event from the X server, which may never come. Woken here, from the
    // window's own loop and no longer inside the save's command, the held input runs at once.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        QAbstractEventDispatcher::instance()->wakeUp();
        QCoreApplication::processEvents();
    });
}
