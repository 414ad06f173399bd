#include "processsetup.h"

#include "errorbox.h"

#include <QGuiApplication>

#include <csignal>

void setUpProcess()
{
    // Taken first, while the lowest descriptor numbers are free: the error box needs a few of
    // its own, also to say that a save found none left.
    reserveDescriptorsForErrorBox();
    // A journal that reaches the file-size limit then fails its write with EFBIG, which the
    // error box shows, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Pixels are scaled by whole factors only (a 144-dpi screen gets 1, not 1.5): the window then
    // draws its text in the bitmap strike that fits the screen, and lays itself out to match.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}
