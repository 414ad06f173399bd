#include "windowframe.h"

#include "qtplatform.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
// A fixed size would make window managers grey out maximise, and on Wayland it is a protocol
// error once the compositor says maximised (weston ends the program for it). So the window may
// take any size it is given, but when neither maximised nor full screen it goes straight back to
// its own: a drag on its edges ends with the designed size, and maximised it keeps its controls
// where they were, with black around them.
//
// Some window managers (KWin on X11) drop a client's resize request while the user drags the
// frame, and say nothing when the drag ends: the request is repeated until the window system
// reports the window at its size, for a second at most after the window was last given another.
// A tiling window manager (i3) keeps its own size whatever the window asks: the window stops
// asking then, until it is given another size.
class KeepSizeUnlessMaximised : public QObject
{
public:
    KeepSizeUnlessMaximised(QWidget *window, QSize clientSize)
        : QObject(window), m_window(window), m_clientSize(clientSize)
    {
        window->setMinimumSize(clientSize);
        window->installEventFilter(this);
        m_retry.setInterval(retryIntervalMs);
        connect(&m_retry, &QTimer::timeout, this, &KeepSizeUnlessMaximised::keepOwnSize);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) {
            m_requestsLeft = requestsPerChange;
            keepOwnSize();
        }
        return false;
    }

private:
    static constexpr int retryIntervalMs = 100;
    static constexpr int requestsPerChange = 10;

    void keepOwnSize()
    {
        const bool free = m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        if (free || m_window->size() == m_clientSize || m_requestsLeft == 0) {
            m_retry.stop();
            return;
        }
        --m_requestsLeft;
        windowSystem().requestSize(m_window, m_clientSize);
        m_retry.start();
    }

    QWidget *m_window;
    QSize m_clientSize;
    QTimer m_retry;
    int m_requestsLeft = requestsPerChange;
};
} // namespace

void keepFixedSizeButMaximisable(QWidget *window, QSize clientSize)
{
    new KeepSizeUnlessMaximised(window, clientSize);
}
