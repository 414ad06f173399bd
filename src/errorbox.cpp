#include "errorbox.h"

#include "errormessage.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>

using namespace Qt::StringLiterals;

void showErrorBox(const QString &message)
{
    const QPointer<QWidget> hadFocus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), errorBoxText(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    // Ctrl+C copies the message, for a bug report say, as message boxes do on other desktops.
    const QShortcut copy(QKeySequence::Copy, &box);
    QObject::connect(&copy, &QShortcut::activated, &box,
                     [&box] { QGuiApplication::clipboard()->setText(box.text()); });
    box.exec();
    if (hadFocus) {
        hadFocus->activateWindow();
        hadFocus->setFocus();
    }
}

void showErrorBox(const std::exception &error)
{
    showErrorBox(QString::fromUtf8(error.what()));
}

void showFatalErrorBox(const std::exception &error)
{
    QMessageBox::critical(nullptr, u"Erreur d'application"_s, QString::fromUtf8(error.what()));
}

void runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        showErrorBox(error);
    }
}
