// What the copy command puts on the clipboard.
#pragma once

#include <QString>

// The text box holds plain line feeds; the clipboard gets CR LF, like every text of the program.
QString clipboardText(const QString &boxText);
