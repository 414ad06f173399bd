// Loaded with LD_PRELOAD into a Qt Widgets program: closes its first top-level window once that
// window's first frame has been painted and handed to the window system, as a user closing it
// at once would. The program itself carries no hook for it, and two programs are ended alike.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
class CloseAfterFirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
            // Queued: the frame is flushed once the paint that is starting now is over.
            QTimer::singleShot(0, widget, &QWidget::close);
            qApp->removeEventFilter(this);
        }
        return false;
    }
};

void watchFirstFrame()
{
    qApp->installEventFilter(new CloseAfterFirstFrame(qApp));
}

// Runs as the library loads, before the program's main(); Qt calls the routine from the
// application object's constructor.
[[gnu::constructor]] void atLoad()
{
    qAddPreRoutine(watchFirstFrame);
}
} // namespace
