// What the journal's bytes must be: the banner as written out once, by hand, in a fixture, and
// any text the way the journal encodes it.
#pragma once

#include "journal/windows1252.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The 20 banner lines, Windows-1252, each ended by CR LF.
inline QByteArray bannerBytes()
{
    QFile fixture(QStringLiteral(JOURNAL_BANNER));
    return fixture.open(QIODevice::ReadOnly) ? fixture.readAll() : QByteArray("<no fixture>");
}

inline QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    encodeWindows1252(text, bytes.data());
    return bytes;
}

// `lines` as the journal holds them.
inline QByteArray journalBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toWindows1252(line) + "\r\n";
    return bytes;
}
