// Algaradix: composes random joke insults, in French.
#include "errorbox.h"
#include "startup.h"
#include "ui/application.h"
#include "ui/clipboardholder.h"
#include "ui/generateur.h"
#include "ui/windowsystem.h"

#include <QApplication>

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
        // The window has closed, and is destroyed only after this: the copied insult outlives it.
        handClipboardToHolder();
        return status;
    } catch (const std::exception &error) {
        showFatalErrorBox(error);
        return 1;
    }
}
