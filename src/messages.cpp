/*
 * Turns system and Qt messages into sentences for the user, and an executable's path into a name.
 * For a failed start, what Qt said is tested in a fixed order: no display, plugin not found,
 * plugin not loaded, then Qt's fatal text as the fallback. In the two plugin cases the name is cut
 * out of Qt's own sentence and looked up in a table of Debian packages.
 */
#include "messages.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString errorBoxText(const QString &message)
{
    // The empty test comes first because back() needs a character. Digits and letters have codes
    // above the full stop's, so "Erreur E/S 5" becomes "Erreur E/S 5."
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString programName(const QString &executablePath)
{
    // Without a slash lastIndexOf() gives −1, so the cut starts at 0 and keeps the whole string.
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

namespace {
const QString cannotOpen = u"Algaradix ne peut pas ouvrir sa fenêtre : "_s;

// The Debian 12 package of each platform plugin Qt 6 builds.
QString packageOf(const QString &plugin)
{
    static const QHash<QString, QString> packages{
        {u"xcb"_s, u"libqt6gui6"_s},           {u"offscreen"_s, u"libqt6gui6"_s},
        {u"minimal"_s, u"libqt6gui6"_s},       {u"linuxfb"_s, u"libqt6gui6"_s},
        {u"vkkhrdisplay"_s, u"libqt6gui6"_s},  {u"eglfs"_s, u"libqt6opengl6"_s},
        {u"minimalegl"_s, u"libqt6opengl6"_s}, {u"vnc"_s, u"qt6-qpa-plugins"_s},
        {u"wayland"_s, u"qt6-wayland"_s},      {u"wayland-egl"_s, u"qt6-wayland"_s},
    };
    // An unknown plugin gives an empty string, on which the caller leaves the package out of its
    // sentence.
    return packages.value(plugin);
}

// The plugin named by the first of `said` that `pattern` matches.
QString pluginNamed(const QStringList &said, const QRegularExpression &pattern)
{
    for (const QString &message : said) {
        // Group 1 is the name between the quotation marks, so the pattern must have a capturing
        // group.
        if (const auto match = pattern.match(message); match.hasMatch())
            return match.captured(1);
    }
    return {};
}
} // namespace

QString startFailureMessage(const QStringList &earlier, const QString &fatal)
{
    static const QRegularExpression noDisplay(
        u"could not connect to display|Failed to create wl_display"_s);
    static const QRegularExpression notFound(
        u"Could not find the Qt platform plugin \"([^\"]+)\""_s);
    static const QRegularExpression notLoaded(
        u"Could not load the Qt platform plugin \"([^\"]+)\""_s);

    // Qt says the plugin would not load also when it loaded but found no display.
    if (!earlier.filter(noDisplay).isEmpty())
        return cannotOpen + u"aucun écran X11 ou Wayland n'est disponible."_s;
    // The whole list is searched for a missing plugin before any loading failure is considered, so
    // a missing one wins whatever the order of the messages.
    if (const QString plugin = pluginNamed(earlier, notFound); !plugin.isEmpty()) {
        const QString package = packageOf(plugin);
        return cannotOpen + u"le module « %1 » de Qt n'est pas installé"_s.arg(plugin) +
               (package.isEmpty() ? u"."_s : u" (paquet Debian %1)."_s.arg(package));
    }
    if (const QString plugin = pluginNamed(earlier, notLoaded); !plugin.isEmpty()) {
        const QString package = packageOf(plugin);
        return cannotOpen + u"le module « %1 » de Qt ne se charge pas"_s.arg(plugin) +
               (package.isEmpty() ? u"."_s : u" ; réinstallez le paquet Debian %1."_s.arg(package));
    }
    return u"Algaradix ne peut pas démarrer : "_s + fatal.trimmed();
}
