/*
 * Lays out the journal's text and turns it into bytes. The banner and the entry are first built as
 * lists of lines without line ends; encodedJournalLine() then encodes one line and ends it, and
 * encodedJournalBanner() joins the whole banner through it. A character that cannot be encoded
 * throws, so no partial bytes are returned.
 */
#include "journallines.h"

#include "maker.h"
#include "windows1252.h"

using namespace Qt::StringLiterals;

namespace {
const QString separator = QString(55, u'*');

QString boxRow(const QString &field)
{
    return u"     *"_s + field + u'*';
}

// A 42-character field with the text near its middle.
QString creditRow(const QString &text)
{
    constexpr int fieldWidth = 42;
    // The division rounds down, so an odd spare column goes to the right: 33 characters leave 9,
    // giving 4 before and 5 after. A text over 42 characters is not cut and would push the closing
    // star out.
    const qsizetype left = (fieldWidth - text.size()) / 2;
    return boxRow(QString(left, u' ') + text.leftJustified(fieldWidth - left));
}
} // namespace

QStringList journalBanner()
{
    const QString border = u"     "_s + QString(44, u'*');
    const QString empty = boxRow(QString(42, u' '));
    return {
        border,
        empty,
        u"     *                 ALGARADIX                *"_s,
        u"     *          (La Version Originale !)        *"_s,
        empty,
        u"     *              Rudoyance v1.0              *"_s,
        empty,
        u"     *                    par                   *"_s,
        empty,
        creditRow(makerName()),
        empty,
        creditRow(makerNotice()),
        empty,
        creditRow(makerSiteAddress() + u'/'),
        empty,
        border,
        QString(),
        QString(),
        separator,
        QString(),
    };
}

QStringList journalEntry(const Tvanne &v)
{
    // The two extra draws from tableau4 stand out of number order: partie13 goes before partie6,
    // and partie14 before partie8.
    return {
        v.partie1 + u' ' + v.partie2 + u' ' + v.partie3 + u", "_s,
        v.partie4 + u' ' + v.partie5 + u", "_s,
        v.partie13 + u' ' + v.partie6 + u' ' + v.partie7,
        u"et "_s + v.partie14 + u' ' + v.partie8 + u' ' + v.partie9 + u". "_s,
        QString(),
        v.partie10 + u' ' + v.partie11 + u' ' + v.partie12 + u".  "_s,
        u" "_s,
        separator,
        u" "_s,
    };
}

QByteArray encodedJournalLine(const QString &line)
{
    // Each UTF-16 unit becomes exactly one byte, so the size is known beforehand; the two extra
    // bytes take CR LF.
    QByteArray bytes(line.size() + 2, Qt::Uninitialized);
    char *out = bytes.data();
    encodeWindows1252(line, out);
    out[line.size()] = '\r';
    out[line.size() + 1] = '\n';
    return bytes;
}

QByteArray encodedJournalBanner()
{
    QByteArray bytes;
    for (const QString &line : journalBanner())
        bytes += encodedJournalLine(line);
    return bytes;
}
