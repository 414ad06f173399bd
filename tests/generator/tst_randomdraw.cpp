/*
 * Checks the random source behind the insults: its range and spread over the real table sizes, its
 * repeatability, and the seed taken from the clock. Fixed seeds and fixed times keep the results
 * from depending on when the tests run.
 */
#include "generator/randomdraw.h"
#include "generator/wordtables.h"

#include <QTest>
#include <QTimeZone>

#include <vector>

class TestRandomDraw : public QObject
{
    Q_OBJECT

private slots:
    // With a fixed seed the run is the same every time, so the bounds below are stable.
    void longRun_reachesEveryEntryOfEveryTable_andIsPlausiblyUniform()
    {
        // One generator runs on through all the tables, so a change in one table's size shifts the
        // draws that later tables get.
        RandomDraw draw;
        draw.seed(20261215);
        constexpr int drawsPerEntry = 2000;
        for (const WordTable &table : builtInWordTables()) {
            const int bound = int(table.size());
            std::vector<int> hits(bound);
            for (int i = 0; i < bound * drawsPerEntry; ++i) {
                const int index = draw.below(bound);
                // Must come before the count below, which would otherwise write outside the
                // vector.
                QVERIFY2(index >= 0 && index < bound, qPrintable(QString::number(index)));
                ++hits[index];
            }
            double chiSquare = 0;
            for (int count : hits) {
                QVERIFY(count > 0);
                // With 2000 hits expected, a count of 2100 adds 100 * 100 / 2000 = 5. The cast to
                // double keeps small deviations from being cut to 0.
                chiSquare +=
                    double(count - drawsPerEntry) * (count - drawsPerEntry) / drawsPerEntry;
            }
            // At most 17 degrees of freedom: 45 lies far beyond the 99.9th percentile (40.8).
            QVERIFY2(chiSquare < 45, qPrintable(QString::number(chiSquare)));
        }
    }

    void sameSeed_givesSameDraws_otherSeedOthers()
    {
        RandomDraw a, b, c;
        a.seed(42);
        b.seed(42);
        c.seed(43);
        std::vector<int> fromA, fromB, fromC;
        // The draws are interleaved, so a state shared between the generators would make a and b
        // differ.
        for (int i = 0; i < 50; ++i) {
            fromA.push_back(a.below(18));
            fromB.push_back(b.below(18));
            fromC.push_back(c.below(18));
        }
        QCOMPARE(fromA, fromB);
        QVERIFY(fromA != fromC);
    }

    void timeOfDaySeed_isMillisecondsSinceMidnightUtc_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<uint>("seed");
        const QDate day(2026, 12, 16);
        QTest::newRow("midnight") << QDateTime(day, QTime(0, 0), QTimeZone::utc()) << 0u;
        QTest::newRow("last millisecond")
            << QDateTime(day, QTime(23, 59, 59, 999), QTimeZone::utc()) << 86'399'999u;
        QTest::newRow("another day, same time")
            << QDateTime(QDate(2001, 2, 3), QTime(0, 0, 1, 5), QTimeZone::utc()) << 1'005u;
        // 01:00 at one hour ahead is midnight UTC, hence 0; reading the local clock would give
        // 3,600,000.
        QTest::newRow("local time one hour ahead")
            << QDateTime(day, QTime(1, 0), QTimeZone(3600)) << 0u;
    }

    void timeOfDaySeed_isMillisecondsSinceMidnightUtc()
    {
        QFETCH(QDateTime, now);
        QFETCH(uint, seed);
        QCOMPARE(RandomDraw::timeOfDaySeed(now), seed);
    }
};

QTEST_GUILESS_MAIN(TestRandomDraw)
#include "tst_randomdraw.moc"
