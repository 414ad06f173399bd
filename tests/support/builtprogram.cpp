/*
 * Derives the data folder, the desktop entries and the desktop id from two paths that the build
 * compiles in as macros.
 */
#include "builtprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString builtBinary()
{
    return QStringLiteral(ALGARADIX_BINARY);
}

QString builtDataDir()
{
    return QDir::cleanPath(QFileInfo(builtBinary()).dir().filePath(u"../share/algaradix"_s));
}

QString desktopFilePath()
{
    return QStringLiteral(DESKTOP_FILE);
}

QString desktopFileEntry(const QString &key)
{
    QFile file(desktopFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // With the '=' in the prefix, the key Name passes over Name[fr]=; the first matching line
    // wins, whatever its group.
    const QString prefix = key + u'=';
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

QString desktopFileId()
{
    return QFileInfo(desktopFilePath()).completeBaseName();
}
