// Closes the next modal message box as soon as it shows, noting what it showed.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QWindow *transientFor = nullptr; // what the window manager keeps it above
};

// Boxes a test has said it expects, with closeNextBox(), and not yet seen.
inline int expectedBoxes = 0;

// `beforeClosing` runs while the box shows and has the keyboard, as a user's keys would.
inline void closeNextBox(SeenBox &seen, const std::function<void()> &beforeClosing = {})
{
    ++expectedBoxes;
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, beforeClosing] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || (beforeClosing && !box->isActiveWindow()))
            return;
        seen = {box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()),
                box->windowHandle()->transientParent()};
        if (beforeClosing)
            beforeClosing();
        box->accept();
        --expectedBoxes;
        poll->deleteLater();
    });
    poll->start(10);
}

// A box that no test expects fails the running test at once, with what it said, and is closed
// so that the test goes on instead of waiting for a click that never comes.
inline void failOnUnexpectedBoxes()
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || expectedBoxes > 0)
            return;
        const auto *box = qobject_cast<QMessageBox *>(modal);
        const QString text = box ? box->text() : modal->windowTitle();
        QTest::qFail(qPrintable(QStringLiteral("unexpected box: ") + text), __FILE__, __LINE__);
        modal->close();
    });
    poll->start(10);
}
