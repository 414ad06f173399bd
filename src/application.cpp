#include "application.h"

#include "errormessage.h"
#include "programname.h"
#include "ui/buttontips.h"
#include "ui/fonts.h"

#include <QIcon>
#include <QMessageBox>
#include <QPointer>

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

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(error);
        return true;
    }
}

void Application::showError(const std::exception &error)
{
    const QPointer<QWidget> hadFocus = focusWidget();
    QMessageBox box(QMessageBox::Critical, applicationName(),
                    errorBoxText(QString::fromUtf8(error.what())), QMessageBox::Ok,
                    activeWindow());
    box.exec();
    if (hadFocus) {
        hadFocus->activateWindow();
        hadFocus->setFocus();
    }
}

void Application::showFatalError(const std::exception &error)
{
    QMessageBox::critical(nullptr, u"Erreur d'application"_s, QString::fromUtf8(error.what()));
}
