/*
 * Derives a name from a path alone, without touching the disk; a file name that starts with a full
 * stop gives an empty one.
 */
#include "programname.h"

QString programName(const QString &executablePath)
{
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}
