#include "boxwatcher.h"
#include "widgettestmain.h"

#include "generator/composition.h"
#include "journal/journalfile.h"
#include "journal/journallines.h"
#include "journal/windows1252.h"
#include "ui/generateur.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
QByteArray journalOf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toWindows1252(line) + "\r\n";
    return bytes;
}

QByteArray journalContent()
{
    QFile file(u"Insultes.txt"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestCopySave : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<TForm1> form;

    QPlainTextEdit *memo() const { return form->findChild<QPlainTextEdit *>(u"Memo1"_s); }
    QPushButton *button(const QString &name) const { return form->findChild<QPushButton *>(name); }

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
        QCOMPARE(journalContent(), journalOf(journalBanner() + journalEntry(*vanne)));
        QCOMPARE(memo()->textCursor().selectedText().size(), memo()->toPlainText().size());
    }

    void editedBox_changesClipboard_notJournal()
    {
        memo()->moveCursor(QTextCursor::End);
        memo()->insertPlainText(u"\nSigné : moi"_s);
        const Tvanne generated = *vanne;
        button(u"btnCopier"_s)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 displayText(generated) + u"\r\nSigné : moi"_s);
        QCOMPARE(journalContent(), journalOf(journalBanner() + journalEntry(generated)));
    }

    void failedSave_showsErrorBox_keepsClipboard_andCanBeRetried()
    {
        QVERIFY(QDir().mkdir(u"Insultes.txt"_s));
        SeenBox seen;
        closeNextBox(seen);
        button(u"btnCopier"_s)->click();
        QCOMPARE(seen.text, u"Accès au fichier refusé."_s);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(QGuiApplication::clipboard()->text(), displayText(*vanne));
        QVERIFY(button(u"btnCopier"_s)->isEnabled());

        QVERIFY(QDir().rmdir(u"Insultes.txt"_s));
        button(u"btnCopier"_s)->click();
        QCOMPARE(journalContent(), journalOf(journalBanner() + journalEntry(*vanne)));
    }
};

ALGARADIX_WIDGET_TEST_MAIN(TestCopySave)
#include "tst_copysave.moc"
