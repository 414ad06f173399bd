// An X display as the tests see and drive it, through the command-line tools a user has: xdotool
// for keys, clicks and windows, xprop and xwininfo for what a window is and where, xclip for the
// clipboard, import for pictures.
#pragma once

#include "processes.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Which of a program's windows: its main window, or a box it shows over it.
enum class WindowRole { Main, Box };

class XDisplay
{
public:
    // The display that `environment`'s DISPLAY names.
    explicit XDisplay(const QProcessEnvironment &environment = {}) : m_environment(environment) {}

    QProcessEnvironment environment() const { return m_environment; }

    // Runs a tool on this display and returns what it printed; an empty result when it fails.
    QByteArray run(const QString &program, const QStringList &arguments,
                   int timeoutMs = toolWaitMs) const;
    bool succeeds(const QString &program, const QStringList &arguments) const;

    // The id of a visible top-level window of the process `pid`: its main window, or a box it
    // shows (a window transient for another); empty when there is none.
    QString findWindow(qint64 pid, WindowRole role) const;
    // The ids of the visible windows on the root window, in the order they were made.
    QStringList topLevelWindows() const;
    // The same, waiting for the window to appear.
    QString waitForWindow(qint64 pid, WindowRole role = WindowRole::Main) const;
    bool isVisible(const QString &window) const;
    // Where `window` lies on the screen, and its size.
    QRect screenGeometry(const QString &window) const;
    QSize clientSize(const QString &window) const { return screenGeometry(window).size(); }

    // Input to `window`, made the active one first.
    void keys(const QString &window, const QStringList &keys) const;
    void type(const QString &window, const QString &text) const;
    void click(const QString &window, QPoint position) const;

    QByteArray clipboard() const;
    void setClipboard(const QByteArray &text) const;

    void screenshot(const QString &window, const QString &path) const;

protected:
    QProcessEnvironment m_environment;
};
