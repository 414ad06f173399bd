// A window of a fixed size that can still be maximised, on every window system.
#pragma once

#include <QSize>

class QWidget;

// Unless maximised or full screen, the client area of `window` goes back to `clientSize`
// whenever it is given another.
void keepFixedSizeButMaximisable(QWidget *window, QSize clientSize);
