#include "startup.h"

#include "errorbox.h"
#include "messages.h"

#include <csignal>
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
        std::_Exit(1);
    }
    heldMessages().append({type, QString::fromUtf8(context.category), text});
}
} // namespace

void setUpProcess()
{
    // Taken first, while the lowest descriptor numbers are free: the error box needs a few of
    // its own, also to say that a save found none left.
    reserveDescriptorsForErrorBox();
    // A journal that reaches the file-size limit then fails its write with EFBIG, which the
    // error box shows, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

QtArguments::QtArguments(char *programPath, const QByteArray &platform)
    : m_platform(platform), m_values{programPath, nullptr, nullptr, nullptr}
{
    if (m_platform.isEmpty())
        return;
    static char platformOption[] = "-platform";
    m_values[m_count++] = platformOption;
    m_values[m_count++] = m_platform.data();
}

void holdQtMessages()
{
    previousHandler = qInstallMessageHandler(holdOrEnd);
}

void releaseQtMessages()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::as_const(heldMessages())) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages().clear();
}
