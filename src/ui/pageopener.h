// Opens a web page in the user's browser through the desktop's opener, xdg-open.
#pragma once

#include <QObject>

class PageOpener : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageOpener)

public:
    explicit PageOpener(QObject *parent = nullptr);

    // Starts the opener and returns at once; throws when it cannot be started. The opener may
    // live as long as the browser it starts: it is watched, never waited for nor stopped.
    void open(const QString &address);

signals:
    // The opener gave up; its message is ready for the error box.
    void failed(const QString &message);
};
