/*
 * Expands every LF to CR LF; text already holding CR LF would get a second CR.
 */
#include "clipboardtext.h"

using namespace Qt::StringLiterals;

QString clipboardText(const QString &boxText)
{
    return QString(boxText).replace(u'\n', u"\r\n"_s);
}
