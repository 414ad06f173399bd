/*
 * Feeds openerFailureMessage() what an opener wrote and its exit status, and compares the French
 * message it returns. message_data() fills the table and Qt Test runs message() once per row, so
 * the column names and types must match in both.
 */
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
        QTest::newRow("command line refused")
            << QByteArray() << 1 << u"Erreur dans la ligne de commande"_s;
        QTest::newRow("no browser, xdg-open's own fallback")
            << QByteArray("/usr/bin/xdg-open: 882: w3m: not found\n"
                          "xdg-open: no method available for opening 'http://x/'\n")
            << 3 << u"Aucun navigateur web n'a été trouvé"_s;
        QTest::newRow("no browser, nothing said")
            << QByteArray() << 3 << u"Aucun navigateur web n'a été trouvé"_s;
        // Status 4 alone does not settle the message: this row and the kde-open one expect "no
        // browser", while "the browser failed" has the same 4, so the words of the output decide.
        QTest::newRow("no browser, gio (GNOME)")
            << QByteArray("gio: http://x/: Operation not supported\n") << 4
            << u"Aucun navigateur web n'a été trouvé"_s;
        QTest::newRow("no browser, kde-open (KDE)")
            << QByteArray("kde-open: No application to handle the URL http://x/\n") << 4
            << u"Aucun navigateur web n'a été trouvé"_s;
        QTest::newRow("the browser failed")
            << QByteArray("Error: could not connect to the session\n") << 4
            << u"Le navigateur web n'a pas pu ouvrir la page"_s;
        // A status with no message of its own ends up in hexadecimal on eight digits: 77 is 4 × 16
        // + 13, hence 0000004d.
        QTest::newRow("unknown status") << QByteArray("boom\n") << 77 << u"Erreur OLE 0000004d"_s;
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
