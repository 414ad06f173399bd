// The window's controls as a test finds them: by the names the design gives them.
#pragma once

#include <QWidget>

// The control `name` of `window`; the whole test ends at once when there is none.
template <class T = QWidget> T *controlOf(const QWidget &window, const QString &name)
{
    auto *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}
