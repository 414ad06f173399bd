// What the window asks of the window system it opens on. Each window system's own calls lie in a
// file of its own (windowsystem_x11.cpp, windowsystem_wayland.cpp); which of them serves the
// platform Qt opened is windowSystem()'s choice (qtplatform.h).
#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

class QWidget;

// A program of the desktop's that serves the clipboard's text, read from its standard input, until
// another program takes the clipboard.
struct ClipboardHolderCommand
{
    QString program; // looked up on the search path; empty when the window system has none
    QList<QByteArray> arguments; // the first is its name
};

// The base class does what Qt does by itself; it serves platforms that need nothing more
// (offscreen). The X11 and Wayland classes override what they do differently.
class WindowSystem
{
public:
    WindowSystem() = default;
    virtual ~WindowSystem() = default;
    Q_DISABLE_COPY_MOVE(WindowSystem)

    // Asks for the client area of `window` to be `size`, in Qt's pixels, whatever size Qt takes it
    // to have.
    virtual void requestSize(QWidget *window, QSize size) const;

    // Labels the task bar's entry of `window`, whose native window exists, with `name`.
    virtual void labelTaskBarEntry(QWidget *window, const QString &name) const;

    // The holders of the clipboard's text once the program has ended: the first, whose taking
    // the clipboard the program waits for, then any others it starts beside it.
    virtual QList<ClipboardHolderCommand> clipboardHolders() const { return {}; }

    // Whether a clipboard manager runs, which Qt would wait for at exit.
    virtual bool clipboardManagerRuns() const { return false; }

    // Whether Qt's platform is sure to shut down once the program is done, or may hang in it.
    virtual bool shutsDownSafely() const { return true; }
};
