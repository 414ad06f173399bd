#include "errorbox.h"

#include "errormessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

using namespace Qt::StringLiterals;

void showErrorBox(const std::exception &error)
{
    const QPointer<QWidget> hadFocus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                    errorBoxText(QString::fromUtf8(error.what())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
    if (hadFocus) {
        hadFocus->activateWindow();
        hadFocus->setFocus();
    }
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
