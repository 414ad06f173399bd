// What the journal holds: a banner once, then nine lines per saved insult.
#pragma once

#include "generator/uvanne.h"

#include <QStringList>

// The 20 lines written when the journal is created.
QStringList journalBanner();

// The nine lines of one saved insult, built from its parts, not from the edited text box.
QStringList journalEntry(const Tvanne &vanne);

// The text box holds plain line feeds; the clipboard gets CR LF, like every text of the program.
QString clipboardText(const QString &boxText);
