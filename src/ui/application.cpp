#include "application.h"

#include "buttontips.h"
#include "messages.h"
#include "programicon.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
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
