/*
 * Checks how an insult is put together: which word table fills each slot of a Tvanne, and what
 * text a set of drawn indexes gives. The slot tests go through the member pointers in drawOrder,
 * so they name no slot. The text test feeds fixed indexes to insultOf() and compares whole
 * sentences, which leaves chance out.
 */
#include "support/workedexample.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestComposition : public QObject
{
    Q_OBJECT

private slots:
    void newRecord_hasEmptySlots()
    {
        const Tvanne vanne;
        for (const SlotDraw &draw : drawOrder)
            QVERIFY((vanne.*draw.slot).isEmpty());
    }

    void drawOrder_fillsEachSlotOnceFromItsTable()
    {
        // Fourteen draws share twelve tables: table 3 serves the fourth draw and again the last
        // two.
        const Draws tables{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 3, 3};
        QSet<QString Tvanne::*> filled;
        for (std::size_t i = 0; i < drawOrder.size(); ++i) {
            QCOMPARE(drawOrder[i].table, tables[i]);
            filled.insert(drawOrder[i].slot);
        }
        QCOMPARE(filled.size(), 14);
    }

    void displayText_data()
    {
        QTest::addColumn<Draws>("indexes");
        QTest::addColumn<QString>("text");
        QTest::newRow("worked example")
            << Draws{4, 2, 0, 0, 2, 3, 3, 5, 1, 9, 2, 9, 6, 15}
            << u"Petit mollusque gluant, tu es un trieur de copeaux, tu vaux moins qu' une babiole "
               u"mondaine et tu ferais peur à un novembre de collection. \r\n\r\nMoi Tarzan, toi "
               u"Calamar creux."_s;
        // The tenth index, 0, picks an entry that itself ends in a space, ahead of the joining
        // one.
        QTest::newRow("trailing space makes two")
            << Draws{0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 16, 14}
            << u"Sale troudebaloïde déplumé, tu n'es qu' un suceur de glaçons, tu as le "
               u"sex-appeal d' une hyène inexistante et ta mère elle a pondu un résidu "
               u"pathologique. \r\n\r\nRetourne compter tes doigts,  Monstre de l'espace velu."_s;
    }

    void displayText()
    {
        QFETCH(Draws, indexes);
        QFETCH(QString, text);
        // The :: is needed, since this method's own name hides the function.
        QCOMPARE(::displayText(insultOf(indexes)), text);
    }
};

QTEST_GUILESS_MAIN(TestComposition)
#include "tst_composition.moc"
