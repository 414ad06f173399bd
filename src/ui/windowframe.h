// How the window's frame behaves under each window system: a fixed size that can still be
// maximised, and the program name as the task bar's label.
#pragma once

#include <QSize>

class QWidget;

// Creates the native window of `window`, whose client area stays `clientSize`.
void keepFixedSizeButMaximisable(QWidget *window, QSize clientSize);
