// The journal's character set.
#pragma once

#include <QStringView>

// Every byte of the journal is Windows-1252: a text with a character outside it is an error.
// Writes the bytes of `text` to `out`, which has room for one byte a character.
void encodeWindows1252(QStringView text, char *out);
