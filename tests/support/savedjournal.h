// The journal as the desktop tests find it on the disk, once the program has saved.
#pragma once

#include "files.h"
#include "processes.h"

#include <QByteArrayList>

// The banner's lines, which a new journal starts with, and those of one saved insult.
constexpr qsizetype bannerLines = 20;
constexpr qsizetype entryLines = 9;

// The journal's lines, each with its CR LF; a last piece without one stays as it is.
inline QByteArrayList journalLinesOf(const QByteArray &bytes)
{
    QByteArrayList lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        const qsizetype next = end < 0 ? bytes.size() : end + 2;
        lines.append(bytes.mid(from, next - from));
        from = next;
    }
    return lines;
}

// The same of the journal at `path`; none where there is no journal.
inline QByteArrayList journalLines(const QString &path)
{
    return journalLinesOf(contentOf(path).value_or(QByteArray()));
}

// Waits until the journal at `path` holds `count` lines; whether it came to.
inline bool waitForJournalLines(const QString &path, qsizetype count)
{
    return waitUntil([&] { return journalLines(path).size() == count; }, reactionWaitMs);
}
