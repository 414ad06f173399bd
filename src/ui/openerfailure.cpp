#include "openerfailure.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
// The exit statuses xdg-open documents.
QString exitStatusText(int exitStatus)
{
    switch (exitStatus) {
    case 1:
        return u"Erreur dans la ligne de commande"_s;
    case 2:
        return u"Un des fichiers passés sur la ligne de commande n'existe pas"_s;
    case 3:
        return u"Un outil nécessaire est introuvable"_s;
    case 4:
        return u"L'action a échoué"_s;
    default:
        return u"Erreur OLE %1"_s.arg(uint(exitStatus), 8, 16, QChar(u'0'));
    }
}
} // namespace

QString openerFailureMessage(const QByteArray &errorOutput, int exitStatus)
{
    static const QRegularExpression trailing(u"[ \\r\\n.]+$"_s);
    const QString lastMessage =
        QString::fromLocal8Bit(errorOutput).remove(trailing).section(u'\n', -1).trimmed();
    return lastMessage.isEmpty() ? exitStatusText(exitStatus) : lastMessage;
}
