// The real program on a real X desktop, driven by keyboard and mouse as a user would.
#include "support/contrast.h"
#include "support/desktoptest.h"
#include "support/savedjournal.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the running program from outside through X command-line tools, then judges it by its
// window's properties, its screenshots, the text in its box, its journal file and its exit status.
// A program is started before every test function and data row, so no row depends on keys an
// earlier one pressed. Tests that need a special environment or X resource start a second program
// themselves, once that setting is ready. Changes to the display outlive the program, so the tests
// that change the keyboard layout or the resources undo them before they end.
class TestDesktopWindow : public DesktopTest
{
    Q_OBJECT

    static bool isInsult(const QByteArray &text)
    {
        // The dot matches no newline, so each sentence has to sit on one line. "A, b, c et d.
        // \n\nE." matches; an empty box, a missing blank line or a first sentence without its
        // trailing space does not.
        static const QRegularExpression twoSentences(u"^.+, .+, .+ et .+\\. \\n\\n.+\\.$"_s);
        return twoSentences.match(QString::fromUtf8(text)).hasMatch();
    }

private slots:
    // Qt Test calls this before every test function and again for every data row.
    void init() { startProgram(); }

    // The tip of "?" shows just below the pointer resting on it, never elsewhere on the screen.
    void toolTip_showsByThePointer()
    {
        const QRect client = desktop->screenGeometry(window);
        // In the 506 by 376 client area, this point is 30 pixels from the right edge and 20 from
        // the bottom.
        const QPoint pointer = client.topLeft() + QPoint(476, 356);
        // Two moves, the first ending 5 pixels to the left, so that the pointer travels over the
        // window and doesn't just appear at its target.
        desktop->run(u"xdotool"_s, {u"mousemove"_s, QString::number(pointer.x() - 5),
                                    QString::number(pointer.y())});
        desktop->run(u"xdotool"_s,
                     {u"mousemove"_s, QString::number(pointer.x()), QString::number(pointer.y())});
        QRect tip;
        QVERIFY2(waitUntil(
                     [&] {
                         // The search gives the ids of all the process's visible windows, one to a
                         // line, the main window among them; any other id is taken for the
                         // tooltip.
                         const QStringList shown =
                             QString::fromLatin1(
                                 desktop->run(u"xdotool"_s,
                                              {u"search"_s, u"--onlyvisible"_s, u"--pid"_s,
                                               QString::number(program->process().processId())}))
                                 .split(u'\n', Qt::SkipEmptyParts);
                         for (const QString &id : shown) {
                             if (id != window)
                                 tip = desktop->screenGeometry(id);
                         }
                         // A default QRect is invalid, so polling goes on until a second window
                         // has been measured.
                         return tip.isValid();
                     },
                     reactionWaitMs),
                 "no tooltip showed");
        const QPoint offset = tip.topLeft() - pointer;
        // A tip 6 to the right and 20 below passes. A vertical offset of 0 or less fails, as the
        // tip would then cover the pointer or open above it.
        QVERIFY2(qAbs(offset.x()) <= 48 && offset.y() > 0 && offset.y() <= 48,
                 qPrintable(u"the tooltip at %1,%2, the pointer at %3,%4"_s.arg(tip.x())
                                .arg(tip.y())
                                .arg(pointer.x())
                                .arg(pointer.y())));
    }

    void start_showsWindowOfDesignedSize_withHintsThatKeepMaximise()
    {
        QCOMPARE(desktop->clientSize(window), QSize(506, 376));
        const QByteArray hints = desktop->run(u"xprop"_s, {u"-id"_s, window, u"WM_NORMAL_HINTS"_s});
        QVERIFY2(hints.contains("minimum size: 506 by 376"), hints);
        // No maximum: window managers offer maximise only to a window that may grow.
        QVERIFY2(!hints.contains("maximum size"), hints);
        const QByteArray actions =
            desktop->run(u"xprop"_s, {u"-id"_s, window, u"_NET_WM_ALLOWED_ACTIONS"_s});
        QVERIFY2(actions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ"), actions);
        const QByteArray windowClass = desktop->run(u"xprop"_s, {u"-id"_s, window, u"WM_CLASS"_s});
        // The quotes are part of the match, so a longer name that merely contains this one fails.
        QVERIFY2(windowClass.contains("\"algaradix\""), windowClass);
        // The icon that title bars, task lists and Alt+Tab show, at each of its sizes, drawn.
        const QString icon =
            QString::fromUtf8(desktop->run(u"xprop"_s, {u"-id"_s, window, u"_NET_WM_ICON"_s}));
        // xprop prints each icon as a heading with its size, followed by a drawing in characters.
        for (const QString &size : {u"16 x 16"_s, u"32 x 32"_s, u"48 x 48"_s})
            QVERIFY2(icon.contains(u"Icon (%1)"_s.arg(size)), qPrintable(icon.left(200)));
        // Keeps what follows the 48 x 48 heading. Without that heading section() would return the
        // whole text, which the loop above has ruled out.
        const QString largest = icon.section(u"Icon (48 x 48):"_s, -1);
        // What is left after blanks and line ends are taken away counts as drawn: more than 1152
        // of the 2304 pixels must be.
        const qsizetype drawn =
            largest.size() - largest.count(u' ') - largest.count(u'\t') - largest.count(u'\n');
        QVERIFY2(drawn > 48 * 48 / 2, qPrintable(u"%1 pixels of the icon drawn"_s.arg(drawn)));

        const QString shots = QDir::current().absoluteFilePath(u"screenshots"_s);
        QDir().mkpath(shots);
        desktop->screenshot(window, shots + u"/start.png"_s);
        desktop->keys(window, {u"alt+g"_s});
        QVERIFY(isInsult(program->memoText()));
        desktop->keys(window, {u"shift+Tab"_s});
        desktop->screenshot(window, shots + u"/insult.png"_s);
    }

    void generateKeys_showAnInsult_data()
    {
        // Rows without a Tab rely on where the keyboard focus is when the program has just
        // started.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("Alt+G") << QStringList{u"alt+g"_s};
        QTest::newRow("g on the focused button") << QStringList{u"g"_s};
        QTest::newRow("G on the focused button") << QStringList{u"shift+g"_s};
        QTest::newRow("g on Quitter") << QStringList{u"Tab"_s, u"Tab"_s, u"g"_s};
        QTest::newRow("Enter") << QStringList{u"Return"_s};
        QTest::newRow("Space") << QStringList{u"space"_s};
    }

    void generateKeys_showAnInsult()
    {
        QFETCH(QStringList, keys);
        desktop->keys(window, keys);
        const QByteArray text = program->memoText();
        QVERIFY2(isInsult(text), text);
    }

    void escape_pressesNothing()
    {
        desktop->keys(window, {u"Escape"_s});
        // Showing that nothing happens takes the full half second: waitForFinished() returns false
        // once the time is up.
        QVERIFY(!program->process().waitForFinished(500));
        QCOMPARE(program->memoText(), QByteArray());
        QCOMPARE(desktop->clientSize(window), QSize(506, 376));
    }

    void quitKeys_endWithStatusZero_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("Alt+Q") << QStringList{u"alt+q"_s};
        QTest::newRow("q on the focused button") << QStringList{u"q"_s};
        QTest::newRow("Q on the focused button") << QStringList{u"shift+q"_s};
        // Here the focus is in the box, where a plain q would be typed, as qInTextBox_isTyped()
        // checks; with Alt it has to quit.
        QTest::newRow("Alt+Q in the text box") << QStringList{u"Tab"_s, u"alt+q"_s};
    }

    void quitKeys_endWithStatusZero()
    {
        QFETCH(QStringList, keys);
        desktop->keys(window, keys);
        QVERIFY(program->endsWithStatusZero());
    }

    void closeButton_endsWithStatusZero()
    {
        // With -i the window is given by its id, not its title; -c asks it to close, as a title
        // bar's button does, and doesn't kill the process.
        desktop->run(u"wmctrl"_s, {u"-i"_s, u"-c"_s, window});
        QVERIFY(program->endsWithStatusZero());
    }

    void qInTextBox_isTyped()
    {
        program->clickInMemo();
        desktop->type(window, u"Qq"_s);
        QVERIFY(!program->process().waitForFinished(300));
        QCOMPARE(program->memoText(), QByteArray("Qq"));
        // The command key has to work while the focus is still in the text box.
        desktop->keys(window, {u"alt+g"_s});
        QVERIFY(isInsult(program->memoText()));
    }

    // Alt is a command key: with a letter that no enabled button takes, it types nothing in the
    // box (Copier/Sauver is still disabled), while AltGr's characters and the dead keys' are
    // typed as ever: a French keyboard's AltGr+E and ^ then E.
    void altWithALetterInTheTextBox_typesNothing()
    {
        program->clickInMemo();
        desktop->type(window, u"abc"_s);
        desktop->keys(window, {u"alt+c"_s, u"alt+x"_s, u"alt+z"_s, u"alt+shift+x"_s});
        QCOMPARE(program->memoText(), QByteArray("abc"));

        QVERIFY(desktop->succeeds(u"setxkbmap"_s, {u"fr"_s}));
        // A failed check returns from the function at once; the guard still puts the US layout
        // back for the tests that follow.
        const auto usLayout = qScopeGuard([&] { desktop->succeeds(u"setxkbmap"_s, {u"us"_s}); });
        program->clickInMemo();
        // End puts the caret after "abc", so the two new characters are appended: AltGr+E gives €,
        // the dead circumflex followed by e gives ê.
        desktop->keys(window, {u"End"_s, u"ISO_Level3_Shift+e"_s, u"dead_circumflex"_s, u"e"_s});
        QCOMPARE(QString::fromUtf8(program->memoText()), u"abc€ê"_s);
    }

    // With Qt's GTK integration, as on GNOME, Xfce, MATE and Cinnamon, the user's GTK theme gives
    // the colours. Light, dark or high contrast, the taglines and the bevel stay light on the
    // black window, the window keeps its size, and a save still works.
    void gtkThemes_keepTheWindowReadable_data()
    {
        QTest::addColumn<QString>("theme");
        for (const QString &theme :
             {u"Adwaita"_s, u"Adwaita:dark"_s, u"HighContrast"_s, u"HighContrastInverse"_s})
            QTest::newRow(qPrintable(theme)) << theme;
    }

    void gtkThemes_keepTheWindowReadable()
    {
        QFETCH(QString, theme);
        QProcessEnvironment desktopTheme;
        desktopTheme.insert(u"QT_QPA_PLATFORMTHEME"_s, u"gtk3"_s);
        desktopTheme.insert(u"GTK_THEME"_s, theme);
        // init() has already started a program without the theme; this one, with both variables
        // set, is the one under test.
        startProgram({.environment = desktopTheme});
        QCOMPARE(desktop->clientSize(window), QSize(506, 376));
        const QString shots = QDir::current().absoluteFilePath(u"screenshots"_s);
        QDir().mkpath(shots);
        // The colon of a theme's variant is kept out of the file name: "Adwaita:dark" is saved as
        // gtk-Adwaita-dark.png.
        const QString shot = shots + u"/gtk-%1.png"_s.arg(QString(theme).replace(u':', u'-'));
        QImage drawn;
        // Captures the image by reference, so it measures the latest screenshot taken by the loop
        // below.
        const auto mostContrast = [&](const QRect &area) {
            return mostContrastOnBlack(drawn, area);
        };
        // The taglines, and the bevel's sunken and lit edges, once drawn in whatever colour.
        const QRect label1(24, 56, 144, 13);
        // A contrast of 1 means nothing but black, so this polls until the first tagline has some
        // other colour. The result goes unchecked because the contrast limits below decide.
        waitUntil(
            [&] {
                desktop->screenshot(window, shot);
                drawn = QImage(shot).convertToFormat(QImage::Format_RGB32);
                return !drawn.isNull() && mostContrast(label1) > 1;
            },
            reactionWaitMs);
        const double least = leastReadableTagline(drawn);
        qInfo("the least readable tagline at %.2f to 1 against the black", least);
        QVERIFY2(least >= 4.5, qPrintable(u"a tagline is hard to read: %1 to 1"_s.arg(least)));
        // A strip one pixel wide and 20 high across the left edge; the next check takes the same
        // strip at the right edge, x = 488.
        QVERIFY2(mostContrast({16, 100, 1, 20}) >= 3, "the bevel's sunken edge is lost");
        QVERIFY2(mostContrast({488, 100, 1, 20}) >= 3, "the bevel's lit edge is lost");

        desktop->keys(window, {u"alt+g"_s, u"alt+c"_s});
        QVERIFY(
            waitForJournalLines(program->filePath(u"Insultes.txt"_s), bannerLines + entryLines));
    }

    void screenAt144Dpi_scalesTheWholeWindow()
    {
        const QStringList resources{u"-root"_s,
                                    u"-f"_s,
                                    u"RESOURCE_MANAGER"_s,
                                    u"8s"_s,
                                    u"-set"_s,
                                    u"RESOURCE_MANAGER"_s,
                                    u"Xft.dpi:\t144\n"_s};
        // Has to be set before the program starts, since the one from init() came up without it.
        QVERIFY(desktop->succeeds(u"xprop"_s, resources));
        startProgram();
        // Removed before the size is compared: a failed comparison would leave the function and
        // the resource would scale the programs of later tests.
        desktop->succeeds(u"xprop"_s, {u"-root"_s, u"-remove"_s, u"RESOURCE_MANAGER"_s});
        // MS Sans Serif's 20-pixel strike fits 144 dpi: the window grows by 20/13.
        QCOMPARE(desktop->clientSize(window), QSize(778, 578));
        desktop->screenshot(window, QDir::current().absoluteFilePath(u"screenshots/144dpi.png"_s));
    }

    void maximise_keepsEveryControlInPlace()
    {
        const QString before = program->filePath(u"before.png"_s);
        const QString after = program->filePath(u"after.png"_s);
        desktop->screenshot(window, before);
        QVERIFY(desktop->succeeds(u"wmctrl"_s, {u"-i"_s, u"-r"_s, window, u"-b"_s,
                                                u"add,maximized_vert,maximized_horz"_s}));
        // The window manager resizes the window in its own time, so the width is polled until it
        // reaches 1024; the second screenshot must not be taken earlier.
        QVERIFY(
            waitUntil([&] { return desktop->clientSize(window).width() == 1024; }, reactionWaitMs));
        QVERIFY(desktop->clientSize(window).height() > 376);
        desktop->screenshot(window, after);

        // Both images get the same pixel format, so that comparing them compares colours only.
        const QImage designed = QImage(before).convertToFormat(QImage::Format_RGB32);
        const QImage maximised = QImage(after).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(designed.size(), QSize(506, 376));
        // The top-left 506 by 376 pixels must be identical to the first screenshot: a control that
        // moved, stretched or was recentred by even one pixel fails.
        QCOMPARE(maximised.copy(designed.rect()), designed);
        // The added area is the window's black.
        QCOMPARE(maximised.pixelColor(800, 600), QColor(Qt::black));
    }
};

// The test opens no window of its own, so it runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestDesktopWindow)
#include "tst_desktop_window.moc"
