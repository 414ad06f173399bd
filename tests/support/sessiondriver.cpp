/*
 * Holds what drivers of different desktops share, and the table by which a session's desktop name
 * finds the function that makes its driver. DriverRegistration constants fill that table as they
 * are constructed, and startDriver() looks a kind up in it. The environments are built in layers,
 * the later overriding the earlier, and blackArea() finds a window by scanning a picture's pixels.
 */
#include "sessiondriver.h"

#include "builtprogram.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
QHash<QString, DriverRegistration::Make> &registered()
{
    // Built on first use, so constants in other files can register whatever order static
    // initialisation takes.
    static QHash<QString, DriverRegistration::Make> drivers;
    return drivers;
}
} // namespace

SessionKind SessionKind::fromName(const QString &name, double secondScreenScale)
{
    bool scaled = false;
    // "kde-wayland-150" gives 150, hence "kde-wayland" at 1.5; "x11" at the end of "kde-x11" is no
    // number, so that name stays whole at 1.0.
    const int percent = name.section(u'-', -1).toInt(&scaled);
    return {scaled ? name.section(u'-', 0, -2) : name, scaled ? percent / 100.0 : 1.0,
            secondScreenScale};
}

QString SessionDriver::programBinary() const
{
    return builtBinary();
}

QProcessEnvironment SessionDriver::programEnvironment() const
{
    QProcessEnvironment environment = clientEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.insert(loginVariables());
    return environment;
}

QProcessEnvironment SessionDriver::loginVariables() const
{
    QProcessEnvironment variables;
    variables.insert(u"XDG_SESSION_TYPE"_s, m_kind.wayland() ? u"wayland"_s : u"x11"_s);
    if (!m_habits.currentDesktop.isEmpty())
        variables.insert(u"XDG_CURRENT_DESKTOP"_s, m_habits.currentDesktop);
    addLoginVariables(variables);
    return variables;
}

QString SessionDriver::tellTheBusTheLogin(const Desktop &desktop,
                                          const QProcessEnvironment &settings) const
{
    QProcessEnvironment variables = loginVariables();
    variables.insert(u"XDG_CONFIG_HOME"_s, desktop.environment().value(u"XDG_CONFIG_HOME"_s));
    // Inserted last, so that `settings` wins over a login variable of the same name.
    variables.insert(settings);
    return desktop.setActivationEnvironment(variables)
               ? QString()
               : u"the session's bus does not take the login's variables"_s;
}

std::optional<QByteArray> SessionDriver::run(const QString &tool,
                                             const QStringList &arguments) const
{
    return toolOutput(clientEnvironment(), tool, arguments, toolWaitMs, asTheUser());
}

QPoint SessionDriver::titleBar(const QRect &client) const
{
    // At scale 1.5 this is 90 pixels right of the client area's top left corner and 18 above it.
    return client.topLeft() + QPoint(int(60 * m_kind.scale), -int(12 * m_kind.scale));
}

std::optional<QPoint> SessionDriver::maximiseButton(const QRect &client) const
{
    if (!m_habits.maximiseButton)
        return std::nullopt;
    return client.topRight() + *m_habits.maximiseButton * m_kind.scale;
}

DriverRegistration::DriverRegistration(const QStringList &desktops, const Make &make)
{
    for (const QString &desktop : desktops)
        registered().insert(desktop, make);
}

std::unique_ptr<SessionDriver> startDriver(const SessionKind &kind)
{
    const DriverRegistration::Make make = registered().value(kind.desktop);
    return make ? make(kind) : nullptr;
}

QRect blackArea(const QImage &screen, int top)
{
    constexpr int longRun = 50;
    QRect black;
    for (int y = 0; y < screen.height(); ++y) {
        QRect row;
        int run = 0;
        int longest = 0;
        for (int x = 0; x < screen.width(); ++x) {
            run = (screen.pixel(x, y) & 0xffffff) == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
            // On reaching 50 pixels the whole run is added, its first 49 included.
            if (run >= longRun)
                row |= QRect(x - run + 1, y, run, 1);
        }
        // With `top` 300, a row whose longest run is 120 is skipped until one reaches 300; after
        // that, shorter rows count too.
        if (!black.isEmpty() || longest >= top)
            black |= row;
    }
    return black;
}
