#include "application.h"

#include "programname.h"
#include "ui/buttontips.h"
#include "ui/fonts.h"

#include <QIcon>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(programName(applicationFilePath()));
    setDesktopFileName(u"org.uvk.algaradix"_s);
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(u":/icons/algaradix-%1.png"_s.arg(size));
    setWindowIcon(icon);
    setStyle(new TooltipDelayStyle);
    registerWindowFonts();
}
