// What differs from one desktop to another where the tests meet it, as data: the name its login
// gives its programs, its title bars' maximise button, and its keys.
#pragma once

#include <QPoint>
#include <QString>

#include <optional>

struct DesktopHabits
{
    // XDG_CURRENT_DESKTOP, by which Qt takes up the desktop's integration; none where the login
    // sets none.
    QString currentDesktop{};
    // Where the title bar's maximise button lies from the client area's top right corner, at
    // 100 %; none where the title bars have none.
    std::optional<QPoint> maximiseButton{};
    // The keys that maximise and restore; empty where the desktop has none. Those that toggle
    // are both.
    QString maximiseKey{};
    QString restoreKey{};
    // How far short of the screen's edges a maximised window's client area stops: Qt's own
    // title bar, which weston's clients draw, keeps its border when maximised.
    int maximisedMargin = 0;
    // Mutter and muffin fade and zoom windows in, and out of maximised, for a quarter of a
    // second: pictures wait until they have.
    bool animates = false;
};

// GNOME's title bars have only a close button; its keys maximise and restore. The others' end in
// maximise and close (Breeze's, xfwm4's default theme, marco's and muffin's, Qt's own), at their
// own spacing.
inline const DesktopHabits gnomeHabits{
    .currentDesktop = QStringLiteral("GNOME"),
    .maximiseKey = QStringLiteral("super+Up"),
    .restoreKey = QStringLiteral("super+Down"),
    .animates = true,
};
inline const DesktopHabits kdeHabits{
    .currentDesktop = QStringLiteral("KDE"),
    .maximiseButton = QPoint(-49, -19),
    .maximiseKey = QStringLiteral("super+Prior"),
    .restoreKey = QStringLiteral("super+Prior"),
};
