#include "application.h"

#include "buttontips.h"
#include "messages.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
// The sizes drawn from the SVG at build time, each a PNG in the program's resources.
constexpr std::array drawn{ALGARADIX_ICON_SIZES};

int drawnSizeFor(qreal pixels)
{
    const auto size =
        std::find_if(drawn.begin(), drawn.end(), [&](int size) { return size >= pixels; });
    return size == drawn.end() ? drawn.back() : *size;
}

// The icon at the sizes panels show it at, 16, 32 and 48 pixels, and at the drawn sizes that
// cover those on a screen of `devicePixelRatio`: 48 at 2x is drawn from the 128-pixel image.
QIcon programIcon(qreal devicePixelRatio)
{
    QList<int> sizes;
    for (const int shown : {16, 32, 48}) {
        // Qt asks the icon for each size it has, in the screen's pixels: the 1x sizes give the
        // scaled ones, and these the images to draw them from.
        for (const int size : {shown, drawnSizeFor(shown * devicePixelRatio)}) {
            if (!sizes.contains(size))
                sizes.append(size);
        }
    }
    QIcon icon;
    for (const int size : std::as_const(sizes)) {
        QImageReader image(u":/icons/algaradix-%1.png"_s.arg(size), "png");
        // Qt's own PNG reader, without asking every image plugin first whether it reads PNGs.
        image.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(image.read()));
    }
    return icon;
}

QAccessibleInterface *accessibleRole(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // A plain QWidget window reads as a "filler"; screen readers look for a frame.
    if (className == u"TForm1"_s)
        return new QAccessibleWidget(widget, QAccessible::Window);
    // Only the bevel is a bare QFrame here: a grouping, not a window.
    if (className == u"QFrame"_s)
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}
} // namespace

void setUpApplication()
{
    QApplication::setApplicationName(programName(QApplication::applicationFilePath()));
    QApplication::setDesktopFileName(u"org.uvk.algaradix"_s);
    QApplication::setWindowIcon(programIcon(QGuiApplication::primaryScreen()->devicePixelRatio()));
    QApplication::setStyle(new TooltipDelayStyle);
    QAccessible::installFactory(accessibleRole);
}
