// The window on an X server: requests go to the server itself where Qt would stand in between.
#pragma once

#include "windowsystem.h"

class X11WindowSystem : public WindowSystem
{
public:
    void requestSize(QWidget *window, QSize size) const override;
    void labelTaskBarEntry(QWidget *window, const QString &name) const override;
    QList<ClipboardHolderCommand> clipboardHolders() const override;
    bool clipboardManagerRuns() const override;

    // Whether the X server that DISPLAY names takes this program's connection, before Qt starts.
    static bool displayAnswers();
};
