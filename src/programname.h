// The name the program goes by: error-box titles and the task bar's application name.
#pragma once

#include <QString>

// The executable's file name without its folder, cut at its first full stop, every letter after
// the first in lower case: "/opt/ALGARADIX.EXE" gives "Algaradix".
QString programName(const QString &executablePath);
