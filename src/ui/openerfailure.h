// What the error box says when the desktop's opener could not open the maker's page.
#pragma once

#include <QByteArray>
#include <QString>

// The opener's own last message, without trailing spaces, line breaks and full stops; when it
// printed none, the meaning of its exit status.
QString openerFailureMessage(const QByteArray &errorOutput, int exitStatus);
