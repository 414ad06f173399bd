/*
 * Drives a TForm1 window as its user would, by clicks, keys and pointer, and checks what it shows
 * against the design, the built-in word tables and the global record vanne. QtTest calls init
 * before each test function, and before each row of one with data, so each starts from a new
 * window that cleanup then destroys. Controls are looked up by object name in the window that form
 * holds at that moment. The functions ending in _data supply the rows that their namesakes fetch.
 * Tests that need a fixed start time replace the window with one given its own clock.
 */
#include "support/contrast.h"
#include "support/patience.h"
#include "support/widgettestmain.h"
#include "support/windowcontrols.h"

#include "generator/composition.h"
#include "ui/generateur.h"
#include "ui/windowdesign.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimeZone>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {
// What a key does to the window.
enum class KeyEffect { Generates, Types, Quits, Nothing };
} // namespace

// Lets a KeyEffect travel in a QVariant, as the values of a test column do. The macro has to stand
// outside any namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(KeyEffect)

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    QTemporaryDir workDir; // where the copy command's journal goes

    // Looked up anew at each call, since tests replace the window while they run: a pointer kept
    // across form.reset() would dangle.
    QPlainTextEdit *memo() const { return controlOf<QPlainTextEdit>(*form, u"Memo1"_s); }
    QPushButton *button(const QString &name) const { return controlOf<QPushButton>(*form, name); }

private slots:
    // Runs once, before the first window exists. Whatever the program writes under a relative name
    // then lands in the temporary directory, which QTemporaryDir removes when the test object
    // goes.
    void initTestCase() { QVERIFY(QDir::setCurrent(workDir.path())); }

    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        // Focus and mnemonics work only in the active window, so no test may press a key before
        // this wait is over.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // A test may already have destroyed its window, as closing_freesTablesAndRecord does:
    // resetting an empty pointer does nothing.
    void cleanup() { form.reset(); }

    void window_hasItsCaptionSizeAndBlackBackground()
    {
        QCOMPARE(form->windowTitle(), u"UVK - L'algaradix v1.0"_s);
        QCOMPARE(form->size(), QSize(506, 376));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));
        // The smallest size is the designed one and the largest lies beyond it: the window may
        // grow but not shrink.
        QCOMPARE(form->minimumSize(), QSize(506, 376));
        QVERIFY(form->maximumSize().width() > 506);
    }

    void controls_sitWhereDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // How far the width and the height may each stray from the design, either way. The top
        // left corner has no such allowance.
        QTest::addColumn<QSize>("tolerance");
        // Labels size themselves to their text. Wine's MS Sans Serif draws a few glyphs a pixel
        // wider than the original, and Comic Neue, standing in for Comic Sans MS, is smaller.
        const QSize exact(0, 0);
        const QSize tagline(2, 0);
        QTest::newRow("lblTitre") << u"lblTitre"_s << QRect(176, 0, 130, 28) << QSize(10, 6);
        QTest::newRow("Label1") << u"Label1"_s << QRect(24, 56, 144, 13) << tagline;
        QTest::newRow("Label2") << u"Label2"_s << QRect(24, 72, 131, 13) << tagline;
        QTest::newRow("Label3") << u"Label3"_s << QRect(24, 96, 443, 13) << tagline;
        QTest::newRow("Label4") << u"Label4"_s << QRect(24, 128, 283, 13) << tagline;
        QTest::newRow("Label6") << u"Label6"_s << QRect(24, 152, 326, 13) << QSize(3, 0);
        QTest::newRow("Label7") << u"Label7"_s << QRect(24, 168, 393, 13) << tagline;
        QTest::newRow("Label8") << u"Label8"_s << QRect(192, 24, 94, 13) << tagline;
        QTest::newRow("Label9") << u"Label9"_s << QRect(24, 112, 78, 13) << tagline;
        QTest::newRow("Bevel1") << u"Bevel1"_s << QRect(16, 48, 473, 145) << exact;
        QTest::newRow("btnGeneration") << u"btnGeneration"_s << QRect(16, 344, 155, 25) << exact;
        QTest::newRow("Memo1") << u"Memo1"_s << QRect(16, 200, 473, 137) << exact;
        QTest::newRow("btnQuitter") << u"btnQuitter"_s << QRect(384, 344, 75, 25) << exact;
        QTest::newRow("btnCopier") << u"btnCopier"_s << QRect(176, 344, 89, 25) << exact;
        QTest::newRow("btnGo") << u"btnGo"_s << QRect(464, 344, 25, 25) << exact;
    }

    void controls_sitWhereDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QSize, tolerance);
        const QRect actual = controlOf(*form, name)->geometry();
        QCOMPARE(actual.topLeft(), geometry.topLeft());
        // For lblTitre, designed 130 × 28 with a tolerance of 10 × 6, widths from 120 to 140 and
        // heights from 22 to 34 pass. The message gives the size found, as QVERIFY2 would
        // otherwise not show it.
        QVERIFY2(qAbs(actual.width() - geometry.width()) <= tolerance.width() &&
                     qAbs(actual.height() - geometry.height()) <= tolerance.height(),
                 qPrintable(u"%1 × %2"_s.arg(actual.width()).arg(actual.height())));
    }

    // Nothing more, nothing less, and each above those created before it.
    void window_holdsTheDesignsControls_inItsOrder()
    {
        QStringList built;
        // Qt keeps a widget's children in stacking order, the last on top, and raise() or lower()
        // would move one in the list. One comparison of the names thus catches a control missing,
        // added, renamed or restacked.
        for (const QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            built.append(child->objectName());
        QStringList designed;
        for (const ControlDesign &control : windowDesign())
            designed.append(control.name);
        QCOMPARE(built, designed);
    }

    void controls_showTheirTextsAndTips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("btnGeneration") << u"btnGeneration"_s << u"&Génération de l'UVK"_s
                                       << u"Cliquer ici pour générer une Insulte."_s;
        QTest::newRow("btnQuitter") << u"btnQuitter"_s << u"&Quitter"_s
                                    << u"Quitte le programme le temps d'une pause café."_s;
        QTest::newRow("btnCopier")
            << u"btnCopier"_s << u"&Copier/Sauver"_s
            << u"Ecrit l'insulte générée dans le fichier \"Insultes.txt\" et "
               u"fait un \"copier\" celle-ci."_s;
        QTest::newRow("btnGo") << u"btnGo"_s << u"?"_s << u";-)"_s;
        QTest::newRow("lblTitre") << u"lblTitre"_s << u"Algaradix. v1.0"_s << QString();
        QTest::newRow("Label3 ends with a space")
            << u"Label3"_s
            << u"Vous voudriez leur dire votre manière de penser, mais la pire insulte dont vous "
               u"vous souvenez "_s
            << QString();
        QTest::newRow("Label8") << u"Label8"_s << u"http://vanneurs.test"_s << QString();
        QTest::newRow("Label9 quotes") << u"Label9"_s << u"est \"toi même\" ?"_s << QString();
    }

    void controls_showTheirTextsAndTips()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QWidget *widget = controlOf(*form, name);
        // A row may name only a label or a push button: whatever is not a QLabel is read as a
        // QPushButton.
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), text);
        else
            QCOMPARE(qobject_cast<QPushButton *>(widget)->text(), text);
        // Rows for labels give an empty QString, which demands that the label have no tip at all.
        QCOMPARE(widget->toolTip(), toolTip);
    }

    void fontsAndColours_areTheDesignedOnes()
    {
        // The light text is the Base colour of the application's palette, not a fixed white, so it
        // has to be read from the palette in force.
        const QColor lightText = QPalette().color(QPalette::Base);
        for (const QString &name : {u"Label1"_s, u"Label3"_s, u"Label8"_s, u"Label9"_s}) {
            const auto *label = controlOf<QLabel>(*form, name);
            // QFontInfo names the family really used, where font() would only repeat the one asked
            // for: a missing font shows up here.
            QCOMPARE(QFontInfo(label->font()).family(), u"MS Sans Serif"_s);
            QCOMPARE(label->font().pixelSize(), 11);
            QCOMPARE(label->palette().color(QPalette::WindowText), lightText);
        }
        // Of these two labels, Label9 paints its own background while Label1 lets the window show
        // through.
        QVERIFY(controlOf(*form, u"Label9"_s)->autoFillBackground());
        QVERIFY(!controlOf(*form, u"Label1"_s)->autoFillBackground());

        const auto *title = controlOf<QLabel>(*form, u"lblTitre"_s);
        QCOMPARE(title->font().pixelSize(), 20);
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Both sides are resolved through QFontInfo, so the test holds whether Comic Sans MS is
        // installed or another family is put in its place.
        QCOMPARE(QFontInfo(title->font()).family(), QFontInfo(QFont(u"Comic Sans MS"_s)).family());
        QCOMPARE(memo()->font().pixelSize(), 15);
        QCOMPARE(QFontInfo(button(u"btnGo"_s)->font()).family(), u"MS Sans Serif"_s);
    }

    // Whatever the desktop's colour scheme, as it changes while the window shows, the taglines
    // and the address are drawn light on the black window (4.5 to 1 at least), the bevel's edges
    // stand out against it (3 to 1), and every control takes the scheme's own colours.
    void colourScheme_keepsTheTaglinesReadable_andTheControlsInIt_data()
    {
        QTest::addColumn<QPalette>("scheme");
        // Breeze Dark's, Adwaita-dark's and GTK's high-contrast colours, as Qt's KDE and GTK
        // integrations hand them over: window, window text, base, text, button, button text.
        const auto scheme = [](QRgb window, QRgb windowText, QRgb base, QRgb text, QRgb button,
                               QRgb buttonText) {
            // This constructor works out the remaining roles, the bevel's Light and Dark among
            // them, from the button and window colours. The four set below replace its own choice,
            // in all colour groups at once.
            QPalette colours{QColor(button), QColor(window)};
            colours.setColor(QPalette::WindowText, QColor(windowText));
            colours.setColor(QPalette::Base, QColor(base));
            colours.setColor(QPalette::Text, QColor(text));
            colours.setColor(QPalette::ButtonText, QColor(buttonText));
            return colours;
        };
        QTest::newRow("default") << QApplication::palette();
        QTest::newRow("Breeze Dark")
            << scheme(0x202326, 0xfcfcfc, 0x141618, 0xfcfcfc, 0x292c30, 0xfcfcfc);
        QTest::newRow("Adwaita-dark")
            << scheme(0x353535, 0xeeeeec, 0x2d2d2d, 0xffffff, 0x353535, 0xeeeeec);
        QTest::newRow("HighContrast")
            << scheme(0xffffff, 0x000000, 0xffffff, 0x000000, 0xffffff, 0x000000);
        QTest::newRow("HighContrastInverse")
            << scheme(0x000000, 0xffffff, 0x000000, 0xffffff, 0x000000, 0xffffff);
    }

    void colourScheme_keepsTheTaglinesReadable_andTheControlsInIt()
    {
        QFETCH(QPalette, scheme);
        const QPalette before = QApplication::palette();
        // The palette belongs to the whole application, and a failed check returns from the
        // function at once. The guard puts the old palette back on that way out too, so the next
        // tests don't inherit this scheme.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        QApplication::setPalette(scheme);

        // Measures the pixels as drawn rather than the palette, so that a colour set but not used
        // in painting can't pass.
        const auto lightest = [](QWidget *widget) {
            const QImage drawn = widget->grab().toImage();
            return mostContrastOnBlack(drawn, drawn.rect());
        };
        // The window that showed, and one made anew in the scheme.
        for (const bool anew : {false, true}) {
            // The first round looks at the window that was already open when the palette changed,
            // the second at one built under the new palette. The checks after the loop therefore
            // see only the second window.
            if (anew)
                init();
            for (const QString &name : {u"Label1"_s, u"Label8"_s, u"Label9"_s})
                QVERIFY2(lightest(controlOf(*form, name)) >= 4.5, qPrintable(name));
        }
        const QPalette bevel = controlOf(*form, u"Bevel1"_s)->palette();
        QVERIFY(contrastOnBlack(bevel.color(QPalette::Light)) >= 3);
        QVERIFY(contrastOnBlack(bevel.color(QPalette::Dark)) >= 3);
        QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));
        // The Active group is named outright because Copy is disabled in a new window, and its
        // palette would otherwise answer with the Disabled colours.
        for (const QPalette::ColorRole role : {QPalette::Button, QPalette::ButtonText}) {
            QCOMPARE(button(u"btnCopier"_s)->palette().color(QPalette::Active, role),
                     scheme.color(QPalette::Active, role));
        }
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text})
            QCOMPARE(memo()->palette().color(role), scheme.color(role));
    }

    // The desktop gives the colours; the shapes stay the design's, over Fusion, whatever style
    // the desktop's Qt integration asks for.
    void style_isFusion_withTheMnemonicsUnderlined()
    {
        const auto *style = qobject_cast<const QProxyStyle *>(QApplication::style());
        // Stops here if the style is no proxy, as the next line goes through the pointer.
        QVERIFY(style);
        QCOMPARE(style->baseStyle()->name(), u"fusion"_s);
        QVERIFY(style->styleHint(QStyle::SH_UnderlineShortcut, nullptr, button(u"btnCopier"_s)));
    }

    void start_focusOnGenerate_emptyBox_copyDisabled()
    {
        QCOMPARE(QApplication::focusWidget(), button(u"btnGeneration"_s));
        QVERIFY(memo()->toPlainText().isEmpty());
        QVERIFY(!button(u"btnCopier"_s)->isEnabled());
        QVERIFY(vanne);
        // The unary star binds tighter than the member access, so this reads
        // (*vanne).*(draw.slot): one string of the record, picked by a pointer to member. The
        // record exists from the start, but its slots stay empty until the first insult.
        for (const SlotDraw &draw : drawOrder)
            QVERIFY((*vanne.*draw.slot).isEmpty());
    }

    void tab_followsTabPositions_skippingDisabledCopy()
    {
        // The window opens with the focus on btnGeneration, and four Tabs go once round back to
        // it. Each key goes to whichever widget has the focus by then, so the box must pass Tab on
        // rather than type it.
        const QStringList before{u"Memo1"_s, u"btnQuitter"_s, u"btnGo"_s, u"btnGeneration"_s};
        for (const QString &name : before) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        // The focus is on btnGeneration already, so clicking it leaves the tab position alone and
        // only enables Copy, which now takes its place between btnQuitter and btnGo.
        button(u"btnGeneration"_s)->click();
        const QStringList after{u"Memo1"_s, u"btnQuitter"_s, u"btnCopier"_s, u"btnGo"_s};
        for (const QString &name : after) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        // From btnGo, one step back must land on Copy, so the enabled button is in the chain in
        // both directions.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"btnCopier"_s);
    }

    void generate_fillsEverySlot_showsText_enablesCopy()
    {
        button(u"btnGeneration"_s)->click();
        // Each draw pairs a slot of the record with the index of the table that fills it, so the
        // word must come from that very table and not just from one of them.
        for (const SlotDraw &draw : drawOrder)
            QVERIFY(builtInWordTables()[draw.table].contains(*vanne.*draw.slot));
        // The display text breaks its lines with CR LF, while the box gives its text back with a
        // plain LF: without the replacement the two could never be equal.
        QCOMPARE(memo()->toPlainText(), displayText(*vanne).replace(u"\r\n"_s, u"\n"_s));
        // One block per paragraph: three blocks mean two line breaks, however many lines the
        // wrapping makes of them.
        QCOMPARE(memo()->document()->blockCount(), 3);
        QVERIFY(button(u"btnCopier"_s)->isEnabled());

        // The first sentence is longer than the box is wide: it wraps, and no line runs off.
        QApplication::processEvents();
        const QTextLayout *first = memo()->document()->firstBlock().layout();
        // lineCount() counts the lines after wrapping within this one block, so more than one
        // means that the sentence was wrapped.
        QVERIFY(first->lineCount() > 1);
        for (int i = 0; i < first->lineCount(); ++i)
            QCOMPARE_LE(first->lineAt(i).naturalTextWidth(), memo()->viewport()->width());
    }

    // Every entry of every table comes up in time, the first and the last ones included.
    void manyInsults_drawEveryEntryOfEveryTable()
    {
        // The old window goes first. Assigning alone would build the new one while the old still
        // stood, and closing a window frees the global tables and record.
        form.reset();
        // A fixed start time gives the same draws on every run, so the thousand rounds can't pass
        // one day and miss an entry the next.
        form = std::make_unique<TForm1>(
            [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc()); });
        // One set per table, indexed as the tables are, so slots drawn from the same table would
        // add to the same set.
        std::array<QSet<QString>, wordTableCount> drawn;
        for (int i = 0; i < 1000; ++i) {
            button(u"btnGeneration"_s)->click();
            for (const SlotDraw &draw : drawOrder)
                drawn[draw.table].insert(*vanne.*draw.slot);
        }
        for (int table = 0; table < wordTableCount; ++table) {
            QStringList never;
            for (const QString &entry : builtInWordTables()[table]) {
                if (!drawn[table].contains(entry))
                    never.append(entry);
            }
            // Lists the entries that never came up. The tables are numbered from 1 in the message,
            // so index 0 appears as tableau1.
            QVERIFY2(never.isEmpty(),
                     qPrintable(u"tableau%1: "_s.arg(table + 1) + never.join(u'|')));
        }
    }

    void generateAgain_replacesTextAndSlots_ignoringEdits()
    {
        button(u"btnGeneration"_s)->click();
        // A copy of the whole record, kept to show that typing in the box changes the box's text
        // and leaves the record as it was.
        const Tvanne generated = *vanne;
        memo()->setFocus();
        QTest::keyClicks(memo(), u"retouche"_s);
        QCOMPARE(displayText(*vanne), displayText(generated));
        QVERIFY(memo()->toPlainText().contains(u"retouche"_s));

        QSet<QString> texts;
        for (int i = 0; i < 5; ++i) {
            button(u"btnGeneration"_s)->click();
            QCOMPARE(memo()->toPlainText(), displayText(*vanne).replace(u"\r\n"_s, u"\n"_s));
            texts.insert(displayText(*vanne));
        }
        // Five draws may repeat one another, so the test asks only for two different texts among
        // them.
        QVERIFY(texts.size() > 1);
        QVERIFY(button(u"btnCopier"_s)->isEnabled());
    }

    // Each run draws from the time it starts at: the same time, the same insults.
    void firstInsult_dependsOnTheStartTime()
    {
        // Builds a window whose clock stands at the given time and returns its first text. The
        // previous window is destroyed before the new one is made, and the time is captured by
        // value, as the window holds the clock after this call returns.
        const auto firstInsultAt = [this](QTime time) {
            form.reset();
            form = std::make_unique<TForm1>(
                [time] { return QDateTime(QDate(2026, 12, 16), time, QTimeZone::utc()); });
            button(u"btnGeneration"_s)->click();
            return memo()->toPlainText();
        };
        const QString atTen = firstInsultAt(QTime(10, 0));
        QCOMPARE(firstInsultAt(QTime(10, 0)), atTen);
        // A single millisecond's difference must already change the insult.
        QVERIFY(firstInsultAt(QTime(10, 0, 0, 1)) != atTen);
        QVERIFY(firstInsultAt(QTime(22, 30)) != atTen);
    }

    void keys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<KeyEffect>("effect");
        // The key and modifier columns hold plain int, hence the casts in the rows here and back
        // again in keys().
        const int none = Qt::NoModifier;
        const int alt = Qt::AltModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Alt+G on a button")
            << u"btnQuitter"_s << int(Qt::Key_G) << alt << KeyEffect::Generates;
        QTest::newRow("Alt+G in the box")
            << u"Memo1"_s << int(Qt::Key_G) << alt << KeyEffect::Generates;
        QTest::newRow("g on a button")
            << u"btnGo"_s << int(Qt::Key_G) << none << KeyEffect::Generates;
        QTest::newRow("G on a button")
            << u"btnGeneration"_s << int(Qt::Key_G) << shift << KeyEffect::Generates;
        // The same key as two rows above: on a button a bare letter works as the mnemonic, in the
        // box it is only text.
        QTest::newRow("g in the box") << u"Memo1"_s << int(Qt::Key_G) << none << KeyEffect::Types;
        QTest::newRow("Enter") << u"btnGeneration"_s << int(Qt::Key_Return) << none
                               << KeyEffect::Generates;
        QTest::newRow("keypad Enter") << u"btnGeneration"_s << int(Qt::Key_Enter)
                                      << int(Qt::KeypadModifier) << KeyEffect::Generates;
        QTest::newRow("Space") << u"btnGeneration"_s << int(Qt::Key_Space) << none
                               << KeyEffect::Generates;
        QTest::newRow("Enter on Quitter")
            << u"btnQuitter"_s << int(Qt::Key_Return) << none << KeyEffect::Quits;
        QTest::newRow("Escape") << u"btnGeneration"_s << int(Qt::Key_Escape) << none
                                << KeyEffect::Nothing;
        // Nothing has been generated in a new window, so Copy is still disabled and its mnemonic
        // must not act, with Alt or without.
        QTest::newRow("Alt+C while disabled")
            << u"btnGeneration"_s << int(Qt::Key_C) << alt << KeyEffect::Nothing;
        QTest::newRow("c while disabled")
            << u"btnGeneration"_s << int(Qt::Key_C) << none << KeyEffect::Nothing;
        QTest::newRow("Alt+Q in the box")
            << u"Memo1"_s << int(Qt::Key_Q) << alt << KeyEffect::Quits;
        QTest::newRow("q on a button")
            << u"btnGeneration"_s << int(Qt::Key_Q) << none << KeyEffect::Quits;
        QTest::newRow("Q on a button") << u"btnGo"_s << int(Qt::Key_Q) << shift << KeyEffect::Quits;
        QTest::newRow("q in the box") << u"Memo1"_s << int(Qt::Key_Q) << none << KeyEffect::Types;
        QTest::newRow("Ctrl+Q") << u"btnGeneration"_s << int(Qt::Key_Q) << int(Qt::ControlModifier)
                                << KeyEffect::Nothing;
    }

    void keys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(KeyEffect, effect);
        QWidget *target = controlOf(*form, focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // Quitting hides the window but form still owns it, so its box and buttons can be read
        // below even then.
        QCOMPARE(form->isVisible(), effect != KeyEffect::Quits);
        // Generating and typing both leave text in the box. Copy tells them apart, as only
        // generating enables it, and a typed key leaves exactly one character.
        QCOMPARE(memo()->toPlainText().isEmpty(),
                 effect == KeyEffect::Nothing || effect == KeyEffect::Quits);
        QCOMPARE(button(u"btnCopier"_s)->isEnabled(), effect == KeyEffect::Generates);
        if (effect == KeyEffect::Types)
            QCOMPARE(memo()->toPlainText().size(), 1);
    }

    // However much the box holds, generated or typed, it shows no scroll bar.
    void fullTextBox_showsNoScrollBar()
    {
        button(u"btnGeneration"_s)->click();
        memo()->setFocus();
        // Moves the cursor to the end, so the typed lines add to the generated text. In 15-pixel
        // type, twelve lines alone need about 180 pixels, more than the box's 137.
        QTest::keyClick(memo(), Qt::Key_End, Qt::ControlModifier);
        for (int line = 0; line < 12; ++line) {
            QTest::keyClicks(memo(),
                             u"Encore une ligne, bien plus longue que la boite n'est large"_s);
            QTest::keyClick(memo(), Qt::Key_Return);
        }
        // Gives the box time to lay out its text and show a scroll bar, if it were going to.
        QTest::qWait(50);
        QVERIFY(!memo()->verticalScrollBar()->isVisible());
        QVERIFY(!memo()->horizontalScrollBar()->isVisible());
    }

    // Behind another window, the window looks as it does in front: black, its taglines white.
    void inactiveWindow_looksTheSame()
    {
        // The bevel at (16, 48), 473 × 145, grown by 8 on each side: an area of 489 × 161 from (8,
        // 40). It holds the bevel's edges and stays clear of the buttons.
        const QRect taglines = controlOf(*form, u"Bevel1"_s)->geometry().adjusted(-8, -8, 8, 8);
        const QImage active = form->grab(taglines).toImage();
        QWidget other;
        other.show();
        other.activateWindow();
        // Until the other window is active, the form may still be drawn as the active one and the
        // comparison would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!form->isActiveWindow());
        QCOMPARE(form->grab(taglines).toImage(), active);
        QCOMPARE(form->grab(QRect(0, 0, 8, 8)).toImage().pixelColor(4, 4), QColor(Qt::black));
    }

    void copyMnemonic_worksOnceEnabled()
    {
        bool copied = false;
        // The lambda refers to a local variable, so nothing may click Copy once this function has
        // returned. The connection ends with the button, which cleanup destroys.
        connect(button(u"btnCopier"_s), &QPushButton::clicked, this, [&copied] { copied = true; });
        QTest::keyClick(form.get(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(!copied);
        // Right after generating by key, as a quick typist would.
        QTest::keyClick(form.get(), Qt::Key_G, Qt::AltModifier);
        // No wait stands between the two keys: Copy must be enabled by the time the first one has
        // been handled.
        QTest::keyClick(form.get(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(copied);
    }

    void toolTips_showOnEnabledButtonsOnly()
    {
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
        QPushButton *copy = button(u"btnCopier"_s);
        // Made by hand and sent straight to the button, the event is handled before sendEvent
        // returns. The check needs no wait for the pointer to rest. Copy is disabled here, nothing
        // having been generated.
        QHelpEvent onCopy(QEvent::ToolTip, {5, 5}, copy->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(copy, &onCopy);
        QVERIFY(!QToolTip::isVisible());
    }

    // The pointer rests on "?": its tip shows after half a second and goes two and a half
    // seconds later.
    void toolTip_showsAfterARest_andGoesAfterTwoAndAHalfSeconds()
    {
        QPushButton *go = button(u"btnGo"_s);
        QTest::mouseMove(go, {5, 5});
        QElapsedTimer resting;
        resting.start();
        // A busy machine may only delay the tip: it must not show early, nor go early.
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), reactionWaitMs);
        // The tip is due after 500 ms, but Qt's coarse timers may fire up to 5 % early, here at
        // 475, so 450 leaves some room.
        QVERIFY2(resting.elapsed() >= 450, qPrintable(QString::number(resting.elapsed())));
        QCOMPARE(QToolTip::text(), u";-)"_s);
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 2000) {
            const bool visible = QToolTip::isVisible();
            // Visibility is read before the clock. If the machine stalls between the two, a tip
            // found gone fails the test only when 2000 ms have still not passed. The bound lies
            // half a second short of the 2500 expected.
            QVERIFY2(visible || shown.elapsed() >= 2000,
                     qPrintable(u"gone %1 ms after it showed"_s.arg(shown.elapsed())));
            QTest::qWait(20);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), reactionWaitMs);
    }

    void closing_freesTablesAndRecord()
    {
        QVERIFY(tableau1 && tableau12 && vanne);
        QCOMPARE(tableau4->size(), 18);
        form.reset();
        // Goes over the addresses of the globals, so each is read as it stands after the window
        // has gone.
        for (const auto *table :
             {&tableau1, &tableau2, &tableau3, &tableau4, &tableau5, &tableau6, &tableau7,
              &tableau8, &tableau9, &tableau10, &tableau11, &tableau12})
            QVERIFY(!*table);
        QVERIFY(!vanne);
    }
};

ALGARADIX_WIDGET_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
