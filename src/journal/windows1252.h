// The journal's character set.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Every byte of the journal is Windows-1252: a text with a character outside it is an error.
QByteArray toWindows1252(const QString &text);

// The same bytes written to `out`, which has room for one byte a character of `text`.
void encodeWindows1252(QStringView text, char *out);
