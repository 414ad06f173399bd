/*
 * Picks a French message from the opener's exit status. The error output counts only for status 4,
 * where it tells a missing browser from one that failed.
 */
#include "openerfailure.h"

using namespace Qt::StringLiterals;

namespace {
const QString noBrowser = u"Aucun navigateur web n'a été trouvé"_s;

// What gio, kde-open and xdg-open's own fallback say when no program opens web pages.
bool knowsNoBrowser(const QByteArray &errorOutput)
{
    for (const char *words : {"not supported", "no method available", "No application"}) {
        if (errorOutput.contains(words))
            return true;
    }
    return false;
}
} // namespace

QString openerFailureMessage(const QByteArray &errorOutput, int exitStatus)
{
    switch (exitStatus) {
    case 1:
        return u"Erreur dans la ligne de commande"_s;
    case 2:
        return u"Un des fichiers passés sur la ligne de commande n'existe pas"_s;
    case 3:
        return noBrowser;
    case 4:
        return knowsNoBrowser(errorOutput) ? noBrowser
                                           : u"Le navigateur web n'a pas pu ouvrir la page"_s;
    default:
        // Eight hexadecimal digits, padded with zeros: 127 gives 0000007f, and a negative status
        // wraps to its unsigned value, so -1 gives ffffffff.
        return u"Erreur OLE %1"_s.arg(uint(exitStatus), 8, 16, QChar(u'0'));
    }
}

QString missingOpenerMessage()
{
    return noBrowser + u" : l'outil xdg-open manque, installez le paquet Debian xdg-utils"_s;
}
