/*
 * Decides from the last character alone whether to add a full stop.
 */
#include "errormessage.h"

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
