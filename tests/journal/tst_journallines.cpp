/*
 * Checks the text a journal is made of, in memory and without opening a file: the entry for one
 * insult, the banner, the conversion to Windows-1252, the error messages and the clipboard form.
 * Whole texts are compared with fixtures or literals, while the banner's credits are checked by
 * their position. Two tests take their rows from the slot of the same name ending in _data,
 * matched by column name. The class has no fields, so the tests can run in any order.
 */
#include "journal/clipboardtext.h"
#include "journal/journalfile.h"
#include "journal/journallines.h"
#include "maker.h"
#include "support/journalbytes.h"
#include "support/workedexample.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestJournalLines : public QObject
{
    Q_OBJECT

private slots:
    void entry_ofWorkedExample_isItsNineLines()
    {
        QCOMPARE(journalBytes(journalEntry(workedExample())), workedExampleEntryBytes);
        // The same lines through the encoder that a save uses. It is called once per line, so each
        // call has to supply that line's own CR LF for the sum to match.
        QByteArray encoded;
        for (const QString &line : journalEntry(workedExample()))
            encoded += encodedJournalLine(line);
        QCOMPARE(encoded, workedExampleEntryBytes);
    }

    // The banner's bytes, as the hand-written fixture has them.
    void encodedBanner_isTheFixturesBytes() { QCOMPARE(encodedJournalBanner(), bannerBytes()); }

    void banner_isTwentyLinesInABoxOf49Characters()
    {
        const QStringList banner = journalBanner();
        QCOMPARE(banner.size(), 20);
        // Five spaces and 44 stars make 49 characters; an empty row reaches the same width as 5 +
        // 1 + 42 + 1.
        const QString border = u"     "_s + QString(44, u'*');
        const QString emptyRow = u"     *"_s + QString(42, u' ') + u'*';
        QCOMPARE(banner[0], border);
        QCOMPARE(banner[15], border);
        for (int row : {1, 4, 6, 8, 10, 12, 14})
            QCOMPARE(banner[row], emptyRow);
        QCOMPARE(banner[2], u"     *                 ALGARADIX                *"_s);
        QCOMPARE(banner[3], u"     *          (La Version Originale !)        *"_s);
        QCOMPARE(banner[5], u"     *              Rudoyance v1.0              *"_s);
        QCOMPARE(banner[7], u"     *                    par                   *"_s);
        // Rows 9, 11 and 13 hold the credits: here only their width is checked, their text in
        // banner_centresTheCredits.
        for (int row = 0; row < 16; ++row)
            QCOMPARE(banner[row].size(), 49);
        QCOMPARE(banner.mid(16), QStringList({{}, {}, QString(55, u'*'), {}}));
    }

    void banner_centresTheCredits_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("credit");
        QTest::newRow("name") << 9 << makerName();
        QTest::newRow("notice") << 11 << makerNotice();
        QTest::newRow("web address") << 13 << makerSiteAddress() + u'/';
    }

    void banner_centresTheCredits()
    {
        QFETCH(int, row);
        QFETCH(QString, credit);
        QVERIFY(credit.startsWith(u"http://"_s) || row != 13);
        // Skips the five-space margin and the left star, leaving the 42 characters between the
        // stars.
        const QString field = journalBanner()[row].mid(6, 42);
        QCOMPARE(field.trimmed(), credit);
        const qsizetype left = field.indexOf(credit);
        const qsizetype right = 42 - left - credit.size();
        // An odd remainder cannot be split evenly: 3 characters leave 39 spaces, so 19 and 20
        // pass. An empty credit fails, since left would be 0.
        QVERIFY2(left >= 1 && right >= 1 && qAbs(left - right) <= 1, qPrintable(field));
    }

    void windows1252_givesSingleBytes_andRefusesTheRest()
    {
        // œ and € have no Latin-1 byte, so a plain Latin-1 conversion would fail here.
        QCOMPARE(toWindows1252(u"à é œ € ©"_s), QByteArray("\xe0 \xe9 \x9c \x80 \xa9"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, toWindows1252(u"cœur ✓"_s));
    }

    void errorMessages_followTheCause_data()
    {
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QString>("message");
        QTest::newRow("ENOENT") << ENOENT << u"Fichier introuvable"_s;
        QTest::newRow("ENOTDIR") << ENOTDIR << u"Nom de fichier incorrect"_s;
        QTest::newRow("ELOOP") << ELOOP << u"Nom de fichier incorrect"_s;
        QTest::newRow("EMFILE") << EMFILE << u"Trop de fichiers ouverts"_s;
        QTest::newRow("ENFILE") << ENFILE << u"Trop de fichiers ouverts"_s;
        QTest::newRow("EACCES") << EACCES << u"Accès au fichier refusé"_s;
        QTest::newRow("EROFS") << EROFS << u"Accès au fichier refusé"_s;
        QTest::newRow("EISDIR") << EISDIR << u"Accès au fichier refusé"_s;
        // Causes without wording of their own show the errno value, 28 for ENOSPC on Linux.
        QTest::newRow("ENOSPC") << ENOSPC << u"Erreur E/S 28"_s;
        QTest::newRow("EIO") << EIO << u"Erreur E/S 5"_s;
    }

    void errorMessages_followTheCause()
    {
        QFETCH(int, errorNumber);
        QFETCH(QString, message);
        QCOMPARE(journalErrorMessage(errorNumber), message);
        QCOMPARE(QString::fromUtf8(JournalError(errorNumber).what()), message);
    }

    void clipboardText_endsLinesWithCrLf()
    {
        // The empty line keeps its own ending, and none is added after the last line.
        QCOMPARE(clipboardText(u"a\n\nb"_s), u"a\r\n\r\nb"_s);
    }
};

QTEST_GUILESS_MAIN(TestJournalLines)
#include "tst_journallines.moc"
