// The journal's character set.
#pragma once

#include <QByteArray>
#include <QString>

// Every byte of the journal is Windows-1252: a text with a character outside it is an error.
QByteArray toWindows1252(const QString &text);
