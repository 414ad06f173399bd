// Algaradix: composes random joke insults, in French.
#include "application.h"
#include "errorbox.h"
#include "processsetup.h"
#include "ui/clipboardholder.h"
#include "ui/generateur.h"

int main(int, char *argv[])
{
    setUpProcess();
    Application app(argv[0]);
    try {
        TForm1 Form1;
        Form1.show();
        const int status = app.exec();
        handClipboardToHolder();
        return status;
    } catch (const std::exception &error) {
        showFatalErrorBox(error);
        return 1;
    }
}
