// What the user reads when Qt cannot start: no window can show it, so it goes to the terminal.
#pragma once

#include <QString>
#include <QStringList>

// One line in French from what Qt said before it gave up (`earlier`) and its last word (`fatal`):
// no display; a platform plugin missing or failing to load, with the Debian package that brings
// it; otherwise a French sentence followed by Qt's own text.
QString startFailureMessage(const QStringList &earlier, const QString &fatal);
