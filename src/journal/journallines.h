// What the journal holds: a banner once, then nine lines per saved insult, and their bytes.
#pragma once

#include "generator/uvanne.h"

#include <QByteArray>
#include <QStringList>

// The 20 lines written when the journal is created.
QStringList journalBanner();

// The nine lines of one saved insult, built from its parts, not from the edited text box.
QStringList journalEntry(const Tvanne &vanne);

// A line as the journal holds it: its Windows-1252 bytes, then CR LF. Throws where the text has a
// character that Windows-1252 lacks.
QByteArray encodedJournalLine(const QString &line);

// The banner as the journal holds it, every line encoded and ended.
QByteArray encodedJournalBanner();
