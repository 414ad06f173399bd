#include "errorbox.h"

#include "messages.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QShortcut>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {
class DescriptorReserve
{
    Q_DISABLE_COPY_MOVE(DescriptorReserve)

public:
    DescriptorReserve() = default;
    ~DescriptorReserve() { release(); }

    // Tops the reserve up, as far as the limit lets it.
    void take()
    {
        constexpr std::size_t size = 16;
        while (m_descriptors.size() < size) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            m_descriptors.push_back(fd);
        }
    }

    void release()
    {
        for (int fd : m_descriptors)
            ::close(fd);
        m_descriptors.clear();
    }

private:
    std::vector<int> m_descriptors;
};

DescriptorReserve &descriptorReserve()
{
    static DescriptorReserve reserve;
    return reserve;
}
} // namespace

void reserveDescriptorsForErrorBox()
{
    descriptorReserve().take();
}

void showErrorBox(const QString &message)
{
    descriptorReserve().release();
    const QPointer<QWidget> hadFocus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), errorBoxText(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    // Ctrl+C copies the message, for a bug report say, as message boxes do on other desktops.
    const QShortcut copy(QKeySequence::Copy, &box);
    QObject::connect(&copy, &QShortcut::activated, &box,
                     [&box] { QGuiApplication::clipboard()->setText(box.text()); });
    box.exec();
    descriptorReserve().take();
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
    // One command at a time. A save waiting for the journal lets the window repaint meanwhile,
    // and a press that reaches a button then (a screen reader's, say) is no second command.
    static bool running = false;
    if (running)
        return;
    const QScopedValueRollback busy(running, true);
    try {
        handler();
    } catch (const std::exception &error) {
        showErrorBox(error);
    }
}
