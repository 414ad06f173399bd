#include "ui/openerfailure.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestOpenerFailure : public QObject
{
    Q_OBJECT

private slots:
    void message_data()
    {
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QString>("message");
        QTest::newRow("trailing full stop, space and line break")
            << QByteArray("Aucun navigateur trouv\xc3\xa9. \n") << 3
            << u"Aucun navigateur trouvé"_s;
        QTest::newRow("last of several messages")
            << QByteArray("avertissement\nxdg-open: no method available for opening 'x'\n") << 3
            << u"xdg-open: no method available for opening 'x'"_s;
        QTest::newRow("ellipsis and blank lines")
            << QByteArray("Patientez...\r\n\r\n") << 4 << u"Patientez"_s;
        QTest::newRow("nothing said, tool missing")
            << QByteArray() << 3 << u"Un outil nécessaire est introuvable"_s;
        QTest::newRow("only spaces, action failed")
            << QByteArray(" \n ") << 4 << u"L'action a échoué"_s;
        QTest::newRow("unknown status") << QByteArray() << 77 << u"Erreur OLE 0000004d"_s;
    }

    void message()
    {
        QFETCH(QByteArray, errorOutput);
        QFETCH(int, exitStatus);
        QFETCH(QString, message);
        QCOMPARE(openerFailureMessage(errorOutput, exitStatus), message);
    }
};

QTEST_GUILESS_MAIN(TestOpenerFailure)
#include "tst_openerfailure.moc"
