// Algaradix: composes random joke insults, in French.
#include "errorbox.h"
#include "startup.h"
#include "ui/application.h"
#include "ui/clipboardholder.h"
#include "ui/generateur.h"
#include "ui/qtplatform.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {
// Ends the process where Qt's platform may hang as it shuts down, or, destroying the window, race
// with its own threads (Wayland). The window is left standing: ~TForm1() and FormDestroy() never
// run, nor does any other destructor. Every insult is saved and synced by then, and the clipboard
// is with its holder: nothing is left that the shutting down would keep.
[[noreturn]] void endBeforeQtShutsDown(int status)
{
#ifdef __SANITIZE_ADDRESS__
    // The leak check would have run at exit.
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    ::_exit(status);
}
} // namespace

int main(int, char *argv[])
{
    setUpProcess();
    const QByteArray platform = preferredPlatform();
    setScaleRounding(platform);
    QtArguments arguments(argv[0], platform);
    holdQtMessages();
    QApplication app(arguments.count(), arguments.values());
    releaseQtMessages();
    setUpApplication();
    try {
        TForm1 Form1;
        Form1.show();
        const int status = app.exec();
        // The window has closed, and is not destroyed yet: the copied insult outlives it.
        handClipboardToHolder();
        // On Wayland the program ends here, its window never destroyed.
        if (!windowSystem().shutsDownSafely())
            endBeforeQtShutsDown(status);
        // On X11 and offscreen, ~TForm1() runs FormDestroy(), then Qt shuts down.
        return status;
    } catch (const std::exception &error) {
        showFatalErrorBox(error);
        return 1;
    }
}
