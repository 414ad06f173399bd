/*
 * Guards the built-in word tables against any slip in their text, since an insult is made of their
 * entries as they stand. Sizes, a few entries with unusual spelling and then every entry are
 * compared with expected values, the last from a separate list file. Each _data method supplies
 * the rows that the test of the same name runs on. Tables are numbered from 1 in the rows and the
 * list, but from 0 in builtInWordTables(); indexes within a table start at 0 in both.
 */
#include "generator/wordtables.h"
#include "support/journalbytes.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestWordTables : public QObject
{
    Q_OBJECT

private slots:
    void everyTable_hasItsCount()
    {
        const std::array<qsizetype, wordTableCount> counts{14, 15, 13, 18, 18, 13,
                                                           13, 15, 13, 13, 8,  15};
        qsizetype total = 0;
        for (int i = 0; i < wordTableCount; ++i) {
            QCOMPARE(builtInWordTables()[i].size(), counts[i]);
            total += counts[i];
        }
        // A second check on the expected counts themselves: a mistyped one would upset the sum.
        QCOMPARE(total, 168);
    }

    void trickyEntries_areExact_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("entry");
        QTest::newRow("first entry") << 1 << 0 << u"Sale"_s;
        QTest::newRow("apostrophe and comma") << 1 << 13 << u"Ta mère, c'est un"_s;
        QTest::newRow("diaeresis") << 2 << 1 << u"troudebaloïde"_s;
        QTest::newRow("digit") << 3 << 7 << u"qui chausse du 2"_s;
        QTest::newRow("hyphen and capitals") << 3 << 10 << u"QI-déficient"_s;
        QTest::newRow("elided ending") << 4 << 1 << u"tu n'es qu'"_s;
        QTest::newRow("grave accent")
            << 4 << 11 << u"ton nom dans le dico renvoie à la définition d'"_s;
        QTest::newRow("last of tableau4") << 4 << 17 << u"tu as le profil type d'"_s;
        QTest::newRow("cedilla") << 5 << 0 << u"un suceur de glaçons"_s;
        QTest::newRow("circumflex") << 5 << 14 << u"un abîme de rien tout vide"_s;
        QTest::newRow("hyphen") << 5 << 15 << u"un sous-développé du cortex"_s;
        QTest::newRow("feminine noun") << 6 << 12 << u"une crotte de nez"_s;
        QTest::newRow("qu'on") << 7 << 9 << u"qu'on ne trouve guère qu'au fond du bidet"_s;
        QTest::newRow("last of tableau8") << 8 << 14 << u"un pet foireux"_s;
        QTest::newRow("oe spelt as two letters") << 9 << 7 << u"écoeurant"_s;
        QTest::newRow("trailing space") << 10 << 0 << u"Retourne compter tes doigts, "_s;
        QTest::newRow("colon") << 10 << 10 << u"Répète après moi : moi"_s;
        QTest::newRow("capitalised nickname") << 11 << 6 << u"Tétard"_s;
        QTest::newRow("last entry") << 12 << 14 << u"tout laid"_s;
    }

    void trickyEntries_areExact()
    {
        QFETCH(int, table);
        QFETCH(int, index);
        QFETCH(QString, entry);
        // Row "last of tableau4" has table 4 and index 17, so it reads element 3 of the array and
        // the last of its 18 entries.
        QCOMPARE(builtInWordTables()[table - 1].at(index), entry);
    }

    // Every entry, against a list kept beside the tests.
    void everyEntry_matchesTheWordList_byteForByte_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("entry");
        QFile list(QStringLiteral(WORD_LIST));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        std::array<int, wordTableCount> counts{};
        while (!list.atEnd()) {
            // Removes just the newline. Trimming would also eat the space that ends the first
            // entry of tableau10. The list's last line needs its newline too, or it would lose a
            // letter.
            const QString line = QString::fromUtf8(list.readLine()).chopped(1);
            if (line.startsWith(u'#'))
                continue;
            // A line holds table, index and entry, parted by tabs; a blank line gives one field
            // and fails the check below.
            const QStringList fields = line.split(u'\t');
            QCOMPARE(fields.size(), 3);
            const int table = fields[0].toInt();
            const int index = fields[1].toInt();
            // Within a table the list must count 0, 1, 2 and so on, so a skipped, doubled or
            // misplaced line fails here.
            QCOMPARE(index, counts[table - 1]++);
            QTest::addRow("tableau%d[%d]", table, index) << table << index << fields[2];
        }
        // The rows cover only what the list holds; this finds entries that a table has beyond it.
        for (int i = 0; i < wordTableCount; ++i)
            QCOMPARE(builtInWordTables()[i].size(), counts[i]);
    }

    void everyEntry_matchesTheWordList_byteForByte()
    {
        QFETCH(int, table);
        QFETCH(int, index);
        QFETCH(QString, entry);
        QCOMPARE(toWindows1252(builtInWordTables()[table - 1].at(index)), toWindows1252(entry));
    }

    // The visible text has 28 characters, and the space at its end makes 29.
    void trailingSpaceEntry_is29Characters() { QCOMPARE(builtInWordTables()[9].at(0).size(), 29); }

    void noTable_holdsTheSameTextTwice()
    {
        // The set drops repeats, so a shorter set means a repeat. A text that occurs in two
        // different tables is not looked for.
        for (const WordTable &table : builtInWordTables())
            QCOMPARE(QSet<QString>(table.begin(), table.end()).size(), table.size());
    }
};

QTEST_GUILESS_MAIN(TestWordTables)
#include "tst_wordtables.moc"
