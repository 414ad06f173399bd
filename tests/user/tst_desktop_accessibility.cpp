// What a screen reader is told of the real program, read from the accessibility bus as Orca
// would. Runs inside a D-Bus session of its own (dbus-run-session), where the bus starts itself.
#include "support/desktoptest.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDesktopAccessibility : public DesktopTest
{
    Q_OBJECT

    QString pushButton; // the role's name, as this version of at-spi says it

    // The accessible objects of the program's window named `window`, a line each.
    QStringList tree(const QString &window)
    {
        const QByteArray said =
            desktop->run(QStringLiteral(ATSPI_TREE), {u"algaradix"_s, window}, toolWaitMs);
        return QString::fromUtf8(said).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        startDesktop();
        if (QTest::currentTestFailed())
            return;
        pushButton = QString::fromUtf8(
            desktop->run(QStringLiteral(ATSPI_TREE), {u"--role-name"_s, u"PUSH_BUTTON"_s})
                .trimmed());
        QVERIFY(!pushButton.isEmpty());
    }

    void init()
    {
        QProcessEnvironment accessible;
        accessible.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        startProgram({.environment = accessible});
    }

    void window_isAFrame_andEveryControlSaysWhatItIs()
    {
        const QStringList objects = tree(u"UVK - L'algaradix v1.0"_s);
        QVERIFY2(!objects.isEmpty(), "nothing on the accessibility bus");
        QCOMPARE(objects.first(), u"frame | UVK - L'algaradix v1.0 | "_s);
        for (const QString &expected :
             {u"  label | Un chef un peu prise de tête ? | "_s,
              u"  label | http://vanneurs.test | "_s, u"  text | Insulte | "_s,
              u"  %1 | Génération de l'UVK | Cliquer ici pour générer une Insulte. | focused"_s.arg(
                  pushButton),
              u"  %1 | Quitter | Quitte le programme le temps d'une pause café."_s.arg(pushButton),
              u"  %1 | ? | Ouvre la page du site de l'auteur dans le navigateur"_s.arg(pushButton)})
            QVERIFY2(objects.contains(expected),
                     qPrintable(expected + u"\n in\n"_s + objects.join(u'\n')));
        // The bevel is a grouping, not another window.
        QVERIFY(objects.contains(u"  panel |  | "_s));
        QVERIFY(!objects.mid(1).join(u'\n').contains(u"frame |"_s));
    }

    void errorBox_isAnAlert_readsItsMessage_andFocusesOk()
    {
        QVERIFY(QDir().mkpath(program->filePath(u"Insultes.txt"_s)));
        desktop->keys(program->window(), {u"alt+g"_s, u"alt+c"_s});
        const QStringList objects = tree(u"algaradix"_s);
        QVERIFY2(!objects.isEmpty(), "no error box on the accessibility bus");
        QVERIFY2(objects.first().startsWith(u"alert | algaradix | "_s),
                 qPrintable(objects.first()));
        const QString all = objects.join(u'\n');
        QVERIFY2(all.contains(u"Accès au fichier refusé."_s), qPrintable(all));
        const auto okFocused = [this](const QString &object) {
            return object.trimmed() == u"%1 | OK |  | focused"_s.arg(pushButton);
        };
        QVERIFY2(std::any_of(objects.begin(), objects.end(), okFocused), qPrintable(all));
    }
};

QTEST_GUILESS_MAIN(TestDesktopAccessibility)
#include "tst_desktop_accessibility.moc"
