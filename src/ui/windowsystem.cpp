/*
 * Does both requests through Qt alone; X11WindowSystem replaces one and extends the other.
 */
#include "windowsystem.h"

#include <QWidget>

void WindowSystem::requestSize(QWidget *window, QSize size) const
{
    window->resize(size);
}

void WindowSystem::labelTaskBarEntry(QWidget *window, const QString &name) const
{
    window->setWindowIconText(name);
}
