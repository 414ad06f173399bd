// What the journal holds: a banner once, then nine lines per saved insult.
#pragma once

#include "generator/uvanne.h"

#include <QStringList>

// The 20 lines written when the journal is created.
QStringList journalBanner();

// The nine lines of one saved insult, built from its parts, not from the edited text box.
QStringList journalEntry(const Tvanne &vanne);
