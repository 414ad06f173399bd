// The window's copy/save command: clipboard, then journal.
#include "ui/generateur.h"
#include "ui/heldinput.h"

#include "clipboardtext.h"
#include "journalfile.h"
#include "journallines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace {
// In the working directory, wherever that is when a line is written.
const JournalFile &insultJournal()
{
    static const JournalFile journal(QStringLiteral("Insultes.txt"), encodedJournalBanner(),
                                     answerWindowSystemOnly);
    return journal;
}
} // namespace

void TForm1::btnCopierClick()
{
    // Whatever the user gave while the save waited for the journal, a quit included, is done
    // once it is over, saved or not.
    const auto afterTheSave = qScopeGuard(deliverHeldInputSoon);
    // The text stays selected; it shows once the box has the focus again.
    Memo1->selectAll();
    // An empty box leaves the clipboard as it was, as a copy of nothing does.
    if (const QString text = Memo1->toPlainText(); !text.isEmpty())
        QGuiApplication::clipboard()->setText(clipboardText(text));
    for (const QString &line : journalEntry(*vanne))
        ecrireFichier(line);
    // Saved means on the disk, whatever happens to the machine next.
    insultJournal().syncData();
}

void TForm1::ecrireFichier(const QString &line)
{
    insultJournal().appendLine(encodedJournalLine(line));
}
