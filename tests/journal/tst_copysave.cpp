#include "support/boxwatcher.h"
#include "support/files.h"
#include "support/widgettestmain.h"
#include "support/windowcontrols.h"

#include "generator/composition.h"
#include "journal/journalfile.h"
#include "journal/journallines.h"
#include "support/journalbytes.h"
#include "ui/generateur.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
std::optional<QByteArray> journalContent()
{
    return contentOf(u"Insultes.txt"_s);
}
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
        QVERIFY(QDir::setCurrent(workDir->path()));
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        button(u"btnGeneration"_s)->click();
    }

    void cleanup()
    {
        form.reset();
        workDir.reset();
    }

    void save_copiesBoxWithCrLf_andJournalsTheInsult()
    {
        button(u"btnCopier"_s)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), displayText(*vanne));
        QCOMPARE(journalContent(), bannerBytes() + journalBytes(journalEntry(*vanne)));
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
                for (int x = 0; x < shot.width(); ++x)
                    count += kind(shot.pixel(x, y));
            }
            return count;
        };
        const QColor highlight = memo()->palette().color(QPalette::Active, QPalette::Highlight);
        const auto ink = [](QRgb pixel) { return qGray(pixel) < 100; };
        const auto selected = [&](QRgb pixel) { return QColor(pixel) == highlight; };
        const int inkBefore = pixelsOf(ink);
        QVERIFY(inkBefore > 500);

        button(u"btnCopier"_s)->setFocus();
        QTest::keyClick(button(u"btnCopier"_s), Qt::Key_Space);
        QVERIFY(memo()->textCursor().hasSelection());
        QCOMPARE(pixelsOf(ink), inkBefore);
        QCOMPARE(pixelsOf(selected), 0);

        memo()->setFocus();
        QVERIFY(pixelsOf(selected) > 5000);
    }

    void editedBox_changesClipboard_notJournal()
    {
        memo()->moveCursor(QTextCursor::End);
        memo()->insertPlainText(u"\nSigné : moi"_s);
        const Tvanne generated = *vanne;
        button(u"btnCopier"_s)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 displayText(generated) + u"\r\nSigné : moi"_s);
        QCOMPARE(journalContent(), bannerBytes() + journalBytes(journalEntry(generated)));
    }

    // A key held down on Copier/Sauver repeats; the journal gets the insult once all the same.
    void heldKey_savesOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("c") << int(Qt::Key_C) << int(Qt::NoModifier);
        QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier);
    }

    void heldKey_savesOnce()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QPushButton *copy = button(u"btnCopier"_s);
        copy->setFocus();
        const auto modifier = Qt::KeyboardModifiers(modifiers);
        const QString text = key == Qt::Key_C ? u"c"_s : QString();
        for (const bool repeat : {false, true, true, true, true})
            QTest::simulateEvent(copy, true, key, modifier, text, repeat);
        QTest::simulateEvent(copy, false, key, modifier, text, false);
        QCOMPARE(journalContent(), bannerBytes() + journalBytes(journalEntry(*vanne)));
    }

    void failedSave_showsErrorBox_keepsClipboard_andCanBeRetried()
    {
        QVERIFY(QDir().mkdir(u"Insultes.txt"_s));
        SeenBox seen;
        closeNextBox(seen);
        button(u"btnCopier"_s)->click();
        QCOMPARE(seen.text, u"Accès au fichier refusé."_s);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.transientFor, form->windowHandle());
        QCOMPARE(QGuiApplication::clipboard()->text(), displayText(*vanne));
        QVERIFY(button(u"btnCopier"_s)->isEnabled());

        QVERIFY(QDir().rmdir(u"Insultes.txt"_s));
        button(u"btnCopier"_s)->click();
        QCOMPARE(journalContent(), bannerBytes() + journalBytes(journalEntry(*vanne)));
    }
};

ALGARADIX_WIDGET_TEST_MAIN(TestCopySave)
#include "tst_copysave.moc"
