// Every text the program writes in its own words outside the window: the error box's sentences,
// the name its titles and task bar show, and what the terminal reads when Qt cannot start.
#pragma once

#include <QString>
#include <QStringList>

// Appends a full stop unless the message is empty or already ends with a character whose code is
// at most that of the full stop (".", "!", ")", ",", a space…).
QString errorBoxText(const QString &message);

// The executable's file name without its folder, cut at its first full stop, every letter after
// the first in lower case: "/opt/ALGARADIX.EXE" gives "Algaradix".
QString programName(const QString &executablePath);

// No window can show why Qt could not start, so it goes to the terminal: one line in French from
// what Qt said before it gave up (`earlier`) and its last word (`fatal`). No display; a platform
// plugin missing or failing to load, with the Debian package that brings it; otherwise a French
// sentence followed by Qt's own text.
QString startFailureMessage(const QStringList &earlier, const QString &fatal);
