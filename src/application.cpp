/*
 * Brings up the application object in stages: the argument list is built, a message handler starts
 * queueing what Qt says, then QApplication connects to the display. Once it is up, passed()
 * replays the queue through the earlier handler; a fatal message instead prints the failure and
 * ends the process. The queue and the earlier handler are file-wide, as a Qt message handler is a
 * plain function.
 */
#include "application.h"

#include "programname.h"
#include "startfailure.h"
#include "ui/accessibility.h"
#include "ui/buttontips.h"
#include "ui/programicon.h"
#include "ui/windowsystem.h"

#include <QScreen>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {
struct HeldMessage
{
    QtMsgType type;
    QString category;
    QString text;
};

QList<HeldMessage> &heldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
}

QtMessageHandler previousHandler = nullptr;

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        QStringList earlier;
        for (const HeldMessage &message : std::as_const(heldMessages()))
            earlier.append(message.text);
        std::fputs((startFailureMessage(earlier, text) + u"\n"_s).toUtf8().constData(), stderr);
        // Ends here because Qt aborts once a fatal message's handler returns; no destructors or
        // exit handlers run.
        std::_Exit(1);
    }
    heldMessages().append({type, QString::fromUtf8(context.category), text});
}
} // namespace

startup::QtArguments::QtArguments(char *programPath)
    : platform(preferredPlatform()), argv{programPath, nullptr, nullptr, nullptr}
{
    if (platform.isEmpty())
        return;
    // Static because QApplication keeps using argv after this constructor. With a platform argc
    // becomes 3, and argv[3] stays the closing null.
    static char platformOption[] = "-platform";
    argv[argc++] = platformOption;
    argv[argc++] = platform.data();
}

startup::DisplayCheck::DisplayCheck()
{
    previousHandler = qInstallMessageHandler(holdOrEnd);
}

void startup::DisplayCheck::passed()
{
    // Comes before the replay, which would otherwise be queued again.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::as_const(heldMessages())) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages().clear();
}

Application::Application(char *programPath) : QtArguments(programPath), QApplication(argc, argv)
{
    passed();
    setApplicationName(programName(applicationFilePath()));
    setDesktopFileName(u"org.uvk.algaradix"_s);
    setWindowIcon(programIcon(primaryScreen()->devicePixelRatio()));
    setStyle(new TooltipDelayStyle);
    installAccessibleRoles();
}
