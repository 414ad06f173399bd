// Closes the next modal message box as soon as it shows, noting what it showed.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// `beforeClosing` runs while the box shows.
inline void closeNextBox(SeenBox &seen, const std::function<void()> &beforeClosing = {})
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, beforeClosing] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->windowTitle(), box->text(), box->icon(), int(box->buttons().size())};
        if (beforeClosing)
            beforeClosing();
        box->accept();
        poll->deleteLater();
    });
    poll->start(10);
}
