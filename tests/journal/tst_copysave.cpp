/*
 * Drives the real window through its Copier/Sauver button and checks what a save leaves behind:
 * the clipboard, the journal Insultes.txt and the state of the text box. The clipboard takes the
 * box's text, edits included, while the journal takes the generated insult held in *vanne. Each
 * test starts with a fresh folder as the working directory, a new window and one generated insult.
 * The tests for the lock and for the failed save depend on code that runs while click() has not
 * yet returned.
 */
#include "support/boxwatcher.h"
#include "support/files.h"
#include "support/patience.h"
#include "support/widgettestmain.h"
#include "support/windowcontrols.h"

#include "generator/composition.h"
#include "journal/journalfile.h"
#include "journal/journallines.h"
#include "support/journalbytes.h"
#include "ui/generateur.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// The path is relative, so it reads from the folder that init() made current.
std::optional<QByteArray> journalContent()
{
    return contentOf(u"Insultes.txt"_s);
}

// Notes when `widget` was last painted, and the longest wait from asking for a paint to getting it.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }

    // Asking again before the paint has come keeps the first start time, so the wait is measured
    // from the oldest unanswered request.
    void askForPaint()
    {
        if (!m_asked.isValid())
            m_asked.start();
        m_widget->update();
    }
    int paints() const { return m_paints; }
    qint64 longestWaitMs() const { return m_longestWaitMs; }

protected:
    // Counts only paints that were asked for, and only one for each pending request. Returning
    // false lets the widget paint as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_asked.isValid()) {
            ++m_paints;
            m_longestWaitMs = std::max(m_longestWaitMs, m_asked.elapsed());
            m_asked.invalidate();
        }
        return false;
    }

private:
    QWidget *m_widget;
    // Valid only while a request is waiting for its paint.
    QElapsedTimer m_asked;
    int m_paints = 0;
    qint64 m_longestWaitMs = 0;
};
} // namespace

class TestCopySave : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<TForm1> form;

    QPlainTextEdit *memo() const { return controlOf<QPlainTextEdit>(*form, u"Memo1"_s); }
    QPushButton *button(const QString &name) const { return controlOf<QPushButton>(*form, name); }

private slots:
    void init()
    {
        workDir = std::make_unique<QTemporaryDir>();
        // Has to come before any save, because the journal's name is relative.
        QVERIFY(QDir::setCurrent(workDir->path()));
        form = std::make_unique<TForm1>();
        form->show();
        // The tests that press keys or move the focus need an active window.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        button(u"btnGeneration"_s)->click();
    }

    void cleanup()
    {
        // The window goes before the folder it was saving into; the folder takes the journal and
        // any helper files with it.
        form.reset();
        workDir.reset();
    }

    void save_copiesBoxWithCrLf_andJournalsTheInsult()
    {
        button(u"btnCopier"_s)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), displayText(*vanne));
        QCOMPARE(journalContent(), bannerBytes() + journalBytes(journalEntry(*vanne)));
        // Lengths are compared, not texts: selectedText() marks line ends with U+2029 where
        // toPlainText() has a newline. Equal lengths mean that everything is selected.
        QCOMPARE(memo()->textCursor().selectedText().size(), memo()->toPlainText().size());
    }

    // The box keeps the insult selected after a save: readable while a button has the focus,
    // the selection showing once the box has it again.
    void afterSave_theInsultStaysReadable_andItsSelectionShowsInTheBox()
    {
        const auto pixelsOf = [this](const std::function<bool(QRgb)> &kind) {
            const QImage shot = memo()->viewport()->grab().toImage();
            int count = 0;
            for (int y = 0; y < shot.height(); ++y) {
                // The predicate's bool adds 1 for each pixel that matches.
                for (int x = 0; x < shot.width(); ++x)
                    count += kind(shot.pixel(x, y));
            }
            return count;
        };
        const QColor highlight = memo()->palette().color(QPalette::Active, QPalette::Highlight);
        const auto ink = [](QRgb pixel) { return qGray(pixel) < 100; };
        const auto selected = [&](QRgb pixel) { return QColor(pixel) == highlight; };
        const int inkBefore = pixelsOf(ink);
        // Makes sure that there is text to see, or the equal counts below would prove nothing.
        QVERIFY(inkBefore > 500);

        // Moves the focus away from the box first, so that the save happens with the box inactive.
        button(u"btnCopier"_s)->setFocus();
        QTest::keyClick(button(u"btnCopier"_s), Qt::Key_Space);
        QVERIFY(memo()->textCursor().hasSelection());
        QCOMPARE(pixelsOf(ink), inkBefore);
        // No pixel has the active highlight colour while the button has the focus, although the
        // selection exists.
        QCOMPARE(pixelsOf(selected), 0);

        memo()->setFocus();
        QVERIFY(pixelsOf(selected) > 5000);
    }

    void editedBox_changesClipboard_notJournal()
    {
        // The text goes in at the cursor, so the cursor must be at the end for the expected
        // clipboard to match. The added "\n" arrives there as "\r\n".
        memo()->moveCursor(QTextCursor::End);
        memo()->insertPlainText(u"\nSigné : moi"_s);
        // A copy taken before the click, so the expected values can't follow a change that the
        // save might make to *vanne.
        const Tvanne generated = *vanne;
        button(u"btnCopier"_s)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 displayText(generated) + u"\r\nSigné : moi"_s);
        QCOMPARE(journalContent(), bannerBytes() + journalBytes(journalEntry(generated)));
    }

    // A key held down to save repeats; the journal gets the insult once all the same, wherever
    // the focus is.
    void heldKey_savesOnce_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const QString copy = u"btnCopier"_s;
        QTest::newRow("Enter") << copy << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Space") << copy << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("c") << copy << int(Qt::Key_C) << int(Qt::NoModifier);
        QTest::newRow("Alt+C") << copy << int(Qt::Key_C) << int(Qt::AltModifier);
        QTest::newRow("Alt+C in the text box")
            << u"Memo1"_s << int(Qt::Key_C) << int(Qt::AltModifier);
        QTest::newRow("Alt+C on Quitter")
            << u"btnQuitter"_s << int(Qt::Key_C) << int(Qt::AltModifier);
    }

    void heldKey_savesOnce()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto *focused = controlOf<QWidget>(*form, focus);
        focused->setFocus();
        const auto modifier = Qt::KeyboardModifiers(modifiers);
        const QString text = key == Qt::Key_C ? u"c"_s : QString();
        // One real press, then four auto-repeats, as a held key sends them. The release follows
        // because a button acts on Space only when the key comes up.
        for (const bool repeat : {false, true, true, true, true})
            QTest::simulateEvent(focused, true, key, modifier, text, repeat);
        QTest::simulateEvent(focused, false, key, modifier, text, false);
        // A second save would have appended the entry's lines again and made the journal longer.
        QCOMPARE(journalContent(), bannerBytes() + journalBytes(journalEntry(*vanne)));
    }

    // Another copy of the program may hold the journal's lock for longer than a line takes, on
    // a busy machine. The save waits for it, and the window goes on painting meanwhile; a second
    // press of Copier/Sauver during the wait is no second save.
    void lockHeldAWhile_theSaveWaits_andTheWindowAnswers()
    {
        // Gives flock a file to lock. As the journal then exists, though empty, the save writes no
        // banner, which is why the comparison below has none.
        QVERIFY(QFile(u"Insultes.txt"_s).open(QIODevice::WriteOnly));
        QProcess holder;
        // flock keeps the lock for as long as its shell command runs: the command makes "held"
        // once the lock is taken, and ends when "free" appears.
        holder.start(u"flock"_s, {u"--exclusive"_s, u"Insultes.txt"_s, u"--command"_s,
                                  u"touch held; while [ ! -e free ]; do sleep 0.01; done"_s});
        // Without this wait the save could get the lock before the holder does.
        QVERIFY(QTest::qWaitFor([] { return QFile::exists(u"held"_s); }, startWaitMs));

        // Held half a second at least, five times as long as the program once waited, and until
        // the window has painted three times while the save waited.
        PaintWatcher watcher(memo()->viewport());
        QElapsedTimer held;
        QTimer whileSaving;
        // Runs inside the click() below, and only if the waiting save processes events. Were the
        // window frozen, no tick would come, "free" would not be made and the paint count would
        // stay at 0.
        connect(&whileSaving, &QTimer::timeout, this, [&] {
            // Once the lock is being released no more presses are made, since one that came after
            // the save would be a real second save.
            if (QFile::exists(u"free"_s))
                return;
            watcher.askForPaint();
            button(u"btnCopier"_s)->click();
            // Both conditions must hold, so a slow machine keeps the lock longer than half a
            // second until its three paints are in.
            if (watcher.paints() >= 3 && held.elapsed() >= 500)
                QFile(u"free"_s).open(QIODevice::WriteOnly);
        });
        whileSaving.start(20);
        held.start();
        // Returns only when the save is over; the ticks above happen during this call.
        button(u"btnCopier"_s)->click();
        whileSaving.stop();

        QVERIFY2(watcher.paints() >= 3, "the window did not paint while the save waited");
        qInfo("held %lld ms; a paint came at most %lld ms after it was asked for", held.elapsed(),
              watcher.longestWaitMs());
        // Exactly one entry: the presses made during the wait added nothing.
        QCOMPARE(journalContent(), journalBytes(journalEntry(*vanne)));
        QVERIFY(holder.waitForFinished(endWaitMs));
    }

    void failedSave_showsErrorBox_keepsClipboard_andCanBeRetried()
    {
        // A folder with the journal's name can't be opened as a file, so the save fails whatever
        // rights the user has.
        QVERIFY(QDir().mkdir(u"Insultes.txt"_s));
        SeenBox seen;
        // Set up before the click, because the modal box keeps click() from returning until it is
        // closed.
        closeNextBox(seen);
        button(u"btnCopier"_s)->click();
        QCOMPARE(seen.text, u"Accès au fichier refusé."_s);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.transientFor, form->windowHandle());
        // The text reaches the clipboard even though the journal could not be written.
        QCOMPARE(QGuiApplication::clipboard()->text(), displayText(*vanne));
        QVERIFY(button(u"btnCopier"_s)->isEnabled());

        // With the obstacle gone, the same button saves the same insult; no file existed, so the
        // journal begins with its banner.
        QVERIFY(QDir().rmdir(u"Insultes.txt"_s));
        button(u"btnCopier"_s)->click();
        QCOMPARE(journalContent(), bannerBytes() + journalBytes(journalEntry(*vanne)));
    }
};

ALGARADIX_WIDGET_TEST_MAIN(TestCopySave)
#include "tst_copysave.moc"
