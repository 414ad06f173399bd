#include "pageopener.h"

#include "childprocess.h"
#include "openerfailure.h"

#include <QFile>
#include <QStandardPaths>

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

PageOpener::PageOpener(QObject *parent) : QObject(parent) {}

void PageOpener::open(const QString &address)
{
    const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (opener.isEmpty())
        throw std::runtime_error(missingOpenerMessage().toStdString());

    // The browser the opener starts inherits its error output: a file, which it can never find
    // closed, as it would a pipe once this program has ended.
    const int errorOutput = memoryFile("xdg-open-errors");
    pid_t pid = 0;
    try {
        pid = startChild(QFile::encodeName(opener), {"xdg-open", address.toUtf8()},
                         {.standardError = errorOutput});
    } catch (...) {
        ::close(errorOutput);
        throw;
    }
    whenChildEnds(pid, this, [this, errorOutput](std::optional<int> status) {
        const QByteArray errors = contentOf(errorOutput);
        ::close(errorOutput);
        if (!status || (WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
            return;
        emit failed(openerFailureMessage(errors, WIFEXITED(*status) ? WEXITSTATUS(*status)
                                                                    : 128 + WTERMSIG(*status)));
    });
}
