/*
 * Checks, row by row, the texts made for the user: an error with its closing full stop, a French
 * sentence drawn from what Qt said before it gave up, and a program name taken from a path. Each
 * test slot has the name of the function it tests and hides it, which is why the calls are written
 * with a leading "::".
 */
#include "messages.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    // The last character decides, by its code: above that of the full stop (0x2E), a full stop is
    // added; equal or below, the text stays as it is. So "/" (0x2F), "?" and letters get one,
    // while "-" (0x2D), "!", ")", a comma and a space do not.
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
        // With no last character to look at, the text stays empty.
        QTest::newRow("empty") << QString() << QString();
    }

    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(::errorBoxText(message), shown);
    }

    void startFailureMessage_data()
    {
        // This fatal text is the same whatever the cause, so the rows that use it can only be told
        // apart by the earlier messages.
        const QString gaveUp = u"This application failed to start because no Qt platform plugin "
                               u"could be initialized. Reinstalling the application may fix this "
                               u"problem.\n\nAvailable platform plugins are: xcb, wayland.\n"_s;
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QString>("fatal");
        QTest::addColumn<QString>("message");
        const QString cannotOpen = u"Algaradix ne peut pas ouvrir sa fenêtre : "_s;
        // The failed connection outweighs the "Could not load" line after it: the plugin was
        // there, the screen was not.
        QTest::newRow("no X display")
            << QStringList{u"could not connect to display :99"_s,
                           u"Could not load the Qt platform plugin \"xcb\" in \"\" even though it "
                           u"was found."_s}
            << gaveUp << cannotOpen + u"aucun écran X11 ou Wayland n'est disponible."_s;
        QTest::newRow("no Wayland compositor")
            << QStringList{u"Failed to create wl_display (No such file or directory)"_s,
                           u"Could not load the Qt platform plugin \"wayland\" in \"\" even "
                           u"though it was found."_s}
            << gaveUp << cannotOpen + u"aucun écran X11 ou Wayland n'est disponible."_s;
        QTest::newRow("plugin not installed")
            << QStringList{u"Could not find the Qt platform plugin \"wayland\" in \"\""_s} << gaveUp
            << cannotOpen + u"le module « wayland » de Qt n'est pas installé (paquet Debian "
                            u"qt6-wayland)."_s;
        // Same message as the row above with another plugin name, but no package is suggested for
        // it.
        QTest::newRow("plugin Debian has not")
            << QStringList{u"Could not find the Qt platform plugin \"directfb\" in \"\""_s}
            << gaveUp << cannotOpen + u"le module « directfb » de Qt n'est pas installé."_s;
        // The "Could not load" line is the one of the "no X display" row. Without a failed
        // connection before it, the plugin itself is to blame.
        QTest::newRow("plugin that does not load")
            << QStringList{u"From 6.5.0, xcb-cursor0 or libxcb-cursor0 is needed to load the Qt "
                           u"xcb platform plugin."_s,
                           u"Could not load the Qt platform plugin \"xcb\" in \"\" even though it "
                           u"was found."_s}
            << gaveUp
            << cannotOpen + u"le module « xcb » de Qt ne se charge pas ; réinstallez le paquet "
                            u"Debian libqt6gui6."_s;
        // The fatal text begins with "Could not find", as a missing plugin's message does, but
        // names no plugin. It is passed on without its line end, and the earlier message is left
        // out.
        QTest::newRow("any other cause")
            << QStringList{u"QStandardPaths: XDG_RUNTIME_DIR not set"_s}
            << u"Could not find DRM device!\n"_s
            << u"Algaradix ne peut pas démarrer : Could not find DRM device!"_s;
    }

    void startFailureMessage()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QString, fatal);
        QFETCH(QString, message);
        QCOMPARE(::startFailureMessage(earlier, fatal), message);
    }

    void programName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("installed command") << u"/usr/bin/algaradix"_s << u"algaradix"_s;
        // The folder and the extension go, the first letter stays as it is and the rest becomes
        // lower case: ALGARADIX.EXE gives Algaradix.
        QTest::newRow("upper case with extension") << u"C:/JEUX/ALGARADIX.EXE"_s << u"Algaradix"_s;
        // All that follows the first full stop is dropped, not just the last extension.
        QTest::newRow("cut at the first full stop") << u"/opt/Alga.radix.bin"_s << u"Alga"_s;
        QTest::newRow("first letter kept as it is") << u"algaRadiX"_s << u"algaradix"_s;
        QTest::newRow("accented letters") << u"/x/ÉCRIVAIN"_s << u"Écrivain"_s;
        // Only full stops in the file name count, so the folder must be taken off first.
        QTest::newRow("folder with a full stop") << u"/home/a.b/PROG"_s << u"Prog"_s;
        // Nothing stands before the first full stop, so the name is empty.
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
