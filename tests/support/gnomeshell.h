// GNOME as its users meet it: a real GNOME Shell, headless, on virtual monitors at scales set as
// GNOME's display settings leave it (monitors.xml), with GNOME's settings daemon telling X clients
// their resolution and its desktop portal. It is driven through the shell itself: its virtual
// pointer and keyboard, which reach Wayland and X clients alike, what it knows of its windows and
// its clipboard (Eval, in the shell's unsafe mode), and its pictures in device pixels
// (org.gnome.Shell.Screenshot).
#pragma once

#include "desktop.h"

#include <QDBusMessage>
#include <QImage>
#include <QJsonArray>
#include <QJsonValue>

class GnomeShell
{
    Q_DISABLE_COPY_MOVE(GnomeShell)

public:
    // A virtual monitor: its mode in device pixels, and its scale.
    struct Monitor
    {
        QSize size;
        double scale;
    };

    // On `desktop`'s session bus and in its settings folder, with `monitors` side by side: the
    // first one primary, the others to its left, right to left. A monitor at 100 % on the left
    // begins the next one where the shell scales its stage by the monitors' scales (logical
    // layout) and where it draws them on a stage of device pixels (physical layout, GNOME 43's
    // where fractions are not offered) alike.
    GnomeShell(const Desktop &desktop, const QList<Monitor> &monitors);
    ~GnomeShell();

    // Empty once the shell shows its desktop to clients; else what went wrong.
    QString failure() const { return m_failure; }
    // Whether the monitors offer the scales asked for: GNOME 43 offers only whole ones.
    bool scaleOffered() const { return m_scaleOffered; }

    // What a client of the session is given: the shell's Wayland socket and XWayland's display.
    QProcessEnvironment clientEnvironment() const { return m_clients; }

    // What `script` evaluates to in the shell; nothing when the shell refused or failed it.
    std::optional<QJsonValue> eval(const QString &script) const;

    // What the monitor `monitor` shows, in its device pixels.
    QImage screen(qsizetype monitor = 0) const;

    // The window of the process `pid`: the monitor it is on, its frame in that monitor's device
    // pixels (its title bar included), and whether it is an X client; nothing while it does not
    // show.
    struct Window
    {
        QRect frame;
        bool x11;
        qsizetype monitor;
    };
    std::optional<Window> windowOf(qint64 pid) const;
    // As the keys that send a window to another monitor do.
    void moveToMonitor(qint64 pid, qsizetype monitor) const;
    bool hasFocus(qint64 pid) const;
    // The application the shell takes the window of the process `pid` for, as its dash and top
    // bar name it: its desktop file's id ("…desktop"; empty when the shell found none, and made
    // one up) and name.
    struct App
    {
        QString id;
        QString name;
    };
    std::optional<App> appOf(qint64 pid) const;

    // The user's pointer and keys, as the shell takes them from its own input devices. Places are
    // in device pixels of the first monitor; keys are named as xdotool names them ("alt+g",
    // "super+Up").
    void pointTo(QPoint at) const;
    void press(bool down) const;
    void keys(const QStringList &keys) const;

    // What a program of the session would paste.
    QByteArray clipboard() const;

    // GNOME's dark style, or its light one, as a user who wants GTK 3's programs dark as well
    // chooses it: the Style page's colour scheme (prefer-dark), which programs ask the desktop's
    // portal for, and the theme of GTK 3's programs (Adwaita-dark, the "legacy applications'"
    // theme), whose colours Qt's GTK integration takes. The Style page alone leaves that theme,
    // and so those colours, light. False when the setting could not be made.
    bool chooseDarkStyle(bool dark) const;

private:
    bool startSystemBus();
    bool startShell();
    bool startSettingsDaemon();
    bool makeInputDevices();
    QList<double> offeredScales(qsizetype monitor) const;
    // What `answer`, a script's expression of `w`, evaluates to as an array, where `w` is the main
    // window of the process `pid`, or null while none shows.
    QJsonArray askOfWindow(qint64 pid, const QString &answer) const;
    QDBusMessage callShell(const QString &service, const QString &method,
                           const QVariantList &arguments) const;

    QList<Monitor> m_monitors;
    // Where the shell placed each monitor: its rectangle on the shell's stage (in logical pixels
    // where the shell scales by fractions), its index among the shell's monitors, and its device
    // pixels per pixel of the stage.
    struct Placement
    {
        QRect stage;
        int shellIndex;
        double devicePixel;
    };
    QList<Placement> m_placements;
    // The whole scale of the shell's own interface: the monitors' where it scales them whole, by
    // drawing everything larger on a stage of device pixels; 1 where it scales by fractions.
    int m_interfaceScale = 1;
    QTemporaryDir m_files;
    QProcessEnvironment m_environment; // the shell's own
    QProcessEnvironment m_clients;
    QString m_busAddress;
    QProcess m_systemBus;
    QProcess m_shell;
    QProcess m_settings;
    bool m_scaleOffered = true;
    QString m_failure;
};
