#include "errormessage.h"
#include "programname.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << u"Accès au fichier refusé"_s << u"Accès au fichier refusé."_s;
        QTest::newRow("digit") << u"Erreur E/S 28"_s << u"Erreur E/S 28."_s;
        QTest::newRow("question mark") << u"Vraiment ?"_s << u"Vraiment ?."_s;
        QTest::newRow("colon") << u"Cause :"_s << u"Cause :."_s;
        QTest::newRow("slash, just above the full stop") << u"E/"_s << u"E/."_s;
        QTest::newRow("full stop") << u"Fini."_s << u"Fini."_s;
        QTest::newRow("exclamation mark") << u"Zut !"_s << u"Zut !"_s;
        QTest::newRow("parenthesis") << u"(code 3)"_s << u"(code 3)"_s;
        QTest::newRow("comma") << u"un,"_s << u"un,"_s;
        QTest::newRow("hyphen, just below the full stop") << u"a-"_s << u"a-"_s;
        QTest::newRow("space") << u"Erreur "_s << u"Erreur "_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(::errorBoxText(message), shown);
    }

    void programName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("installed command") << u"/usr/bin/algaradix"_s << u"algaradix"_s;
        QTest::newRow("upper case with extension") << u"C:/JEUX/ALGARADIX.EXE"_s << u"Algaradix"_s;
        QTest::newRow("cut at the first full stop") << u"/opt/Alga.radix.bin"_s << u"Alga"_s;
        QTest::newRow("first letter kept as it is") << u"algaRadiX"_s << u"algaradix"_s;
        QTest::newRow("accented letters") << u"/x/ÉCRIVAIN"_s << u"Écrivain"_s;
        QTest::newRow("folder with a full stop") << u"/home/a.b/PROG"_s << u"Prog"_s;
        QTest::newRow("starts with a full stop") << u"/tmp/.cache"_s << QString();
    }

    void programName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(::programName(path), name);
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
